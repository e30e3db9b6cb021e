// A level pushed from home, won through the level runner's strokes, and the panel's roads out.
#include "app/intro/WorldIntroductionCinematicView.h"
#include "app/scene/PopSceneWith.h"
#include "core/input/InteractionsManager.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "model/records/UserDescriptor.h"
#include "model/seasons/MissionDescriptor.h"
#include "ui/buttons/IconSpriteMaskedButtonWithBackground.h"
#include "ui/buttons/MaskedButtonWithBackground.h"
#include "services/porting/GameLogic.h"
#include "services/porting/QuarixSdk.h"
#include "tests/app/scene/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

using scene_test::SceneTest;

// The stored stars of a level, -2 without a row.
int storedStars(Database* database, int world, int position) {
    // The query is pinned to one world and position, so the first row decides. Since -2 stands for
    // a missing row, a caller can tell "never stored" from any star count that was written.
    ResultSet* rows = database->executeQuery("SELECT stars FROM Levels WHERE world=? AND position=?", world, position);
    const int stars = rows && rows->next() ? rows->intForColumnIndex(0) : -2;
    if (rows) rows->close();
    return stars;
}

// Adds nothing to the fixture and gives the suite its name. The test in the second unnamed
// namespace uses it too, because all unnamed namespaces of one source file are the same one.
class Roads : public SceneTest {};

TEST_F(Roads, ALevelWonFromHomeIsStoredOnceAndItsPanelLeadsBackHome) {
    std::vector<LevelDescriptor*> announced;
    // The callback keeps a reference to the local `announced`, so the listener is taken off again
    // at the end of the test, before the vector goes.
    auto* listener = eng::EventDispatcher::instance()->addCustomEventListener(
        WorldManager::kLevelEvent, [&](eng::EventCustom* event) {
            announced.push_back(static_cast<LevelDescriptor*>(event->userData));
        });
    GameScene* scene = start(classic.at(1));
    ASSERT_NE(scene, nullptr);
    // Home lies underneath and the level on top of it.
    EXPECT_EQ(depth(), 2u);
    EXPECT_EQ(scene->level, &classic.at(1));
    EXPECT_EQ(reported({"levelStarted"}).size(), 1u);
    // The power-up button shows, the skip button never does.
    EXPECT_TRUE(scene->gameView->showPowerUpButton);
    EXPECT_TRUE(scene->gameView->hideSkipButton);

    const int coins = user.coins;
    // The trace starts after the level is running, so statements made while starting it do not
    // count towards the win.
    kit::Trace trace(manager->database);
    win(scene);
    // The won level and the user went to the database in one transaction.
    EXPECT_EQ(trace.starting({"BEGIN"}).size(), 1u);
    EXPECT_EQ(trace.starting({"COMMIT"}).size(), 1u);
    // Both prefixes are counted together: two statements on Levels in total for this win.
    EXPECT_EQ(trace.starting({"INSERT INTO Levels", "UPDATE Levels"}).size(), 2u);
    EXPECT_FALSE(trace.starting({"UPDATE Users", "INSERT INTO Users"}).empty());
    EXPECT_EQ(storedStars(manager->database, 0, 1), 3);
    // Its successor opened in memory and announced, not stored.
    EXPECT_EQ(announced, (std::vector<LevelDescriptor*>{&classic.at(1), &classic.at(2)}));
    EXPECT_EQ(storedStars(manager->database, 0, 2), -2);
    EXPECT_FALSE(classic.at(2).locked);

    SuccessAlertView* panel = scene->successAlertView;
    EXPECT_EQ(panel->stars, 3);
    EXPECT_EQ(panel->coins, 150);
    EXPECT_EQ(user.coins, coins + 150);
    EXPECT_EQ(user.xp, 50);
    EXPECT_EQ(user.killCount, 1);
    EXPECT_EQ(scene->gameView->frameCount, 0.0f);
    EXPECT_GT(user.playingTime, 0.0);
    // The four slots in order. The taps in these tests reach next through mainButton, quit through
    // leftButton and restart through rightButton; the second slot is empty here.
    EXPECT_EQ(panel->actions, (std::array<SuccessAlertViewActionType, 4>{
                                  SuccessAlertViewActionTypeNext, SuccessAlertViewActionTypeNone,
                                  SuccessAlertViewActionTypeQuit, SuccessAlertViewActionTypeRestart}));
    const auto completed = sink->eventsNamed("levelCompleted");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].parameter("xp")->asInt(), 50);
    EXPECT_EQ(completed[0].parameter("stars")->asInt(), 3);
    EXPECT_GT(completed[0].parameter("completion_duration")->asDouble(), 0.0);
    // Compared with an optional, so an event sent without flags fails here as well.
    EXPECT_EQ(completed[0].flags, std::optional<uint32_t>(4));
    EXPECT_TRUE(reported({"skipUsed"}).empty());

    // Input is expected free again once the panel has settled, and the taps below depend on that.
    settle();
    EXPECT_EQ(blocks(), 0);
    EXPECT_EQ(started("win-star.ogg"), 1u);
    EXPECT_EQ(started("win-nostar.ogg"), 0u);
    dumpFrame("game_scene_panel_3_stars");
    // Drops the start and completion events, so that what is checked after the tap comes from the
    // quit alone.
    sink->clear();
    tap(panel->leftButton);  // quit
    EXPECT_EQ(blocks(), 1);
    wait(0.35f);
    EXPECT_EQ(depth(), 1u);
    // The local variable `scene` hides the fixture's method of the same name, hence `this->`. The
    // method returns the home scene, which must be running again.
    EXPECT_EQ(eng::Director::instance()->runningScene(), this->scene());
    EXPECT_EQ(blocks(), 0);
    // A quit after completion reports nothing.
    EXPECT_TRUE(reported({"levelAbandoned", "levelFailed", "RESET_LEVEL"}).empty());
    eng::EventDispatcher::instance()->removeEventListener(listener);
}

TEST_F(Roads, NextInsideAPageMovesOnBehindTheMaskAndOntoAPageStartPlaysTheIntroductionFirst) {
    // Set before the level is reached, so that level 20 has a tutorial to hold back; the last line
    // expects it as the grenade card.
    classic.at(20).tutorialKind = 2;
    GameScene* scene = start(classic.at(18));
    ASSERT_NE(scene, nullptr);
    win(scene);
    settle();
    tap(scene->successAlertView->mainButton);
    EXPECT_EQ(blocks(), 1);
    wait(0.5f);
    // Next reuses the scene: the same pointer stays valid, and the scene and its play view must
    // both have moved from level 18 to 19.
    EXPECT_EQ(scene->level, &classic.at(19));
    EXPECT_EQ(scene->gameView->levelDescriptor, &classic.at(19));
    EXPECT_FALSE(scene->gameView->levelDone);
    EXPECT_EQ(blocks(), 0);
    EXPECT_TRUE(tutorials().empty());

    // Position 19 opens a page start: the introduction first, its tutorial only after it.
    win(scene);
    settle();
    tap(scene->successAlertView->mainButton);
    step();
    WorldIntroductionCinematicView* intro = nullptr;
    // The introduction is looked up by its type among the scene's children, one frame after the
    // tap.
    for (eng::Node* child : scene->children())
        if (auto* found = dynamic_cast<WorldIntroductionCinematicView*>(child)) intro = found;
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->localZOrder(), 1000);
    // After about 1 s the level has already changed beneath the introduction, but no card is up;
    // 2.2 s later, some 3.2 s after the tap, the card is there.
    wait(1.0f);
    EXPECT_EQ(scene->level, &classic.at(20));
    EXPECT_TRUE(tutorials().empty());
    wait(2.2f);
    ASSERT_EQ(tutorials().size(), 1u);
    EXPECT_EQ(tutorials()[0]->type, TutorialTypeGrenade);
}

TEST_F(Roads, QuitLeavesInItsOrderAndTheSceneGoesUnderTheSanitizers) {
    GameScene* scene = start(classic.at(3));
    ASSERT_NE(scene, nullptr);
    std::vector<std::string> order;
    // Switched on beforehand so that the quit has something to clear; the listener below reads it.
    GameLogic::instance()->miniVideoDisabled = true;
    audio->clearCalls();
    // The listener notes the state at the moment the event fires. "native ad free" and "close
    // sound" in the list therefore prove that both steps came before the event, which checks after
    // the quit could not show.
    auto* listener = eng::EventDispatcher::instance()->addCustomEventListener(
        GameScene::kHiddenEvent, [&](eng::EventCustom* event) {
            order.push_back(event->userData == scene ? "hidden with the scene" : "hidden");
            order.push_back(GameLogic::instance()->miniVideoDisabled ? "native ad off" : "native ad free");
            order.push_back(started("close.ogg") > 0 ? "close sound" : "silent");
        });
    scene->gameViewQuit(scene->gameView);
    EXPECT_EQ(order, (std::vector<std::string>{"hidden with the scene", "native ad free", "close sound"}));
    EXPECT_EQ(reported({"levelAbandoned"}).size(), 1u);
    EXPECT_EQ(blocks(), 1);
    // Home, the level and the transition scene that takes the level off: three on the stack until
    // the slide ends.
    ASSERT_EQ(depth(), 3u);
    EXPECT_NE(dynamic_cast<pop_scene_with<eng::SlideInFromTop>*>(eng::Director::instance()->sceneStack().back()),
              nullptr);
    // A second quit while leaving pushes nothing more.
    scene->quitInternal();
    EXPECT_EQ(depth(), 3u);
    // Two waits bracket the end of the slide: input is still blocked at 0.25 s and free at 0.35 s,
    // when home is alone on the stack.
    wait(0.25f);
    EXPECT_EQ(blocks(), 1);
    wait(0.1f);
    EXPECT_EQ(blocks(), 0);
    EXPECT_EQ(depth(), 1u);
    // A few more frames after the scene has been popped, so that a callback still aimed at it
    // would run while a sanitizer can catch it.
    step(5);
    eng::EventDispatcher::instance()->removeEventListener(listener);
}

TEST_F(Roads, AVideoAnsweredAfterTheSceneHasGoneRunsNothing) {
    GameScene* scene = start(classic.at(1));
    ASSERT_NE(scene, nullptr);
    win(scene);
    settle();
    // The ad must answer as ready before the button is tapped, so that the tap leaves a waiting
    // request.
    standin::answer("isAdReady:double_mfzs", std::string("true"));
    ASSERT_NE(scene->successAlertView->multiplierButton, nullptr);
    tap(scene->successAlertView->multiplierButton);
    ASSERT_TRUE(QuarixSdk::sharedInstance()->isVideoWaiting("double_mfzs"));
    scene->quitInternal();
    wait(0.5f);
    ASSERT_EQ(depth(), 1u);
    // Leaving the scene withdraws the request, so the late answer below finds nobody waiting.
    EXPECT_FALSE(QuarixSdk::sharedInstance()->isVideoWaiting("double_mfzs"));
    // Taken after the win has paid out, so any difference would come from the video answer.
    const int coins = user.coins;
    QuarixSdk::sharedInstance()->Jni_AdVideoResult("double_mfzs#1");
    step(2);
    EXPECT_EQ(user.coins, coins);
}

TEST_F(Roads, RestartFromThePanelReportsOnlyTheResetAndPlaysTheLevelAgain) {
    GameScene* scene = start(classic.at(7));
    ASSERT_NE(scene, nullptr);
    win(scene);
    settle();
    sink->clear();
    tap(scene->successAlertView->rightButton);  // restart
    wait(1.0f);
    // Both names are asked for and one is expected, so a stray levelFailed would fail the
    // comparison.
    EXPECT_EQ(reported({"RESET_LEVEL", "levelFailed"}), (std::vector<std::string>{"RESET_LEVEL"}));
    EXPECT_EQ(scene->resetCount, 0);
    EXPECT_FALSE(scene->gameView->levelDone);
    EXPECT_EQ(scene->level, &classic.at(7));
    EXPECT_EQ(blocks(), 0);
    // Replaying it with 3 stars earns nothing more.
    const int coins = user.coins, xp = user.xp;
    win(scene);
    EXPECT_EQ(user.coins, coins);
    EXPECT_EQ(user.xp, xp);
    EXPECT_EQ(scene->successAlertView->coins, 0);
}

TEST_F(Roads, AMissionAdvancesOnEveryWinAndPastItsLastLevelMovesToTheNextLevelsMission) {
    // Level 1 gets a mission of two levels and level 2 a mission of one. The first win moves the
    // index from 0 to 1, the second completes the mission, and next then goes on to level 2.
    writeMission(1, 2);
    writeMission(2, 1);
    GameScene* scene = start(classic.at(1), true);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->missionFlag);
    MissionDescriptor* mission = classic.at(1).mission.get();
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(scene->gameView->par, 2);
    EXPECT_TRUE(scene->gameView->restartReportsToDelegate);
    EXPECT_TRUE(scene->gameView->fixedNumberOfShots);
    win(scene);
    EXPECT_EQ(mission->currentLevelIndex(), 1);
    // The mission is not complete: no level-complete gate is asked and next plays its next level.
    EXPECT_FALSE(scene->successAlertViewShouldDelayIndex(scene->successAlertView));
    settle();
    tap(scene->successAlertView->mainButton);
    wait(0.6f);
    // Next stays on the same level descriptor here: the mission's second level is played under
    // level 1.
    EXPECT_EQ(scene->level, &classic.at(1));
    EXPECT_FALSE(scene->gameView->levelDone);
    EXPECT_EQ(blocks(), 0);
    win(scene);
    EXPECT_TRUE(mission->complete());
    settle();
    tap(scene->successAlertView->mainButton);
    wait(0.6f);
    EXPECT_EQ(scene->level, &classic.at(2));
    ASSERT_NE(classic.at(2).mission, nullptr);
    EXPECT_EQ(classic.at(2).mission->currentLevelIndex(), 0);
    EXPECT_FALSE(scene->gameView->levelDone);
    EXPECT_EQ(blocks(), 0);
}

}  // namespace

namespace {

TEST_F(Roads, AResetInMissionPlayRestartsTheMissionUnlessAStarWasThrownPastItsFirstLevel) {
    writeMission(1, 3);
    GameScene* scene = start(classic.at(1), true);
    ASSERT_NE(scene, nullptr);
    MissionDescriptor* mission = classic.at(1).mission.get();
    struct Case {
        const char* what;
        int index;
        bool thrown;
        int indexAfter;
    };
    // With index 2, a reset goes back to 0 if nothing was thrown and stays at 2 after a throw. At
    // index 0 a throw makes no difference, as the mission is already at its start.
    for (const Case& c : {Case{"nothing thrown", 2, false, 0}, Case{"thrown past the first level", 2, true, 2},
                          Case{"thrown on the first level", 0, true, 0}}) {
        SCOPED_TRACE(c.what);
        // The index and the throw are set directly, which spares winning two levels for each case.
        mission->currentIndex = c.index;
        scene->gameView->hasThrown = c.thrown;
        scene->gameViewReset(scene->gameView);
        EXPECT_EQ(mission->currentLevelIndex(), c.indexAfter);
        EXPECT_EQ(blocks(), 1);
        // Lets the reset finish and release its input block, so that the next case again counts
        // from zero.
        wait(0.6f);
        EXPECT_EQ(blocks(), 0);
        EXPECT_FALSE(scene->gameView->levelDone);
    }
}

}  // namespace
