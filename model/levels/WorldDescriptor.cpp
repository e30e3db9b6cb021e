/*
 * Serves a world's levels in pages, totals their results and fills each level from its pack. A
 * level position is split into a page, which names the pack, and an entry index inside that pack.
 * loadLevel follows that path through the pack cache and hands the entry to LevelPackReader, which
 * applies it to the level. The counting methods recurse into the sub-worlds, whereas getLevels and
 * lastUnlockedLevel look at this world's own list only.
 */
#include "model/levels/WorldDescriptor.h"

#include "engine/base/Log.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/LevelPackReader.h"
#include "model/levels/PageThemes.h"
#include "model/records/Saturating.h"

WorldDescriptor::WorldDescriptor() = default;
WorldDescriptor::~WorldDescriptor() = default;

ThemeType WorldDescriptor::themeForPage(int page) {
    return PageThemes::themeForWorldPage(position, page);
}

rapidjson::Document& WorldDescriptor::worldDictionary(int levelPosition) {
    return packNamed(packName(levelPosition));
}

std::string WorldDescriptor::packName(int levelPosition) const {
    return "world" + std::to_string(position) + "-" + std::to_string(pageIndex(levelPosition));
}

// The returned reference stays valid while other packs are added, because std::map does not move
// its elements on insertion.
rapidjson::Document& WorldDescriptor::packNamed(const std::string& name) {
    auto found = levelPacks.find(name);
    if (found != levelPacks.end()) return found->second;
    // The entry stays also for a missing or broken file, so the file is read once per run.
    rapidjson::Document& pack = levelPacks[name];
    pack = LevelPackReader::readPack(LevelPackReader::pathForPack(name));
    return pack;
}

// Other positions leave `locked` as it was, so moving a world away from position 0 does not close
// it again.
void WorldDescriptor::setPosition(int value) {
    position = value;
    if (position == 0) locked = false;
}

// With 20 levels per page, position 45 lies on page 2 (45 / 20) at entry 5 (45 % 20). Without a
// page size the division is avoided and the whole world is page 0, with entry indices equal to
// positions.
int WorldDescriptor::pageIndex(int levelPosition) const {
    return levelsPerPage != 0 ? levelPosition / levelsPerPage : 0;
}

int WorldDescriptor::entryIndex(int levelPosition) const {
    return levelsPerPage != 0 ? levelPosition % levelsPerPage : levelPosition;
}

std::vector<LevelDescriptor*> WorldDescriptor::getLevels(int first, int count) const {
    std::vector<LevelDescriptor*> page;
    for (int i = 0; i < count; ++i) {
        long index = static_cast<long>(first) + i;
        // Negative indices are skipped, not shifted: first -2 with count 5 gives levels 0, 1 and 2
        // if they exist. Past the end the loop can stop, since later indices only grow.
        if (index < 0) continue;
        if (index >= static_cast<long>(levels.size())) break;
        page.push_back(levels[static_cast<size_t>(index)]);
    }
    return page;
}

int WorldDescriptor::numberOfLevels() const {
    int count = static_cast<int>(levels.size());
    for (const WorldDescriptor* sub : subWorlds) count += sub->numberOfLevels();
    return count;
}

// A skipped level does not count even if it has stars.
int WorldDescriptor::numberOfComplete() const {
    int count = 0;
    for (const LevelDescriptor* level : levels)
        if (level->stars >= 1 && !level->skipped) ++count;
    for (const WorldDescriptor* sub : subWorlds) count = Saturating::add(count, sub->numberOfComplete());
    return count;
}

int WorldDescriptor::numberOfSpecialComplete() const {
    int total = numberOfSpecialComplete(levels);
    for (const WorldDescriptor* sub : subWorlds) total = Saturating::add(total, sub->numberOfSpecialComplete());
    return total;
}

// Negative star values are left out, so a bad one cannot lower the total.
int WorldDescriptor::numberOfSpecialComplete(const std::vector<LevelDescriptor*>& list) const {
    int total = 0;
    for (const LevelDescriptor* level : list)
        if (level->stars > 0) total = Saturating::add(total, level->stars);
    return total;
}

float WorldDescriptor::completePercentage() const {
    if (levels.empty()) return 0.0f;
    return static_cast<float>(numberOfComplete()) / static_cast<float>(levels.size());
}

LevelDescriptor* WorldDescriptor::lastUnlockedLevel() const {
    LevelDescriptor* last = nullptr;
    for (LevelDescriptor* level : levels) {
        if (level->locked) break;
        last = level;
    }
    return last;
}

// Success is judged by whether the level holds a document at the end. A level that already has one
// returns at once, so its entry is not applied again; one that failed goes through the lookup on
// each call, with its pack normally coming from the cache.
bool WorldDescriptor::loadLevel(LevelDescriptor* level) {
    if (!level) return false;
    if (!level->levelDocument.IsNull()) return true;
    const rapidjson::Value* cs = LevelPackReader::entries(worldDictionary(level->position));
    // A pack without entries was logged when it was read.
    if (!cs) {
        level->par = 0;
        return false;
    }
    int index = entryIndex(level->position);
    LevelPackReader::Entry entry = LevelPackReader::readEntry(*cs, index);
    // The flag limits the log to one line per level, however often the load is retried.
    if (!entry.fault.empty() && !level->unavailableReported) {
        level->unavailableReported = true;
        eng::log("%s", LevelPackReader::faultLine(LevelPackReader::pathForPack(packName(level->position)),
                                                  index, entry.fault)
                           .c_str());
    }
    // Applied for a faulty entry too; the document test below then decides the result.
    LevelPackReader::applyEntry(entry, *level);
    return !level->levelDocument.IsNull();
}

std::string WorldDescriptor::gameMode() const {
    if (position >= 1000) return "seasons";
    if (position == 0) return "classic";
    return "not_defined";
}
