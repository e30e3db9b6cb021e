// The operation scene: the play view it builds, the run's stars and progress at each win, the
// panel's buttons, the restarts counted at resets and quits, the next level behind the mask, the
// reports, and the way out.
#include "OperationsFixture.h"

#include "app/home/MainScreenScene.h"
#include "app/result/SuccessAlertView.h"
#include "core/input/InteractionsManager.h"
#include "engine/core/Director.h"
#include "minigames/operations/OperationScene.h"
#include "minigames/operations/OperationView.h"
#include "model/levels/LevelDescriptor.h"
#include "play/view/GameView.h"
#include "themes/level/Theme.h"
#include "ui/views/MaskedView.h"

namespace {

using operations_test::kDay;
using operations_test::kNow;

// Fixture for the scene that plays an operation. A test takes its operation from joined(), builds
// the scene with made() and then calls the scene's callbacks directly or through win(), in place
// of the play view and the panel. Tests that depend on frames or transitions also push the scene
// on the director.
class RunScene : public operations_test::Operations {
  protected:
    void SetUp() override {
        Operations::SetUp();
        // The base set-up may skip or fail, and returning from it does not stop this method, so it
        // checks before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        serverDate();
    }
    void TearDown() override {
        // The scenes are released before the base class tears down, since they point to an
        // operation and views that the fixture set up.
        kept.clear();
        Operations::TearDown();
    }
    // A running level operation of five levels that the player joined and is playing.
    OperationDescriptor* joined(const std::string& keys = R"("e_c":5,"c":3,"r_l_f":3,"t":2)",
                                const std::function<void(OperationDescriptor&)>& state = nullptr) {
        // The three flags are set first and the caller's function runs after them, so a test can
        // add values or override a flag. The window reaches from a day before kNow to a day after,
        // so the operation is running.
        store(record(keys, "Night raid", ""), kNow - kDay, kNow + kDay, 1, [&state](OperationDescriptor& op) {
            op.playing = true;
            op.inProgress = true;
            op.claimed = true;
            if (state) state(op);
        });
        load();
        // The returned descriptor is the loaded one, looked up by the reference number given to
        // store(); tests read and change this object afterwards.
        return byReference(1);
    }
    // Builds the scene without showing it. The operation and the popup are set before
    // createGame(), which builds the play view from the operation's current level; the popup may
    // be null.
    OperationScene* made(OperationDescriptor* op, OperationView* popup = nullptr) {
        OperationScene* scene = OperationScene::create();
        if (!scene) return nullptr;
        scene->operation = op;
        scene->operationView = popup;
        scene->createGame();
        // Many tests never push the scene, so this reference is what keeps it alive while frames
        // go by.
        kept.push_back(eng::RefPtr<OperationScene>(scene));
        return scene;
    }
    // A win with `stars` stars (the strokes used over the level's par).
    void win(OperationScene* scene, int stars) {
        GameView* view = scene->gameView;
        // Strokes at par give three stars, one over gives two and two over give one. The argument
        // must be 1, 2 or 3: other values take the last branch and fail the check below.
        view->strokesUsed = view->par + (stars == 3 ? 0 : stars == 2 ? 1 : 2);
        view->allowance = 3;
        // A failed assertion leaves this helper but not the test that called it.
        ASSERT_EQ(view->starCount(), stars);
        // The callback is called by hand, so the flag that marks a finished level has to be set by
        // hand too, and before the call.
        view->levelDone = true;
        scene->gameViewLevelComplete(view);
    }
    std::vector<eng::RefPtr<OperationScene>> kept;
};

// Progression counts from zero: a value of 1 selects levelAtIndex(1), whose level id in the report
// is 2. The limit of three restarts ("r_l_f") less the one already used leaves two resets.
TEST_F(RunScene, TheGameIsTheOperationsLevelWithItsRestartsAsLives) {
    OperationDescriptor* op = joined(R"("e_c":5,"c":3,"r_l_f":3,"t":2)", [](OperationDescriptor& o) {
        o.restarts = 1;
        o.progression = 1;
    });
    OperationScene* scene = made(op);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->gameView, nullptr);
    EXPECT_EQ(scene->gameView->delegate, scene);
    EXPECT_EQ(scene->gameView->resetsLeft, 2);
    EXPECT_TRUE(scene->gameView->showPowerUpButton);
    EXPECT_TRUE(scene->gameView->hideSkipButton);
    EXPECT_EQ(scene->gameView->theme, op->getTheme());
    EXPECT_EQ(scene->gameView->levelDescriptor, op->levelAtIndex(1));
    EXPECT_EQ(scene->gameView->parent(), scene->mask->getMaskedNode());
    EXPECT_EQ(scene->successAlertView->parent(), scene);
    EXPECT_EQ(scene->successAlertView->localZOrder(), 10);
    ASSERT_EQ(reportsNamed("levelStarted"), 1u);
    const AnalyticsEvent started = sink->eventsNamed("levelStarted")[0];
    EXPECT_EQ(started.parameter("game_mode")->asString(), "operations");
    EXPECT_EQ(started.parameter("level_id")->asInt(), 2);
    // A level that has just started has no duration, so the parameter is absent and not zero.
    EXPECT_EQ(started.parameter("completion_duration"), nullptr);
}

// Starts from a run whose best values are above its current ones, so that the first win can be
// seen to raise the current values alone and later wins to pass the best stars.
TEST_F(RunScene, AWinAddsItsStarsAndAdvancesTheRun) {
    OperationDescriptor* op = joined(R"("e_c":5,"c":3)", [](OperationDescriptor& o) {
        o.progression = 1;
        o.stars = 3;
        o.bestStars = 8;
        o.bestProgression = 4;
    });
    OperationScene* scene = made(op);
    ASSERT_NE(scene, nullptr);
    director()->pushScene(scene);
    step(2);
    // 150 frames at 60 a second are the 2.5 seconds expected in the report.
    scene->gameView->frameCount = 150;
    // Taken before the win, so that the later comparison counts just the blocks that the win
    // leaves behind.
    const int blocks = InteractionsManager::sharedInstance()->ignoreCount;
    win(scene, 2);
    // The win's two stars are added to the three of the run, giving 5, which is still under the
    // best of 8. Progression goes from 1 to 2, under the best of 4. The stored values are checked
    // too, so a win must also save.
    EXPECT_EQ(op->stars, 5);
    EXPECT_EQ(op->bestStars, 8);
    EXPECT_EQ(op->progression, 2);
    EXPECT_EQ(op->bestProgression, 4);
    EXPECT_EQ(storedInt(op->id, "stars"), 5);
    EXPECT_EQ(storedInt(op->id, "progression"), 2);
    SuccessAlertView* panel = scene->successAlertView;
    // The title shows the progression after the win over the number of levels.
    EXPECT_EQ(panel->title, "2/5");
    EXPECT_TRUE(panel->largeTitle);
    EXPECT_FALSE(panel->smallTitle);
    EXPECT_EQ(panel->stars, 2);
    EXPECT_EQ(panel->actions, (std::array<SuccessAlertViewActionType, 4>{
                                  SuccessAlertViewActionTypeNext, SuccessAlertViewActionTypeQuit,
                                  SuccessAlertViewActionTypeNone, SuccessAlertViewActionTypeNone}));
    // The panel's own block; the win's is back.
    EXPECT_EQ(InteractionsManager::sharedInstance()->ignoreCount, blocks + 1);
    ASSERT_EQ(reportsNamed("levelCompleted"), 1u);
    const AnalyticsEvent completed = sink->eventsNamed("levelCompleted")[0];
    EXPECT_EQ(completed.parameter("game_mode")->asString(), "operations");
    EXPECT_FLOAT_EQ(completed.parameter("completion_duration")->asFloat(), 2.5f);

    // Victory, without the star, 0.4 s after the win; a later win raises the best values.
    const size_t victories = started("win-nostar");
    // Twenty frames are about 0.33 s, short of the 0.4 s delay; six more make about 0.43 s, past
    // it.
    step(20);
    EXPECT_EQ(started("win-nostar"), victories);
    step(6);
    EXPECT_EQ(started("win-nostar"), victories + 1);
    // Two wins of three stars bring the run to 5 + 3 + 3 = 11, over the old best of 8, while
    // progression goes from 2 to 4 and only equals its best.
    win(scene, 3);
    win(scene, 3);
    EXPECT_EQ(op->stars, 11);
    EXPECT_EQ(op->bestStars, 11);
    EXPECT_EQ(op->bestProgression, 4);
    const size_t starVictories = started("win-star");
    step(26);
    // Two wins are waiting for their sound here, so the test asks for at least one more start and
    // does not fix the number.
    EXPECT_GE(started("win-star"), starVictories + 1);
}

TEST_F(RunScene, TheFinalWinLeavesOnlyTheQuitButton) {
    OperationDescriptor* op = joined(R"("e_c":5,"c":3)", [](OperationDescriptor& o) { o.progression = 4; });
    OperationScene* scene = made(op);
    ASSERT_NE(scene, nullptr);
    win(scene, 1);
    // Progression now equals the number of levels, so there is no level left for a Next button and
    // Quit takes the first place.
    EXPECT_EQ(op->progression, 5);
    EXPECT_EQ(scene->successAlertView->title, "5/5");
    EXPECT_EQ(scene->successAlertView->actions,
              (std::array<SuccessAlertViewActionType, 4>{SuccessAlertViewActionTypeQuit, SuccessAlertViewActionTypeNone,
                                                         SuccessAlertViewActionTypeNone,
                                                         SuccessAlertViewActionTypeNone}));
}

// Calls the reset callback twice, before and after the level is done. The restart is counted and
// saved regardless of the result, but the failure report depends on levelDone.
TEST_F(RunScene, EveryResetCountsARestartAndOnlyOneBeforeTheWinIsAFailure) {
    OperationDescriptor* op = joined();
    OperationScene* scene = made(op);
    ASSERT_NE(scene, nullptr);
    scene->gameViewDidReset(scene->gameView);
    EXPECT_EQ(op->restarts, 1);
    EXPECT_EQ(storedInt(op->id, "restarts"), 1);
    EXPECT_EQ(reportsNamed("levelFailed"), 1u);
    scene->gameView->levelDone = true;
    scene->gameViewDidReset(scene->gameView);
    EXPECT_EQ(op->restarts, 2);
    EXPECT_EQ(reportsNamed("levelFailed"), 1u);
    // The play view's reset bar asks nothing of the scene.
    scene->gameViewNeedsReset(scene->gameView);
    EXPECT_EQ(op->restarts, 2);
}

// Takes the real way in and out: the popup's button pushes the scene and the quit pops it, so the
// transitions, the input blocks and the refresh of the popup are checked together.
TEST_F(RunScene, QuittingARunCountsARestartRefreshesThePopupAndGoesBack) {
    OperationDescriptor* op = joined();
    OperationView* popup = OperationView::create();
    popup->operation = op;
    popup->setTheme(levelTheme(0));
    showAndSettle(popup);
    eng::Director* director = eng::Director::instance();
    const size_t depth = director->sceneStack().size();
    popup->buttonAction();
    // Gives the transition time to finish, so that the new scene is the running one and its input
    // block has been returned.
    step(25);
    ASSERT_EQ(director->sceneStack().size(), depth + 1);
    auto* scene = dynamic_cast<OperationScene*>(director->runningScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->operationView, popup);
    EXPECT_EQ(InteractionsManager::sharedInstance()->ignoreCount, 0);

    // Both counts are taken after the scene has opened, so what the opening itself caused does not
    // enter the comparison.
    const int refreshes = popup->refreshCount;
    const size_t closes = started("close");
    scene->gameViewQuit(scene->gameView);
    EXPECT_EQ(op->restarts, 1);
    EXPECT_EQ(storedInt(op->id, "restarts"), 1);
    EXPECT_EQ(reportsNamed("levelAbandoned"), 1u);
    EXPECT_EQ(started("close"), closes + 1);
    // Input stays blocked from the quit until the way back is over; without the block a second tap
    // could quit again and count another restart.
    EXPECT_EQ(InteractionsManager::sharedInstance()->ignoreCount, 1);
    step(25);
    EXPECT_EQ(director->sceneStack().size(), depth);
    EXPECT_EQ(director->runningScene(), this->scene());
    EXPECT_EQ(InteractionsManager::sharedInstance()->ignoreCount, 0);
    // The popup refreshes with a delay after the scene is left, so it needs more frames than the
    // transition.
    step(30);
    EXPECT_EQ(popup->refreshCount, refreshes + 1);
}

TEST_F(RunScene, TheFinalWinsQuitStillCountsARestart) {
    OperationDescriptor* op = joined(R"("e_c":5,"c":3)", [](OperationDescriptor& o) { o.progression = 4; });
    OperationScene* scene = made(op);
    ASSERT_NE(scene, nullptr);
    win(scene, 3);
    // Leaving through the panel after a win counts a restart like a quit in mid-level, but the
    // level was completed, so no abandoned level is reported.
    scene->successAlertViewQuit(scene->successAlertView);
    EXPECT_EQ(op->restarts, 1);
    EXPECT_EQ(reportsNamed("levelAbandoned"), 0u);
    // Not while no run is under way.
    op->inProgress = false;
    // quitInternal() looks at inProgress: once the run is over, another quit must not use up a
    // restart.
    scene->quitInternal();
    EXPECT_EQ(op->restarts, 1);
}

// Follows the change of level in two stages: right after the call the old level is still there and
// input is blocked; once the mask has done its work the new level is in place and the block is
// gone.
TEST_F(RunScene, NextLoadsTheNewProgressionsLevelBehindTheMask) {
    OperationDescriptor* op = joined(R"("e_c":5,"c":3)");
    OperationScene* scene = made(op);
    ASSERT_NE(scene, nullptr);
    director()->pushScene(scene);
    step(2);
    // As after a win.
    op->progression = 1;
    InteractionsManager* input = InteractionsManager::sharedInstance();
    const int blocks = input->ignoreCount;
    const size_t nexts = started("next");
    scene->successAlertViewNext(scene->successAlertView);
    EXPECT_EQ(input->ignoreCount, blocks + 1);
    EXPECT_EQ(started("next"), nexts + 1);
    // The level must not change in sight of the player, so directly after the call it is still the
    // first one.
    EXPECT_EQ(scene->gameView->levelDescriptor, op->levelAtIndex(0));
    step(60);
    EXPECT_EQ(scene->gameView->levelDescriptor, op->levelAtIndex(1));
    // One report came from createGame() and the second from the new level.
    EXPECT_EQ(reportsNamed("levelStarted"), 2u);
    EXPECT_EQ(input->ignoreCount, blocks);
}

// Covers a scene that is popped halfway through the change of level, when the step that would
// return the input block may never come.
TEST_F(RunScene, LeavingTheStageBehindTheMaskGivesTheBlockBack) {
    OperationDescriptor* op = joined(R"("e_c":5,"c":3)");
    OperationScene* scene = made(op);
    ASSERT_NE(scene, nullptr);
    director()->pushScene(scene);
    step(2);
    InteractionsManager* input = InteractionsManager::sharedInstance();
    const int blocks = input->ignoreCount;
    // Starts the change and with it the block; the scene is popped before a single frame passes.
    scene->successAlertViewNext(scene->successAlertView);
    EXPECT_EQ(input->ignoreCount, blocks + 1);
    director()->popScene();
    step(2);
    EXPECT_EQ(input->ignoreCount, blocks);
    // Runs past the time the change would have taken, with the scene still held by the fixture: a
    // block returned twice would bring the count below where it began.
    step(60);
    EXPECT_EQ(input->ignoreCount, blocks);
}

// The record's "t_c":1 makes this a score operation, for which createGame() builds no play view.
// The scene has to stand being made and quit without one, and the popup must not open it at all.
TEST_F(RunScene, AScoreOperationGetsNoPlayViewAndIsNotStarted) {
    store(record(R"("t_c":1,"c":3,"r_l_f":5)", "Score run", ""), kNow - kDay, kNow + kDay, 1,
          [](OperationDescriptor& op) {
              op.playing = true;
              op.inProgress = true;
          });
    load();
    OperationDescriptor* op = byReference(1);
    OperationScene* scene = made(op);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->gameView, nullptr);
    // Its quit counts the restart but leaves nothing.
    const size_t depth = director()->sceneStack().size();
    // There is no play view to leave, yet the run is in progress, so the restart is counted while
    // the scene stack keeps its depth.
    scene->quitInternal();
    EXPECT_EQ(op->restarts, 1);
    EXPECT_EQ(director()->sceneStack().size(), depth);

    OperationView* popup = OperationView::create();
    popup->operation = op;
    popup->setTheme(levelTheme(0));
    showAndSettle(popup);
    // The button is pressed on a joined operation in progress, so the type is what stops it; the
    // log names that type.
    popup->buttonAction();
    step(25);
    EXPECT_EQ(director()->sceneStack().size(), depth);
    EXPECT_EQ(director()->runningScene(), this->scene());
    EXPECT_TRUE(logs().contains("type 1"));
}

TEST_F(RunScene, ThePanelWaitsOnlyForTheHomeScenesAdGate) {
    OperationDescriptor* op = joined();
    OperationScene* scene = made(op);
    ASSERT_NE(scene, nullptr);
    const bool answer = scene->successAlertViewShouldDelayIndex(scene->successAlertView);
    // The expected value comes from asking the same gate, not from a constant, so the test holds
    // whichever way the gate answers.
    EXPECT_EQ(answer, MainScreenScene::showGameAd(false, nullptr));
    // Restart is not offered here and does nothing.
    const int restarts = op->restarts;
    scene->successAlertViewRestart(scene->successAlertView);
    EXPECT_EQ(op->restarts, restarts);
}

}  // namespace
