#pragma once

#include <array>

namespace eng {
class Files;
}

// The folders of the resource folder that the game searches, in this order, after the root itself
// for a name without a folder of its own ("katana.png" is found in "Swords/"; "Misc/coins.png" from
// the root). The launch appends them to the engine's search paths, and the tests' asset check
// resolves names through the same list, so the two never disagree. A name present in more than
// one of them is found only in the first.
inline constexpr std::array<const char*, 10> kResourceSearchPaths = {
    "Backgrounds", "Characters", "Swords", "Characters/Killer", "sound",
    "Symbols",     "Modes",      "Icons",  "Shop",              "Social",
};

// Appends the folders above, in order, to the files' search paths (after those already there).
void appendResourceSearchPaths(eng::Files& files);
