#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

namespace levelgen {

// Bumped whenever a template or the composition changes what a record makes.
constexpr int kGeneratorVersion = 1;

// One level: its template instances side by side, left to right, each with its seed.
struct Composition {
    std::vector<std::string> templates;
    std::vector<uint64_t> seeds;
};

// The candidate pack entry for a composition: {"tr", "j", "d": {"gen", "intended", "moving"}}.
// False with the reason when a template is unknown, of the other world, or the instances do
// not fit side by side.
bool composeCandidate(const Composition& composition, int world, rapidjson::Value& entry,
                      rapidjson::Document::AllocatorType& a, std::string& error);

}  // namespace levelgen
