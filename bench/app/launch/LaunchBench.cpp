// Cold start to an interactive home screen: from a reset director without a view, the headless
// 540 x 960 view's creation, the launch callback, the splash, the launch sequence and the home
// build, to the home scene's first drawn frame (for a returning player also with touches free).
// Frames are stepped at 1/60 s as fast as they come, so the splash's fixed 0.1 s (6 frames) costs
// only its drawing here: `with_splash_ms` adds it back. A first run starts from a fresh folder (the
// database copied in, the first level started by itself, here into a scene factory that builds
// nothing); a returning player from a saved database with 150 won levels. Textures, scenes and
// managers are dropped between iterations. Counters: the launch callback, the launch sequence (to
// its "application_did_become_active"), the home build and the first home frame, each p50.
// The files live in $GAME_BENCH_DIR, else a new folder under /var/tmp.
#include "app/home/MainScreenScene.h"
#include "app/home/MainScreenViewModes.h"
#include "app/launch/GameApplication.h"
#include "app/launch/InitializationManager.h"
#include "app/launch/SplashScene.h"
#include "app/levels/LevelLauncher.h"
#include "core/input/InteractionsManager.h"
#include "core/localization/LocalizationManager.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Files.h"
#include "engine/platform/GLView.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testkit/EngineFixture.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/DailyRewardDescriptor.h"
#include "model/records/PowerUpDescriptor.h"
#include "model/records/SwordDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "model/world/WorldManager.h"
#include "services/publisher/VaroManager.h"
#include "services/review/StoreReviewManager.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "support/Samples.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string benchFolder() {
    const char* base = std::getenv("GAME_BENCH_DIR");
    std::string pattern = std::string(base ? base : "/var/tmp") + "/launch-bench-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern + "/" : std::string();
}

// The game keeps the records for the run; the benchmark launches many times.
void freeRecords(WorldManager& manager) {
    for (CharacterDescriptor* item : manager.characters) delete item;
    for (SwordDescriptor* item : manager.swords) delete item;
    for (ContentLockedDescriptor* item : manager.contentLocks) delete item;
    for (PowerUpDescriptor* item : manager.powerUps) delete item;
    for (LevelDescriptor* item : manager.levels) delete item;
    for (WorldDescriptor* item : manager.worlds) delete item;
    for (DailyRewardDescriptor* item : manager.dailyRewards) delete item;
    delete manager.user;
}

// A saved database with the first `won` classic levels won with 3 stars.
bool saveWonLevels(const std::string& path, int won) {
    fs::copy_file(eng::Files::shared().fullPathForFilename("database.sqlite"), path,
                  fs::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    std::string sql = "BEGIN;";
    for (int i = 0; i < won; ++i)
        sql += "INSERT INTO Levels (world, position, stars, skipped) VALUES (0, " + std::to_string(i) + ", 3, 0);";
    sql += "COMMIT;";
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// A new process's managers, before the launch; taken down after it.
void freshManagers() {
    auto backend = std::make_unique<eng::RecordingAudioBackend>();
    backend->addSound("Soundtrack17.ogg", 60.0f);
    eng::AudioEngine::useBackend(std::move(backend));
    SoundManager::sharedInstance()->musicMuted = true;
    SoundManager::sharedInstance()->backgroundMusicId = eng::AudioEngine::INVALID_AUDIO_ID;
    for (const char* key : {"SHURIKEN_POPUP", "SHURIKEN_MODE_BADGE"}) eng::SettingsStore::shared().deleteKey(key);
    delete LocalizationManager::_instance;
    LocalizationManager::_instance = nullptr;
    SettingsManager::_instance = nullptr;
    WorldManager::setSharedInstance(nullptr);
    delete StoreReviewManager::_instance;
    StoreReviewManager::_instance = nullptr;
    VaroManager::setSharedInstance(VaroManager::create(nullptr, nullptr, VaroManager::AdMediation::none()));
    InitializationManager::resetSharedInstance();
    InteractionsManager::sharedInstance()->ignoreCount = 0;
}

void takeDown() {
    if (SplashScene::becameActiveListener) {
        eng::EventDispatcher::instance()->removeEventListener(SplashScene::becameActiveListener);
        SplashScene::becameActiveListener = nullptr;
    }
    eng::Director::instance()->reset();  // scenes, timers, textures, the view
    eng::AutoreleasePool::current().drain();
    if (WorldManager* world = WorldManager::existingInstance()) {
        WorldManager::setSharedInstance(nullptr);
        freeRecords(*world);
        delete world;
    }
    delete SettingsManager::_instance;
    SettingsManager::_instance = nullptr;
    VaroManager::setSharedInstance(nullptr);
    eng::AudioEngine::end();
}

void coldStart(benchmark::State& state, bool returning) {
    eng::LogCapture quiet;
    const std::string folder = benchFolder();
    if (folder.empty()) {
        state.SkipWithError("no folder");
        return;
    }
    eng::Files& files = eng::Files::shared();
    files.setWritablePath(folder);
    eng::GLView::defaultHeadlessSize = eng::Size(540, 960);
    LevelLauncher::setSceneFactory([](LevelDescriptor*, bool) -> eng::Scene* { return nullptr; });
    benchkit::Samples total, callback, sequence, homeBuild, homeFrame;
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(folder + "database.sqlite" + suffix);
        if (returning && !saveWonLevels(folder + "database.sqlite", 150)) {
            state.SkipWithError("the saved database could not be written");
            break;
        }
        eng::Director::instance()->reset();
        freshManagers();
        Clock::time_point sequenceEnd, homeBuilt;
        // Registered before the splash's listener, so it hears the post before the home is built.
        eng::EventListenerCustom* before = eng::EventDispatcher::instance()->addCustomEventListener(
            InitializationManager::DID_BECOME_ACTIVE_NOTIFICATION, [&](eng::EventCustom*) { sequenceEnd = Clock::now(); });
        eng::EventListenerCustom* after = nullptr;
        GameApplication app;
        state.ResumeTiming();

        const auto start = Clock::now();
        if (!app.launch()) {
            state.SkipWithError("the launch failed");
            break;
        }
        const double callbackMs = msSince(start);
        after = eng::EventDispatcher::instance()->addCustomEventListener(
            InitializationManager::DID_BECOME_ACTIVE_NOTIFICATION, [&](eng::EventCustom*) { homeBuilt = Clock::now(); });
        eng::Director* director = eng::Director::instance();
        Clock::time_point frameStart;
        double frameMs = 0, sequenceMs = 0;
        for (int frame = 0; frame < 600; ++frame) {
            frameStart = Clock::now();
            director->stepFrames(1);
            // The launch sequence ran in this frame's timer.
            if (sequenceMs == 0 && sequenceEnd != Clock::time_point())
                sequenceMs = std::chrono::duration<double, std::milli>(sequenceEnd - frameStart).count();
            const bool home = dynamic_cast<MainScreenScene*>(director->runningScene()) != nullptr;
            const bool free = InteractionsManager::sharedInstance()->ignoreCount == 0;
            if (home && (!returning || free)) {
                frameMs = msSince(frameStart);
                break;
            }
        }
        const double totalMs = msSince(start);

        state.PauseTiming();
        total.add(totalMs / 1000.0);
        callback.add(callbackMs / 1000.0);
        sequence.add(sequenceMs / 1000.0);
        homeBuild.add(std::chrono::duration<double>(homeBuilt - sequenceEnd).count());
        homeFrame.add(frameMs / 1000.0);
        eng::EventDispatcher::instance()->removeEventListener(before);
        if (after) eng::EventDispatcher::instance()->removeEventListener(after);
        takeDown();
        state.ResumeTiming();
    }
    LevelLauncher::setSceneFactory(nullptr);
    total.report(state, "total_");
    state.counters["with_splash_ms"] = total.at(0.5) + 100.0;
    callback.report(state, "callback_");
    sequence.report(state, "sequence_");
    homeBuild.report(state, "home_build_");
    homeFrame.report(state, "home_frame_");
    fs::remove_all(folder);
}

void BM_ColdStartFirstRun(benchmark::State& state) {
    coldStart(state, false);
}
void BM_ColdStartReturningPlayer(benchmark::State& state) {
    coldStart(state, true);
}
// The home view's background alone: 17 rows of 11 pictures, each drawn in two passes of its own.
void BM_HomePattern(benchmark::State& state) {
    eng::LogCapture quiet;
    eng::testkit::HeadlessSession session(540, 960);
    if (!session.ok()) {
        state.SkipWithError("no headless view");
        return;
    }
    const eng::Color4F back(0.93f, 0.1f, 0.05f, 1), fill(0.95f, 0.4f, 0.35f, 1), stroke(0.6f, 0.07f, 0.03f, 1);
    benchkit::Samples samples;
    for (auto _ : state) {
        eng::AutoreleasePool::Scope pool;
        eng::Node* node = eng::Node::create();
        node->setContentSize(eng::Size(540, 960));
        samples.time(state, [&] { MainScreenViewModes::createBulletPatternBackground(node, back, fill, stroke); });
    }
    samples.report(state);
}
BENCHMARK(BM_HomePattern)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK(BM_ColdStartFirstRun)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ColdStartReturningPlayer)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
