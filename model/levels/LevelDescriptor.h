#pragma once

#include "engine/base/Types.h"
#include "engine/base/Value.h"
#include "themes/level/Theme.h"

#include <rapidjson/document.h>

#include <memory>
#include <string>

class WorldDescriptor;
class MissionDescriptor;

// One level of a world: the player's result (stars, skipped), its lock and, once loaded, its level
// object copied from the level pack. Main thread only.
class LevelDescriptor {
  public:
    LevelDescriptor();
    ~LevelDescriptor();
    LevelDescriptor(const LevelDescriptor&) = delete;
    LevelDescriptor& operator=(const LevelDescriptor&) = delete;

    // Keeps the best result; any result of 0 or more (a skip too) opens this level and its next.
    void setStars(int value);
    void saveState();
    bool didChangeFromSavedState() const;
    // Stars gained since `saveState` (a never-played snapshot counts as 0).
    int newStars() const;
    // Position 0 opens the level.
    void setPosition(int value);
    // "<world position + 1>-<position + 1>", e.g. "1-35".
    std::string name() const;
    // "undone", "skipped" or "start:<stars>".
    std::string status() const;
    // Reads the level's pack entry through its world, once. False when the level has no level
    // object: its pack or entry is missing or faulty (logged once per run), or it has no world.
    bool load();
    // Makes the level's mission on first use (reading its file) and rewinds it to its first level.
    void loadMission();
    ThemeType findThemeType();

    // {"world", "level", "status"}
    eng::ValueMap eventDictionary() const;
    // {"worldID", "game_mode", "levelID", "stars", "shotsAllowed", "shotsUsed"}
    eng::ValueMap dnaEventDictionaryWithShotsAllowed(int shotsAllowed, int shotsUsed) const;

    int savedStars = 0;
    bool savedLocked = false;
    bool savedSkipped = false;
    bool stopsUnlocking = false;
    // Not owned; none for mission and operation levels.
    WorldDescriptor* world = nullptr;
    // Id of its Levels row; −1 while it has none.
    int databaseId = -1;
    int par = 0;
    bool locked = true;
    bool skipped = false;
    LevelDescriptor* previousLevel = nullptr;
    LevelDescriptor* nextLevel = nullptr;
    // Null until loaded; each owns its own pool.
    rapidjson::Document levelDocument;
    rapidjson::Document extraDocument;
    int tutorialKind = 0;
    ThemeType themeType = 0;
    // Written and read by the level list only.
    eng::Rect listFrame;
    std::unique_ptr<MissionDescriptor> mission;
    // 0-based; players see position + 1.
    int position = 0;
    // −1 never played, else 0 to 3.
    int stars = -1;
    // Set once the level's unavailability has been logged, so that a faulty entry logs once.
    bool unavailableReported = false;
};
