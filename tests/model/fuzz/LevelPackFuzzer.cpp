// libFuzzer target for the level pack and mission readers: any bytes as a pack of world 0's first
// page and as a mission file. Built by scripts/fuzz.sh (clang).
#include "engine/base/Log.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/LevelPackReader.h"
#include "model/levels/WorldDescriptor.h"
#include "model/seasons/MissionDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::LogCapture quiet;
    std::string text(reinterpret_cast<const char*>(data), size);

    WorldDescriptor world;
    world.levelsPerPage = 20;
    world.levelPacks["world0-0"] = LevelPackReader::parsePack(text, "Levels/world0-0.json");
    LevelDescriptor levels[21];
    for (int i = 0; i < 21; ++i) {
        levels[i].world = &world;
        // The last one sits before the page (−1), which has no entry.
        levels[i].position = i < 20 ? i : -1;
        levels[i].load();
        levels[i].load();
    }

    MissionDescriptor mission;
    mission.loadFrom(world.levelPacks["world0-0"], "Levels/mission0-0.json");
    for (LevelDescriptor* level : mission.levels) (void)level->levelDocument.IsNull();
    return 0;
}
