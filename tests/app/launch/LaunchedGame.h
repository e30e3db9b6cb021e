// The game launched as the desktop program launches it, on a 540 x 960 headless screen: a fresh
// writable folder (the progress database is copied there at the first launch, as on a new
// install), a resource root of the test's own holding the game's database, searched before the
// game's assembled folder (tables, fonts, pictures) and its folders; the recording audio back end;
// a publisher bridge without ad mediation; the Java stand-ins for the porting bridge. Every manager
// the launch brings up is fresh and is taken down afterwards, as a new process would have it.
#pragma once

#include "app/home/MainScreenScene.h"
#include "app/home/MainScreenViewModes.h"
#include "app/launch/GameApplication.h"
#include "app/launch/InitializationManager.h"
#include "app/launch/SplashScene.h"
#include "app/levels/LevelLauncher.h"
#include "app/registry/ScreenRegistry.h"
#include "core/input/InteractionsManager.h"
#include "core/localization/LocalizationManager.h"
#include "core/resources/ResourceSearchPaths.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/testkit/ResourceRoot.h"
#include "model/gifts/GiftPresenter.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "model/world/WorldManager.h"
#include "services/porting/GameLogic.h"
#include "services/porting/QuarixSdk.h"
#include "services/publisher/VaroManager.h"
#include "services/review/StoreReviewManager.h"
#include "tests/engine/java/JvmHarness.h"
#include "tests/model/launch/LaunchKit.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace launch_test {

using Calls = std::vector<std::string>;

inline std::string bridgeCall(const std::string& method, const std::string& args = "") {
    return "com.zentaro.game.AndroidBridge." + method + "(" + args + ")";
}

// Keys of the shared key-value store the launch and the home screen read or write; the store
// outlives a test, so each test starts without them.
inline const char* const kStoredKeys[] = {"SHURIKEN_POPUP", "SHURIKEN_MODE_BADGE", "MUSIC_KEY", "SOUND_KEY",
                                          "LAUNCH_COUNT_KEY", "CURRENT_CHARACTER_KEY", "CURRENT_SWORD_KEY"};

// The progress of a returning player: a copy of the shipped database in `folder` (which the launch
// then opens without copying) with the first `won` classic levels stored with 3 stars.
inline void storeWonLevels(const std::string& folder, int won) {
    const std::string path = folder + "database.sqlite";
    std::filesystem::copy_file(eng::Files::shared().fullPathForFilename("database.sqlite"), path,
                               std::filesystem::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string sql = "BEGIN;";
    for (int i = 0; i < won; ++i)
        sql += "INSERT INTO Levels (world, position, stars, skipped) VALUES (0, " + std::to_string(i) + ", 3, 0);";
    sql += "COMMIT;";
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Every manager the launch brings up, fresh, as in a new process, over the recording audio back
// end and a publisher bridge without ad mediation; taken down again afterwards. The shared
// key-value store outlives a test, so the keys the launch and the home screen use go first.
class FreshManagers {
  public:
    void start() {
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        audio = backend.get();
        for (const char* sound : {"Soundtrack17.ogg", "open.ogg", "Poum-1.ogg", "Poum-2.ogg", "Poum-3.ogg"})
            audio->addSound(sound, 1.0f);
        eng::AudioEngine::useBackend(std::move(backend));
        // As in a new process: muted until the settings apply the stored switch.
        SoundManager::sharedInstance()->musicMuted = true;
        SoundManager::sharedInstance()->backgroundMusicId = eng::AudioEngine::INVALID_AUDIO_ID;

        savedLocalization = LocalizationManager::_instance;
        LocalizationManager::_instance = new LocalizationManager("en", "");
        for (const char* key : kStoredKeys) eng::SettingsStore::shared().deleteKey(key);

        savedSettings = SettingsManager::_instance;
        SettingsManager::_instance = nullptr;
        WorldManager::setSharedInstance(nullptr);
        delete StoreReviewManager::_instance;
        StoreReviewManager::_instance = nullptr;
        VaroManager::setSharedInstance(VaroManager::create(nullptr, nullptr, VaroManager::AdMediation::none()));
        InitializationManager::resetSharedInstance();
        InteractionsManager::sharedInstance()->ignoreCount = 0;
        GameLogic::instance()->miniVideoDisabled = false;
        GameLogic::instance()->resultPanelShown = false;
        QuarixSdk::sharedInstance()->clearVideoRequests();
    }
    // After the scenes are gone (they show the records freed here).
    void finish() {
        if (SplashScene::becameActiveListener) {
            eng::EventDispatcher::instance()->removeEventListener(SplashScene::becameActiveListener);
            SplashScene::becameActiveListener = nullptr;
        }
        QuarixSdk::sharedInstance()->clearVideoRequests();
        if (WorldManager* world = WorldManager::existingInstance()) {
            WorldManager::setSharedInstance(nullptr);
            launch::freeRecords(*world);
            delete world;
        }
        delete SettingsManager::_instance;
        SettingsManager::_instance = savedSettings;
        VaroManager::setSharedInstance(nullptr);
        GiftPresenter::setShared(nullptr);
        eng::AudioEngine::end();
        delete LocalizationManager::_instance;
        LocalizationManager::_instance = savedLocalization;
        InitializationManager::resetSharedInstance();
        InteractionsManager::sharedInstance()->ignoreCount = 0;
    }

    eng::RecordingAudioBackend* audio = nullptr;

  private:
    LocalizationManager* savedLocalization = nullptr;
    SettingsManager* savedSettings = nullptr;
};

class LaunchedGame : public eng::testkit::EngineFixture {
  protected:
    explicit LaunchedGame(int width = 540, int height = 960) : EngineFixture(width, height) {}

    void SetUp() override {
        EngineFixture::SetUp();
        STANDIN_REQUIRE_JVM();
        standin::reset();
        tempDir();  // the writable folder from now on: made on first use
        eng::Files& files = eng::Files::shared();
        root = std::make_unique<eng::testkit::ScopedResourceRoot>();
        ASSERT_TRUE(root->copyFromGame("database.sqlite"));
        const std::string game = eng::testkit::gameResourceFolder();
        files.addSearchPath(game);
        for (const char* folder : kResourceSearchPaths) files.addSearchPath(game + folder);
        searchPathsBefore = files.searchPaths();
        managers.start();
        audio = managers.audio;
        LevelLauncher::setSceneFactory([this](LevelDescriptor* level, bool) -> eng::Scene* {
            started.push_back(level);
            return eng::Scene::create();
        });
        started.clear();
        app = std::make_unique<GameApplication>();
    }

    void TearDown() override {
        LevelLauncher::setSceneFactory(nullptr);
        ScreenRegistry::clear();
        EngineFixture::TearDown();  // the screens go first, while the records they show exist
        managers.finish();
        app.reset();
        root.reset();
    }

    // The launch callback as the engine calls it, then frames until the home scene runs (at most
    // two seconds of frames). True when it does. Undrawn, the frames run on the clock alone: for a
    // case that draws only the screen it settles on.
    bool launchToHome(bool drawn = true) {
        if (!app->launch()) return false;
        for (int frame = 0; frame < 120; ++frame) {
            if (drawn)
                step();
            else
                tick(1);
            if (home()) return true;
        }
        return false;
    }
    MainScreenScene* home() const {
        return dynamic_cast<MainScreenScene*>(eng::Director::instance()->runningScene());
    }
    // The home scene at the bottom of the stack, whatever runs over it.
    MainScreenScene* homeScene() const {
        const auto& stack = eng::Director::instance()->sceneStack();
        return stack.empty() ? nullptr : dynamic_cast<MainScreenScene*>(stack[0]);
    }
    MainScreenViewModes* homeView() const {
        for (eng::Scene* scene : eng::Director::instance()->sceneStack())
            if (auto* found = dynamic_cast<MainScreenScene*>(scene)) return found->homeView;
        return nullptr;
    }
    WorldManager* world() const { return WorldManager::existingInstance(); }
    // Lets `seconds` of frames pass (60 a second, rounded up).
    void wait(float seconds) { step(static_cast<int>(std::ceil(seconds * 60.0f - 1e-3f))); }
    // `frames` frames of time on the clock alone, nothing drawn.
    void tick(int frames) {
        for (int i = 0; i < frames; ++i) director()->tick(1.0f / 60.0f);
    }
    // `frames` frames of time, drawn only at the end: what settles runs on the clock, and the
    // large screens cost two renders instead of one a frame.
    void settle(int frames) {
        tick(frames - 2);
        step(std::min(frames, 2));
    }
    static Calls javaCalls() { return standin::takeCallLog(); }
    static size_t count(const Calls& calls, const std::string& call) {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }
    int blocks() const { return InteractionsManager::sharedInstance()->ignoreCount; }

    // A returning player's progress in the writable folder (see `storeWonLevels` below).
    void storeWonLevels(int won) { launch_test::storeWonLevels(tempDir(), won); }

    std::unique_ptr<GameApplication> app;
    std::unique_ptr<eng::testkit::ScopedResourceRoot> root;
    eng::RecordingAudioBackend* audio = nullptr;
    std::vector<std::string> searchPathsBefore;
    // The levels the recording level-scene factory was asked for.
    std::vector<LevelDescriptor*> started;

  private:
    FreshManagers managers;
};

}  // namespace launch_test
