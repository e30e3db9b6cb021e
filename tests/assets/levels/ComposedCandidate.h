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

}  // namespace levelgen_test
