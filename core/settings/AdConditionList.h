#pragma once

#include <functional>
#include <memory>
#include <string>

// What the settings need of an ad placement's condition list (the lists live with the ad services,
// above this folder): restarting its waiting time once an interstitial has closed.
class AdConditionList {
  public:
    virtual ~AdConditionList() = default;
    // Request count 0 and the current condition's delay counted from now.
    virtual void resetCurrentCondition() = 0;
};

// Finds (or creates) the condition list of a named placement; never answers null.
using AdConditionLookup = std::function<std::shared_ptr<AdConditionList>(const std::string& placement)>;
