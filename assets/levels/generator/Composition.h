#pragma once

#include "LevelBuilder.h"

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
    // The right edge of the part of the level the instances fill (0: the world's own). Kept left
    // of the power-up button, which covers the bottom right corner of the screen.
    int right = 0;
};

// The part of the level the templates fill: the heroes stand left of it.
Region playArea(int world);

// The right edge new pages' levels are proposed with: their characters stay clear of the button.
constexpr int kProposedRight = 165;

// The generation record of a pack entry ("d"."gen") as the composition it was made from; false
// with the reason when the record is not one this generator writes.
bool compositionFromRecord(const rapidjson::Value& gen, Composition& out, std::string& why);

// The candidate pack entry for a composition: {"tr", "j", "d": {"gen", "intended", "moving"}}.
// False with the reason when a template is unknown, of the other world, cannot take its place
// in a chain, or the instances do not fit side by side.
bool composeCandidate(const Composition& composition, int world, rapidjson::Value& entry,
                      rapidjson::Document::AllocatorType& a, std::string& error);

}  // namespace levelgen
