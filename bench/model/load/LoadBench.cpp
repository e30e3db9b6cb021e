// The launch load (`loadDescriptors`): the catalogues, 612 levels, the migrations and every row
// read, for a first player (the resource copied in, the start granted, the first Users row
// written) and for a returning one (150 won levels, unlocked items). The theme catalogue is built
// once before timing. The files live in $GAME_BENCH_DIR, else a new folder under /var/tmp.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/PowerUpDescriptor.h"
#include "model/records/SwordDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "model/world/WorldManager.h"
#include "themes/manager/ThemeManager.h"

#include <benchmark/benchmark.h>

#include "support/Samples.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// mkdtemp makes the folder and writes its real name over the XXXXXX inside the string's own
// buffer, so the same string is then the path. An empty result means that it could not be made,
// for instance because the base folder does not exist. The caller removes the folder.
std::string benchFolder() {
    const char* base = std::getenv("GAME_BENCH_DIR");
    std::string pattern = std::string(base ? base : "/var/tmp") + "/load-bench-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// One start of the game on the files in a folder. Only one may live at a time: the constructor
// puts its manager in the shared instance and the destructor sets that to null.
struct Launch {
    explicit Launch(const std::string& folder) : settings(folder + "/settings.sqlite") {
        ProgressDatabase::Options options;
        options.path = folder + "/database.sqlite";
        manager = std::make_unique<WorldManager>(options);
        manager->settingsStore = &settings;
        WorldManager::setSharedInstance(manager.get());
    }
    ~Launch() {
        // The shared pointer is cleared first, so it never refers to a destroyed manager. The
        // records are deleted while the manager still exists, and the manager goes before the
        // settings store it points to.
        WorldManager::setSharedInstance(nullptr);
        manager->deleteRecords();
        manager.reset();
    }
    eng::SettingsStore settings;
    std::unique_ptr<WorldManager> manager;
};

// SQLite keeps recent writes in the -wal file and its index in -shm, so both must go with the
// database. A file that is not there is no error for fs::remove.
void removeDatabase(const std::string& folder) {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(folder + "/database.sqlite" + suffix);
}

template <typename Prepare>
void timeLoads(benchmark::State& state, Prepare prepare) {
    eng::LogCapture quiet;
    eng::AutoreleasePool::Scope pool;
    ThemeManager::sharedInstance();
    std::string folder = benchFolder();
    if (folder.empty()) {
        state.SkipWithError("no folder");
        return;
    }
    benchkit::Samples samples;
    for (auto _ : state) {
        // Runs before every load, outside the timing. It must leave no Launch of its own alive, as
        // the next line takes over the shared instance.
        prepare(folder);
        Launch launch(folder);
        samples.time(state, [&] { launch.manager->loadDescriptors(); }, true);
        benchmark::DoNotOptimize(launch.manager->user);
    }
    samples.report(state);
    fs::remove_all(folder);
}

// The previous pass's Launch has already been destroyed when the files are removed, so every pass
// starts without a database.
void BM_LoadFirstPlayer(benchmark::State& state) {
    timeLoads(state, [](const std::string& folder) { removeDatabase(folder); });
}

void BM_LoadReturningPlayer(benchmark::State& state) {
    // Captured by reference and so kept between passes: the first pass builds the player's
    // progress, and the later ones return at once and load the same files.
    bool made = false;
    timeLoads(state, [&](const std::string& folder) {
        if (made) return;
        made = true;
        removeDatabase(folder);
        // Ends with the lambda, before the timed Launch is made on the same database.
        Launch first(folder);
        first.manager->loadDescriptors();
        // Relies on the first world holding at least 150 levels; the unlocks below likewise need
        // six characters and four swords.
        for (int i = 0; i < 150; ++i) {
            LevelDescriptor* level = first.manager->worlds[0]->levels[static_cast<size_t>(i)];
            level->setStars(3);
            first.manager->persistLevelDescriptor(level);
        }
        first.manager->unlockCharacter(first.manager->characters[5]);
        first.manager->unlockSword(first.manager->swords[3]);
        first.manager->user->addCoins(1500);
        // Saved after the coins are added, because the timed launches have their own managers and
        // see only what was written to the files.
        first.manager->persistUserDescriptor(first.manager->user);
    });
}

}  // namespace

BENCHMARK(BM_LoadFirstPlayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_LoadReturningPlayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_MAIN();
