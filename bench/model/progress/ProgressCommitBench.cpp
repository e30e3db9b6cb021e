// Progress commits on a real file (WAL, synchronous FULL): one user write, a first and a later
// level write, the old level-complete save (one level write and three user writes), the one save of
// a won level (level and user in one transaction), and the open at launch (copy, quick_check,
// migrations). Each reports p50 and p95 in milliseconds.
// The file lives in $GAME_BENCH_DIR, else a new folder under /var/tmp.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "model/database/Database.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "model/world/WorldManager.h"

#include <benchmark/benchmark.h>

#include "support/Samples.h"

#include <sys/vfs.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string benchFolder() {
    const char* base = std::getenv("GAME_BENCH_DIR");
    std::string pattern = std::string(base ? base : "/var/tmp") + "/progress-bench-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// A manager on a fresh copy of the shipped database, migrated, with one world of levels.
struct Progress {
    Progress() : folder(benchFolder()) {
        ProgressDatabase::Options options;
        options.path = folder + "/database.sqlite";
        manager = std::make_unique<WorldManager>(options);
        manager->runMigrations();
        world.setPosition(0);
        world.levelsPerPage = 20;
        manager->worlds.push_back(&world);
        user.databaseId = -1;
        manager->persistUserDescriptor(&user);
    }
    ~Progress() {
        manager.reset();
        for (LevelDescriptor* level : world.levels) delete level;
        fs::remove_all(folder);
    }
    // Without the shipped database (the resource folder not built) every write fails at once and
    // there is nothing to measure.
    bool opened(benchmark::State& state) const {
        if (manager->database && manager->database->tableExists("Users")) return true;
        state.SkipWithError("no progress database: build the resource folder first");
        return false;
    }
    LevelDescriptor* newLevel() {
        auto* level = new LevelDescriptor();
        level->world = &world;
        level->setPosition(static_cast<int>(world.levels.size()));
        world.levels.push_back(level);
        return level;
    }

    eng::AutoreleasePool::Scope pool;
    eng::LogCapture quiet{true};
    std::string folder;
    WorldDescriptor world;
    UserDescriptor user;
    std::unique_ptr<WorldManager> manager;
};

void BM_PersistUser(benchmark::State& state) {
    Progress progress;
    if (!progress.opened(state)) return;
    benchkit::Samples samples;
    for (auto _ : state) {
        progress.user.coins += 50;
        samples.time(state, [&] { progress.manager->persistUserDescriptor(&progress.user); }, true);
    }
    samples.report(state);
}

void BM_PersistLevelFirst(benchmark::State& state) {
    Progress progress;
    if (!progress.opened(state)) return;
    benchkit::Samples samples;
    for (auto _ : state) {
        LevelDescriptor* level = progress.newLevel();
        level->setStars(3);
        samples.time(state, [&] { progress.manager->persistLevelDescriptor(level); }, true);
    }
    samples.report(state);
}

void BM_PersistLevelLater(benchmark::State& state) {
    Progress progress;
    if (!progress.opened(state)) return;
    LevelDescriptor* level = progress.newLevel();
    level->setStars(1);
    progress.manager->persistLevelDescriptor(level);
    benchkit::Samples samples;
    for (auto _ : state) {
        level->skipped = !level->skipped;
        samples.time(state, [&] { progress.manager->persistLevelDescriptor(level); }, true);
    }
    samples.report(state);
}

// The level-complete save: the level, then the user for coins, experience and the level's counters.
void BM_LevelCompleteSave(benchmark::State& state) {
    Progress progress;
    if (!progress.opened(state)) return;
    benchkit::Samples samples;
    for (auto _ : state) {
        LevelDescriptor* level = progress.newLevel();
        samples.time(state, [&] {
            level->saveState();
            level->setStars(3);
            progress.manager->persistLevelDescriptor(level);
            progress.user.addCoins(50 * level->newStars());
            progress.manager->persistUserDescriptor(&progress.user);
            progress.user.addXP(30);
            progress.manager->persistUserDescriptor(&progress.user);
            progress.user.killCount += 2;
            progress.user.playingTime += 12.5;
            progress.manager->persistUserDescriptor(&progress.user);
        }, true);
    }
    samples.report(state);
}

// The one save of a won level: the changes in memory, then level and user in one transaction.
void BM_LevelCompletionSave(benchmark::State& state) {
    Progress progress;
    if (!progress.opened(state)) return;
    benchkit::Samples samples;
    for (auto _ : state) {
        LevelDescriptor* level = progress.newLevel();
        samples.time(state, [&] {
            level->saveState();
            level->setStars(3);
            progress.user.addCoins(50 * level->newStars());
            progress.user.addXP(30);
            progress.user.killCount += 2;
            progress.user.playingTime += 12.5;
            progress.manager->persistLevelCompletion(level, &progress.user);
        }, true);
    }
    samples.report(state);
}

void BM_OpenAtLaunch(benchmark::State& state) {
    eng::AutoreleasePool::Scope pool;
    eng::LogCapture quiet{true};
    std::string folder = benchFolder();
    ProgressDatabase::Options options;
    options.path = folder + "/database.sqlite";
    benchkit::Samples samples;
    for (auto _ : state) {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(options.path + suffix);
        samples.time(state, [&] {
            WorldManager manager(options);
            manager.runMigrations();
            pool.pool().drain();
        }, true);
    }
    samples.report(state);
    fs::remove_all(folder);
}

void fileSystemNote(benchmark::State& state) {
    std::string folder = benchFolder();
    struct statfs info {};
    statfs(folder.c_str(), &info);
    state.SetLabel(folder.substr(0, folder.rfind('/')) + " f_type 0x" + [&] {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%lx", static_cast<unsigned long>(info.f_type));
        return std::string(hex);
    }());
    fs::remove_all(folder);
    for (auto _ : state) {
    }
}

}  // namespace

BENCHMARK(fileSystemNote)->Iterations(1);
BENCHMARK(BM_PersistUser)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_PersistLevelFirst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_PersistLevelLater)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_LevelCompleteSave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_LevelCompletionSave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_OpenAtLaunch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
