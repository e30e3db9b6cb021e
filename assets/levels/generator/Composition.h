#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

namespace levelgen {

// Bumped whenever a template or the composition changes what a record makes.
constexpr int kGeneratorVersion = 1;

// One level: its template instances side by side, left to right, each with its seed. A chained
// level's instances set each other off, left to right: the first one's result (a falling crate)
// presses a button that starts the next, so that only the first takes a stroke or throw.
struct Composition {
    std::vector<std::string> templates;
    std::vector<uint64_t> seeds;
    bool chained = false;
};

// The candidate pack entry for a composition: {"tr", "j", "d": {"gen", "intended", "moving"}}.
// False with the reason when a template is unknown, of the other world, cannot take its place
// in a chain, or the instances do not fit side by side.
bool composeCandidate(const Composition& composition, int world, rapidjson::Value& entry,
                      rapidjson::Document::AllocatorType& a, std::string& error);

}  // namespace levelgen
