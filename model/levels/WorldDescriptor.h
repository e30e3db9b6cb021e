#pragma once

#include "themes/level/Theme.h"

#include <rapidjson/document.h>

#include <map>
#include <string>
#include <vector>

class LevelDescriptor;

// An ordered run of levels shown in pages of `levelsPerPage`; each page is one level pack, read on
// first need and kept parsed for the run. Levels are not owned (the world manager keeps them).
class WorldDescriptor {
  public:
    WorldDescriptor();
    // Frees the cached packs, not the levels.
    virtual ~WorldDescriptor();
    WorldDescriptor(const WorldDescriptor&) = delete;
    WorldDescriptor& operator=(const WorldDescriptor&) = delete;

    // The theme of a page; a page outside the world's table gives its first entry, and worlds
    // without a table give 0.
    virtual ThemeType themeForPage(int page);
    // The parsed pack of the page holding `levelPosition` (a null document when the file is
    // missing or does not parse); read at most once per run.
    virtual rapidjson::Document& worldDictionary(int levelPosition);

    // Position 0 opens the world.
    void setPosition(int value);
    // The levels from `first` on, at most `count`, only those that exist.
    std::vector<LevelDescriptor*> getLevels(int first, int count) const;
    int numberOfLevels() const;
    // Levels with a star that were not skipped.
    int numberOfComplete() const;
    // The star total (stars above 0).
    int numberOfSpecialComplete() const;
    int numberOfSpecialComplete(const std::vector<LevelDescriptor*>& list) const;
    float completePercentage() const;
    // The last open level before the first locked one; none when the first is locked.
    LevelDescriptor* lastUnlockedLevel() const;
    // Gives the level its pack entry once; false when it has no level object (see
    // `LevelDescriptor::load`).
    bool loadLevel(LevelDescriptor* level);
    // "classic" (0), "seasons" (1000 and up), "not_defined" otherwise.
    std::string gameMode() const;
    bool unlockNext() { return false; }
    void checkLevelsKillerType(const std::string&) {}

    // Page index of a level position (0 when the world has no page size).
    int pageIndex(int levelPosition) const;
    // Index in its pack's "cs" of a level position.
    int entryIndex(int levelPosition) const;

    std::vector<LevelDescriptor*> levels;
    std::map<std::string, rapidjson::Document> levelPacks;
    // Id of its Worlds row; −1 while it has none.
    int databaseId = -1;
    int levelsPerPage = 0;
    bool locked = true;
    WorldDescriptor* previousWorld = nullptr;
    WorldDescriptor* nextWorld = nullptr;
    // Counted into this world's counts; not owned.
    std::vector<WorldDescriptor*> subWorlds;
    int position = 0;

  protected:
    // The name of the pack holding a level position: "world<position>-<page>".
    virtual std::string packName(int levelPosition) const;
    // The cached pack of that name, read and parsed on first use.
    rapidjson::Document& packNamed(const std::string& name);
};
