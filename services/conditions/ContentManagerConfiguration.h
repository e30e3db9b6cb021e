#pragma once

#include "engine/base/Value.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <string>

// One remote key-value setting of the ad services.
class ContentManagerConfiguration {
  public:
    static std::shared_ptr<ContentManagerConfiguration> create() {
        return std::make_shared<ContentManagerConfiguration>();
    }

    // Applies a remote entry {"v": version, "d": flag, "k": key, "vl": any value}; a value that is not
    // an object is ignored, a missing or mistyped member reads as 0, false or empty.
    void updateWithDictionary(const rapidjson::Value& entry);

    int32_t version = -1;
    bool flag = false;
    std::string key;
    eng::Value value;
};
