// The home screen's tiles and level lists as a player meets them: the screens' fixture
// (tests/app/screens/ScreensFixture.h) with a classic world of 420 levels at 20 a page and a
// throwing-star world of 192 at 16 in the world manager, the throwing-star lock of 80 stars, the
// tiles' strings, and a level scene factory that records what it is asked for and answers a plain
// scene (or nothing, for a level whose pack is missing).
#pragma once

#include "app/levels/LevelLauncher.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/SettingsStore.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/seasons/SeasonDescriptor.h"
#include "tests/app/screens/ScreensFixture.h"
#include "tests/model/levels/TestWorld.h"

#include <memory>

#include <vector>

namespace home_test {

using screens_test::bridgeCall;
using screens_test::Calls;

struct StartRequest {
    LevelDescriptor* level;
    bool mission;
};

// A season of `pages` pages of `perPage` levels, its levels built (the world manager reads no rows
// for it) and owned here.
struct TestSeason {
    TestSeason(int pages, int perPage, std::vector<ThemeType> themes)
        : season(std::make_unique<SeasonDescriptor>()) {
        season->setPosition(1000);
        season->name = "Halloween";
        season->pageCount = pages;
        season->levelsPerPage = perPage;
        season->pageThemes = std::move(themes);
        season->levelsLoaded = true;
        TestWorld::addLevels(*season, pages * perPage);
    }
    ~TestSeason() {
        for (LevelDescriptor* level : season->levels) delete level;
    }
    std::unique_ptr<SeasonDescriptor> season;
};

class Home : public screens_test::Screens {
  protected:
    Home(int width = 320, int height = 568) : Screens(width, height) {}

    void SetUp() override {
        Screens::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        writeStrings(R"({"NEW": "NEW", "level.play": "PLAY", "normal.title": "Classic",
            "shuriken.title": "Throwing stars", "skins.title": "Skins", "game.soon": "More levels soon",
            "grenade.title": "Grenades", "hostages.title": "Hostages", "backfire.title": "Backfire"})");
        for (const char* sound : {"Poum-1.ogg", "open.ogg"}) audio->addSound(sound, 0.2f);
        manager->worlds = {classic.world.get(), stars.world.get()};
        for (WorldDescriptor* world : manager->worlds)
            for (LevelDescriptor* level : world->levels) manager->levels.push_back(level);
        starLock = ContentLockedDescriptor::create(1, 80);
        manager->shurikenContentLocked = starLock;
        eng::SettingsStore::shared().deleteKey("SHURIKEN_MODE_BADGE");
        LevelLauncher::setSceneFactory([this](LevelDescriptor* level, bool mission) -> eng::Scene* {
            requests.push_back({level, mission});
            if (level && missingPacks(level)) return nullptr;
            return eng::Scene::create();
        });
    }
    void TearDown() override {
        LevelLauncher::setSceneFactory(nullptr);
        eng::SettingsStore::shared().deleteKey("SHURIKEN_MODE_BADGE");
        Screens::TearDown();
        delete starLock;
    }

    // The first `count` levels of the world played with `stars` (the next one opened).
    static void play(TestWorld& world, int count, int stars) {
        for (int i = 0; i < count; ++i) world.at(i).setStars(stars);
        if (count < static_cast<int>(world.world->levels.size())) world.at(count).locked = false;
    }
    // The scene the director runs now, or will run once a push transition ends.
    size_t sceneDepth() const { return eng::Director::instance()->sceneStack().size(); }

    TestWorld classic{0, 420, 20};
    TestWorld stars{1, 192, 16};
    ContentLockedDescriptor* starLock = nullptr;
    std::vector<StartRequest> requests;
    // Levels whose pack the factory cannot load.
    std::function<bool(LevelDescriptor*)> missingPacks = [](LevelDescriptor*) { return false; };
};

}  // namespace home_test
