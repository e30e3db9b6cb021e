/*
 * Turns a mission's pack file into `LevelDescriptor` objects and keeps a cursor over them. `load`
 * finds and reads the pack, then `loadFrom` builds the levels and sums their pars. `currentIndex`
 * is the shared cursor behind `currentLevel`, `complete` and `reset`. Levels are appended, never
 * cleared, so a mission is loaded once.
 */
#include "model/seasons/MissionDescriptor.h"

#include "engine/base/Log.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/LevelPackReader.h"

#include <algorithm>
#include <cstdint>

MissionDescriptor::~MissionDescriptor() {
    for (LevelDescriptor* level : levels) delete level;
}

void MissionDescriptor::load() {
    std::string path = LevelPackReader::pathForPack("mission" + std::to_string(worldPosition) + "-" +
                                                    std::to_string(levelPosition));
    loadFrom(LevelPackReader::readPack(path), path);
}

void MissionDescriptor::loadFrom(const rapidjson::Value& file, const std::string& path) {
    totalPar = 0;
    allowance = 3;
    int64_t total = 0;
    if (const rapidjson::Value* cs = LevelPackReader::entries(file)) {
        for (rapidjson::SizeType i = 0; i < cs->Size(); ++i) {
            LevelPackReader::Entry entry = LevelPackReader::readEntry(*cs, static_cast<int>(i));
            auto* level = new LevelDescriptor();
            if (!entry.fault.empty()) {
                eng::log("%s", LevelPackReader::faultLine(path, static_cast<int>(i), entry.fault).c_str());
                // The fault was logged just above, so the level is marked as already reported.
                level->unavailableReported = true;
            }
            LevelPackReader::applyEntry(entry, *level);
            // Kept within 32 bits: a pack of huge pars must not overflow the sum.
            total += level->par;
            levels.push_back(level);
        }
    }
    // Two pars of 2000000000 sum to 4000000000 and are stored as 2147483647.
    totalPar = static_cast<int>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
    currentIndex = 0;
}

LevelDescriptor* MissionDescriptor::currentLevel() const {
    // With three levels, index 3 means the mission is complete and gives null.
    if (currentIndex < 0 || currentIndex >= numberOfLevels()) return nullptr;
    return levels[static_cast<size_t>(currentIndex)];
}
