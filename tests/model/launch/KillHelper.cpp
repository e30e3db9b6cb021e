// Launches the world manager on a folder and, in "levels" mode, repeats the level-complete save of
// four writes (the level, then the user three times), or in "completions" mode the one save of a
// won level (level and user in one transaction), until the classic world has no unplayed level
// left. Each successful write is reported on stdout (one unbuffered line) so that a test that kills
// this process knows what was stored.
//   kill_helper <folder> first|levels|completions
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/SettingsStore.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "model/world/WorldManager.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void report(const char* what, int position) {
    char line[64];
    int length = std::snprintf(line, sizeof line, "%s %d\n", what, position);
    if (write(STDOUT_FILENO, line, static_cast<size_t>(length)) != length) _exit(3);
}

LevelDescriptor* firstUnplayed(WorldDescriptor* world) {
    for (LevelDescriptor* level : world->levels)
        if (level->stars < 0) return level;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <folder> first|levels|completions\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const bool levels = std::strcmp(argv[2], "levels") == 0;
    const bool completions = std::strcmp(argv[2], "completions") == 0;
    eng::AutoreleasePool::Scope pool;
    eng::SettingsStore settings(folder + "/settings.sqlite");
    ProgressDatabase::Options options;
    options.path = folder + "/database.sqlite";
    WorldManager manager(options);
    WorldManager::setSharedInstance(&manager);
    manager.settingsStore = &settings;
    manager.loadDescriptors();
    report("loaded", 0);
    if (!levels && !completions) return 0;

    WorldDescriptor* classic = manager.worlds[0];
    UserDescriptor* user = manager.user;
    if (completions) {
        while (LevelDescriptor* level = firstUnplayed(classic)) {
            // The same changes in memory, then the one save.
            level->saveState();
            level->setStars(3);
            user->addCoins(10);
            user->addXP(5);
            user->killCount += 1;
            user->shotCount += 2;
            if (!manager.persistLevelCompletion(level, user)) return 4;
            report("completion", level->position);
        }
        report("done", 0);
        return 0;
    }
    while (LevelDescriptor* level = firstUnplayed(classic)) {
        // The level scene's save of a won level: the level, then the user three times.
        WorldManager::SaveScope save(manager);
        level->setStars(3);
        if (!manager.persistLevelDescriptor(level)) return 4;
        report("level", level->position);
        user->addCoins(10);
        if (!manager.persistUserDescriptor(user)) return 4;
        report("coins", level->position);
        user->addXP(5);
        if (!manager.persistUserDescriptor(user)) return 4;
        report("xp", level->position);
        user->killCount += 1;
        user->shotCount += 2;
        if (!manager.persistUserDescriptor(user)) return 4;
        report("counters", level->position);
    }
    report("done", 0);
    return 0;
}
