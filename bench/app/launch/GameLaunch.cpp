/*
 * Measures how long the game takes from launch to its home screen, over many launches in one
 * process. Each pass of coldStart removes the database, resets the director and the shared
 * managers through freshManagers, launches the application and steps frames until the home screen
 * is running. Two listeners on one notification split the total into the launch sequence and the
 * building of the home. A completed pass ends with takeDown, which removes the scenes before the
 * records they were built from. The setup and the teardown lie outside the timed part.
 */
#include "GameLaunch.h"

#include "app/home/MainScreenScene.h"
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
#include "engine/event/EventDispatcher.h"
#include "engine/platform/DesktopOptions.h"
#include "engine/platform/Files.h"
#include "engine/platform/GLView.h"
#include "engine/platform/GLViewSdl.h"
#include "engine/platform/SettingsStore.h"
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
#include "support/Samples.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace benchapp {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The game keeps the records for the run; the benchmark launches many times.
void freeRecords(WorldManager& manager) {
    // The lists keep their now dangling pointers, so the manager must be deleted next without
    // being used again.
    for (CharacterDescriptor* item : manager.characters) delete item;
    for (SwordDescriptor* item : manager.swords) delete item;
    for (ContentLockedDescriptor* item : manager.contentLocks) delete item;
    for (PowerUpDescriptor* item : manager.powerUps) delete item;
    for (LevelDescriptor* item : manager.levels) delete item;
    for (WorldDescriptor* item : manager.worlds) delete item;
    for (DailyRewardDescriptor* item : manager.dailyRewards) delete item;
    delete manager.user;
}

}  // namespace

// mkdtemp swaps the X's for a unique ending in place and creates the folder. The result ends in
// "/", so a file name can be appended directly; it is empty on failure.
std::string benchFolder(const std::string& prefix) {
    const char* base = std::getenv("GAME_BENCH_DIR");
    std::string pattern = std::string(base ? base : "/var/tmp") + "/" + prefix + "-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern + "/" : std::string();
}

// Starts from a copy of the game's own database and adds rows at positions 0 to won - 1, so 150
// fills 0 to 149. The copy throws on failure, while a database error returns false.
bool saveWonLevels(const std::string& path, int won) {
    fs::copy_file(eng::Files::shared().fullPathForFilename("database.sqlite"), path,
                  fs::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    // One transaction for all the rows, so SQLite commits once and not for every level; if a row
    // fails, closing the database rolls the rest back.
    std::string sql = "BEGIN;";
    for (int i = 0; i < won; ++i)
        sql += "INSERT INTO Levels (world, position, stars, skipped) VALUES (0, " + std::to_string(i) +
               ", 3, 0);";
    sql += "COMMIT;";
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

void freshManagers() {
    auto backend = std::make_unique<eng::RecordingAudioBackend>();
    backend->addSound("Soundtrack17.ogg", 60.0f);
    eng::AudioEngine::useBackend(std::move(backend));
    SoundManager::sharedInstance()->musicMuted = true;
    SoundManager::sharedInstance()->backgroundMusicId = eng::AudioEngine::INVALID_AUDIO_ID;
    for (const char* key : {"SHURIKEN_POPUP", "SHURIKEN_MODE_BADGE"})
        eng::SettingsStore::shared().deleteKey(key);
    delete LocalizationManager::_instance;
    LocalizationManager::_instance = nullptr;
    SettingsManager::_instance = nullptr;
    WorldManager::setSharedInstance(nullptr);
    delete StoreReviewManager::_instance;
    StoreReviewManager::_instance = nullptr;
    VaroManager::setSharedInstance(VaroManager::create(nullptr, nullptr, VaroManager::AdMediation::none()));
    InitializationManager::resetSharedInstance();
    // coldStart waits for this count to reach zero for a returning player, so one left over would
    // hold up its loop.
    InteractionsManager::sharedInstance()->ignoreCount = 0;
}

void takeDown() {
    // The pointer is static and outlives the scene, so it is cleared once removed, lest a later
    // call remove it again.
    if (SplashScene::becameActiveListener) {
        eng::EventDispatcher::instance()->removeEventListener(SplashScene::becameActiveListener);
        SplashScene::becameActiveListener = nullptr;
    }
    eng::Director::instance()->reset();  // scenes, timers, textures, the view
    // Drained after the reset, so objects the reset hands to the pool go too, before the records
    // below are deleted.
    eng::AutoreleasePool::current().drain();
    if (WorldManager* world = WorldManager::existingInstance()) {
        // Unset before the deletion, so the shared pointer never refers to a freed manager; the
        // records go first because only the manager's lists lead to them.
        WorldManager::setSharedInstance(nullptr);
        freeRecords(*world);
        delete world;
    }
    delete SettingsManager::_instance;
    SettingsManager::_instance = nullptr;
    VaroManager::setSharedInstance(nullptr);
    eng::AudioEngine::end();
}

bool hasDisplay() {
    return eng::DesktopOptions::hasDisplay();
}

// Must be called before the launch creates its view. Without a window the factory is cleared and
// the size is given to the headless view.
void useWindow(bool window, int width, int height) {
    if (!window) {
        eng::GLView::setFactory(nullptr);
        eng::GLView::defaultHeadlessSize = eng::Size(static_cast<float>(width), static_cast<float>(height));
        return;
    }
    // Captured by value, since the factory is called after this function has returned.
    eng::GLView::setFactory([width, height](const std::string& title) -> eng::GLView* {
        return eng::GLViewSdl::create(title, width, height);
    });
}

// Runs the passes and reports each part of the launch as counters. `how` picks a window or a
// headless view, its size, and a new or a returning player.
void coldStart(benchmark::State& state, const ColdStart& how) {
    eng::LogCapture quiet;
    if (how.window && !hasDisplay()) {
        state.SkipWithError("no display (run under xvfb-run for the window's figures)");
        return;
    }
    const std::string folder = benchFolder("launch-bench");
    if (folder.empty()) {
        state.SkipWithError("no folder");
        return;
    }
    eng::Files& files = eng::Files::shared();
    files.setWritablePath(folder);
    useWindow(how.window, how.width, how.height);
    // No level scene is built during the passes; the factory is unset after the loop.
    LevelLauncher::setSceneFactory([](LevelDescriptor*, bool) -> eng::Scene* { return nullptr; });
    benchkit::Samples total, callback, sequence, homeBuild, homeFrame;
    for (auto _ : state) {
        state.PauseTiming();
        // SQLite keeps pending writes in the "-wal" file, so the side files must go with the
        // database or old ones would sit beside the new file.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(folder + "database.sqlite" + suffix);
        if (how.returning && !saveWonLevels(folder + "database.sqlite", 150)) {
            state.SkipWithError("the saved database could not be written");
            break;
        }
        eng::Director::instance()->reset();
        freshManagers();
        // Still at their default until the notification is posted. The listeners hold references
        // to these locals, so they are removed before the pass ends.
        Clock::time_point sequenceEnd, homeBuilt;
        // Registered before the splash's listener, so it hears the post before the home is built.
        eng::EventListenerCustom* before = eng::EventDispatcher::instance()->addCustomEventListener(
            InitializationManager::DID_BECOME_ACTIVE_NOTIFICATION,
            [&](eng::EventCustom*) { sequenceEnd = Clock::now(); });
        eng::EventListenerCustom* after = nullptr;
        GameApplication app;
        state.ResumeTiming();

        const auto start = Clock::now();
        if (!app.launch()) {
            state.SkipWithError("the launch failed");
            break;
        }
        const double callbackMs = msSince(start);
        // Registered after the launch, so it is called behind the listeners already there, when
        // the home has been built.
        after = eng::EventDispatcher::instance()->addCustomEventListener(
            InitializationManager::DID_BECOME_ACTIVE_NOTIFICATION,
            [&](eng::EventCustom*) { homeBuilt = Clock::now(); });
        eng::Director* director = eng::Director::instance();
        Clock::time_point frameStart;
        double frameMs = 0, sequenceMs = 0;
        // The limit keeps the pass from running forever if the home never comes; frameMs then
        // stays 0.
        for (int frame = 0; frame < 600; ++frame) {
            frameStart = Clock::now();
            director->stepFrames(1);
            // The launch sequence ran in this frame's timer.
            if (sequenceMs == 0 && sequenceEnd != Clock::time_point())
                sequenceMs = std::chrono::duration<double, std::milli>(sequenceEnd - frameStart).count();
            const bool home = dynamic_cast<MainScreenScene*>(director->runningScene()) != nullptr;
            const bool free = InteractionsManager::sharedInstance()->ignoreCount == 0;
            // A new player's pass ends as soon as the home is running; a returning player's also
            // waits until input is no longer ignored.
            if (home && (!how.returning || free)) {
                frameMs = msSince(frameStart);
                break;
            }
        }
        const double totalMs = msSince(start);

        state.PauseTiming();
        // The samples are kept in seconds, so 250 ms is added as 0.25.
        total.add(totalMs / 1000.0);
        callback.add(callbackMs / 1000.0);
        sequence.add(sequenceMs / 1000.0);
        // Both times come from the same post of the notification, so their difference is the work
        // done between the two listeners.
        homeBuild.add(std::chrono::duration<double>(homeBuilt - sequenceEnd).count());
        homeFrame.add(frameMs / 1000.0);
        eng::EventDispatcher::instance()->removeEventListener(before);
        if (after) eng::EventDispatcher::instance()->removeEventListener(after);
        takeDown();
        state.ResumeTiming();
    }
    LevelLauncher::setSceneFactory(nullptr);
    // Puts back a headless view, so a later benchmark does not inherit the window.
    useWindow(false, 540, 960);
    total.report(state, "total_");
    state.counters["with_splash_ms"] = total.at(0.5) + 100.0;
    callback.report(state, "callback_");
    sequence.report(state, "sequence_");
    homeBuild.report(state, "home_build_");
    homeFrame.report(state, "home_frame_");
    fs::remove_all(folder);
}

}  // namespace benchapp
