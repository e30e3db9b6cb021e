// A candidate level composed as the generator composes it, failing the test on an error.
#pragma once

#include "Composition.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

namespace levelgen_test {

inline rapidjson::Document candidate(const levelgen::Composition& composition, int world) {
    rapidjson::Document entry;
    std::string error;
    rapidjson::Value value;
    EXPECT_TRUE(levelgen::composeCandidate(composition, world, value, entry.GetAllocator(), error)) << error;
    entry.CopyFrom(value, entry.GetAllocator());
    return entry;
}

// Whether an element of the level carries a flag set to true.
inline bool has(const rapidjson::Value& e, const char* flag) { return e.HasMember(flag) && e[flag].IsTrue(); }

// The level's body of an index, or null.
inline const rapidjson::Value* body(const rapidjson::Value& level, int index) {
    for (const auto& e : level["poly"].GetArray()) {
        if (e["i"].GetInt() == index) return &e;
    }
    return nullptr;
}

}  // namespace levelgen_test
