// The level scene as a player meets it: the screens' fixture (tests/app/screens/ScreensFixture.h)
// with a classic world of 41 levels at 20 a page and a throwing-star world of 80 at 16, whose packs
// in the test's folder hold the level runner's running example (one stroke wins it with 3 stars at
// a par of 1). The pack of the classic world's second page lacks its last entry (position 39), and
// its third page holds the world's last level alone. The level scene is registered as the level
// launcher's and the plain fixture scene plays the home scene below it.
#pragma once

#include "app/levels/LevelLauncher.h"
#include "app/result/SuccessAlertView.h"
#include "app/scene/GameScene.h"
#include "app/scene/LevelSceneRegistration.h"
#include "app/tutorial/TutorialView.h"
#include "desktop/runner/Script.h"
#include "engine/core/Director.h"
#include "engine/platform/SettingsStore.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "model/world/WorldManager.h"
#include "play/view/GameView.h"
#include "services/analytics/AnalyticsSink.h"
#include "tests/app/screens/ScreensFixture.h"
#include "tests/model/levels/TestWorld.h"
#include "tests/model/world/DatabaseKit.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
#include <string>
#include <vector>

namespace scene_test {

using screens_test::bridgeCall;
using screens_test::Calls;

class SceneTest : public screens_test::Screens {
  protected:
    SceneTest(int width = 320, int height = 568) : Screens(width, height) {}

    void SetUp() override {
        Screens::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        writeStrings(R"({"complete.3": "Perfect!", "complete.2": "Well done", "complete.0": "Level complete",
            "chapter": "Chapter %i", "tutorial.hostage": "Spare the hostages",
            "tutorial.grenade": "Grenades blow up", "tutorial.shoot": "Lift to throw"})");
        for (const char* sound : {"Poum-1.ogg", "Poum-3.ogg", "DT8_17.ogg", "IAP.ogg", "open.ogg", "close.ogg",
                                   "next.ogg", "restart.ogg", "win-star.ogg", "win-nostar.ogg"})
            audio->addSound(sound, 0.2f);
        example = kit::readFile(kit::sourceFile("tests/play/levels/running_example.json"));
        ASSERT_FALSE(example.empty()) << "the running example is not found";
        writePack("world0-0", 20);
        writePack("world0-1", 19);
        writePack("world0-2", 1);
        for (int page = 0; page < 5; ++page) writePack("world1-" + std::to_string(page), 16);
        manager->worlds = {classic.world.get(), stars.world.get()};
        for (WorldDescriptor* world : manager->worlds)
            for (LevelDescriptor* level : world->levels) manager->levels.push_back(level);
        classic.at(0).locked = false;
        forgetTutorials();
        registerLevelScene();
        sink->clear();
        javaCalls();
    }
    void TearDown() override {
        // The level scene goes while the bridge, the settings and the world it uses still exist.
        if (!IsSkipped()) {
            eng::Director::instance()->popToRootScene();
            step();
        }
        LevelLauncher::setSceneFactory(nullptr);
        GameView::tutorialPresenter = nullptr;
        forgetTutorials();
        Screens::TearDown();
    }

    static void forgetTutorials() {
        for (int type = 1; type <= 6; ++type)
            eng::SettingsStore::shared().deleteKey("TUTORIAL_TYPE_" + std::to_string(type));
    }
    // A pack of `count` copies of the running example at a par of 1.
    void writePack(const std::string& name, int count) {
        std::filesystem::create_directories(tempPath("Levels"));
        std::ofstream out(tempPath("Levels/" + name + ".json"));
        out << R"({"cs": [)";
        for (int i = 0; i < count; ++i) out << (i ? "," : "") << R"({"tr": 1, "j": )" << example << "}";
        out << "]}";
    }
    // A mission of `count` copies of the running example hanging off the classic level.
    void writeMission(int position, int count) {
        writePack("mission0-" + std::to_string(position), count);
    }

    // Starts the level as the home screen does and lets the push end.
    GameScene* start(LevelDescriptor& level, bool mission = false) {
        if (!LevelLauncher::startLevel(&level, mission)) return nullptr;
        step(20);
        return running();
    }
    GameScene* running() const { return dynamic_cast<GameScene*>(eng::Director::instance()->runningScene()); }
    size_t depth() const { return eng::Director::instance()->sceneStack().size(); }

    // The level runner's script of the running example, played on the scene's view.
    void win(GameScene* scene) {
        ASSERT_NE(scene, nullptr);
        rapidjson::Document script;
        script.Parse(kit::readFile(kit::sourceFile("tests/play/levels/running_example.script.json")).c_str());
        std::vector<runner::ScriptStep> steps;
        std::string error;
        ASSERT_TRUE(runner::parseScript(script, steps, error)) << error;
        runner::ScriptPlayer player(*scene->gameView, [this] { step(); }, [](const std::string&) {});
        for (const runner::ScriptStep& s : steps) player.run(s);
        for (int i = 0; i < 120 && !scene->gameView->levelDone; ++i) step();
        ASSERT_TRUE(scene->gameView->levelDone) << "the running example was not won";
    }
    // The panel's reveal to its end (the main button shown).
    void settle() { wait(3.5f); }

    // Event names reported since the last clear, in order, among `names`.
    std::vector<std::string> reported(std::initializer_list<const char*> names) const {
        std::vector<std::string> found;
        for (const AnalyticsEvent& event : sink->events())
            for (const char* name : names)
                if (event.name == name) found.push_back(event.name);
        return found;
    }
    // The tutorial cards on the running scene.
    std::vector<TutorialView*> tutorials() const {
        std::vector<TutorialView*> found;
        if (eng::Scene* scene = eng::Director::instance()->runningScene())
            for (eng::Node* child : scene->children())
                if (auto* card = dynamic_cast<TutorialView*>(child)) found.push_back(card);
        return found;
    }

    TestWorld classic{0, 41, 20};
    TestWorld stars{1, 80, 16};
    std::string example;
};

}  // namespace scene_test
