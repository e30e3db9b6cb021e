#pragma once

// What a level-list popup lists.
enum LevelBasedModeType : int {
    // Four tabs of mission worlds, one card per level.
    LevelBasedModeTypeMissions = 3,
    // The classic world.
    LevelBasedModeTypeNormal = 4,
    LevelBasedModeTypeSeason = 5,
    // The throwing-star world.
    LevelBasedModeTypeShuriken = 6,
};
