#pragma once

#include "AssetCheck.h"

#include <vector>

namespace asset_check {

// The names the game's code builds from pieces or chooses at run time, one row per place in the
// code, each saying where its values come from. A name the scan cannot see is added here; a row
// whose literal or call leaves the code makes the check fail until the row goes too.
std::vector<FamilyRow> gameFamilies();

}  // namespace asset_check
