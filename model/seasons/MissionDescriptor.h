#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

class LevelDescriptor;

// A short run of levels hanging off one level, read from "Levels/mission<world>-<level>.json" by
// the first `load`. Owns its levels.
class MissionDescriptor {
  public:
    MissionDescriptor() = default;
    ~MissionDescriptor();
    MissionDescriptor(const MissionDescriptor&) = delete;
    MissionDescriptor& operator=(const MissionDescriptor&) = delete;

    // Reads the mission file and appends one level per entry. A faulty entry still makes its level
    // (so indexes stay) but without a level object, with one log line, adding 0 to `totalPar`.
    void load();
    // The same on a mission file already parsed; `path` names it in the log.
    void loadFrom(const rapidjson::Value& file, const std::string& path);
    void reset() { currentIndex = 0; }
    int numberOfLevels() const { return static_cast<int>(levels.size()); }
    int currentLevelIndex() const { return currentIndex; }
    // The level at `currentIndex`, none when there is no level there.
    LevelDescriptor* currentLevel() const;
    int nextLevel() const { return currentIndex + 1; }
    bool complete() const { return currentIndex >= numberOfLevels(); }

    int worldPosition = 0;
    int levelPosition = 0;
    int totalPar = 0;
    int allowance = 0;
    std::vector<LevelDescriptor*> levels;
    int currentIndex = 0;
};
