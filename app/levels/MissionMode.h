#pragma once

#include "themes/level/Theme.h"

#include <vector>

class WorldDescriptor;
class WorldLevelListViewV2;

// One mission tab of the level-list popup: its world (none when the world does not exist), the
// theme types of its cards and its list, built the first time the tab becomes current.
struct MissionMode {
    // Its place among the popup's tabs.
    int index = 0;
    // Not owned.
    WorldDescriptor* world = nullptr;
    // Owned by the popup's content container once built.
    WorldLevelListViewV2* list = nullptr;
    std::vector<ThemeType> themes;
};
