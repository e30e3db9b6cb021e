// The restart request, the masked restart with its input block, the reset bar's slide out, the
// mask's two halves and the quit action.
#include "OutcomeFixture.h"

#include "engine/core/ColorLayer.h"

namespace {

using namespace outcome_test;
using Call = GameViewDelegate::Call;

// 0.15 s of fade in, the rebuild, 0.06 s opaque and 0.15 s of fade out, on the manual clock: the
// fade in ends in the 9th frame, the fade out's sequence starts in the next one and ends 13 frames
// later (0.21 s is 12.6 frames).
constexpr int kMaskedFrames = 9;
// The 9 frames up to the opaque mask plus the 13 of the sequence after it make 22. The 12.6 frames
// round up because an action can end only on a whole frame.
constexpr int kRestartFrames = 22;

// Each test starts on an idle view with par 2 and the floor-and-box level loaded. The tests call
// the view's actions directly and move time on with step().
class Restart : public OutcomeView {
  protected:
    void SetUp() override {
        OutcomeView::SetUp();
        view->par = 2;
        load(floorAndBox());
    }
    // Steps until the running restart has ended; answers the frames it took.
    int finishRestart() {
        int frames = 0;
        // The cap of 100 frames, well above the expected 22, turns a restart that never ends into
        // a failed expectation instead of a hang. With no restart running the answer is 0.
        while (view->resetting && frames < 100) {
            step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(Restart, UnlimitedRestartsStayUnlimitedAndACountedOneIsUsedUp) {
    for (int i = 0; i < 3; ++i) {
        view->resetAction();
        EXPECT_TRUE(view->resetting);
        EXPECT_EQ(finishRestart(), kRestartFrames);
        // The value -1 stands for unlimited, so it must not be counted down. restartCount still
        // rises with each round.
        EXPECT_EQ(view->resetsLeft, -1);
    }
    EXPECT_EQ(delegate.count(Call::DidReset), 3);
    EXPECT_EQ(view->restartCount, 3);

    view->resetsLeft = 1;
    view->resetAction();
    finishRestart();
    EXPECT_EQ(view->resetsLeft, 0);
    EXPECT_EQ(delegate.count(Call::DidReset), 4);
    // None left: dropped without a sign.
    audio->clearCalls();
    // With the count at 0 the request must stop before it takes a block, plays the sound or starts
    // the mask. The 30 frames below exceed a whole restart, so a late one would show in the
    // counts.
    view->resetAction();
    EXPECT_FALSE(view->resetting);
    EXPECT_EQ(blocks(), 0);
    EXPECT_EQ(played("restart.ogg"), 0);
    step(30);
    EXPECT_EQ(delegate.count(Call::DidReset), 4);
    EXPECT_EQ(view->restartCount, 4);
}

TEST_F(Restart, AWonLevelOrMissionModeLeavesTheRestartToTheDelegate) {
    // Both requests below are passed to the delegate, yet each still uses up one restart: 3, then
    // 2, then 1. The view's own restartCount keeps the 2 set by hand, since the view restarts
    // nothing itself.
    view->resetsLeft = 3;
    view->updateAllVictimsAreKilled();
    view->checkIfLevelIsComplete();
    ASSERT_TRUE(view->levelDone);
    view->restartCount = 2;
    view->resetAction();
    EXPECT_EQ(delegate.count(Call::Reset), 1);
    EXPECT_EQ(view->resetsLeft, 2);
    EXPECT_EQ(view->restartCount, 2);
    EXPECT_FALSE(view->resetting);

    // Called directly, doreset() runs without the mask and without reporting DidReset, which the
    // count of 0 at the end relies on. The second request then goes to the delegate with
    // restartReportsToDelegate set.
    view->doreset();
    view->restartReportsToDelegate = true;
    view->resetAction();
    EXPECT_EQ(delegate.count(Call::Reset), 2);
    EXPECT_EQ(view->resetsLeft, 1);
    EXPECT_FALSE(view->resetting);
    EXPECT_EQ(delegate.count(Call::DidReset), 0);
}

TEST_F(Restart, InputIsBlockedForTheWholeRestartAndLongerWhileAnotherHolderKeepsIt) {
    view->resetAction();
    EXPECT_EQ(blocks(), 1);
    // After 21 of the 22 frames the block must still be held. It goes in the same frame in which
    // resetting turns false.
    step(kRestartFrames - 1);
    EXPECT_EQ(blocks(), 1);
    EXPECT_TRUE(view->resetting);
    step();
    EXPECT_EQ(blocks(), 0);
    EXPECT_FALSE(view->resetting);

    // A popup's block taken during the restart outlasts it.
    view->resetAction();
    step(5);
    // The blocks are counted, so this one raises the restart's 1 to 2. The end of the restart may
    // lower the count by its own share only, and the test must return the other one because the
    // manager is shared.
    InteractionsManager::sharedInstance()->beginIgnoringInteractionEvents();
    EXPECT_EQ(blocks(), 2);
    finishRestart();
    EXPECT_EQ(blocks(), 1);
    InteractionsManager::sharedInstance()->endIgnoringInteractionEvents();
    EXPECT_EQ(blocks(), 0);
}

TEST_F(Restart, TheWorldIsRebuiltBehindTheOpaqueMaskInTheNewThemeTheMaskInTheOldOnesColour) {
    std::unique_ptr<Theme> red = markedTheme();
    red->backgroundColor = Utils::ColorManagerColor{1, 0, 0, 1};
    // Kept only to compare addresses. After the rebuild the old body may be gone, so it must not
    // be dereferenced.
    CuttableComposedShape* before = body(1);
    view->resetAnimated(red.get());
    EXPECT_TRUE(view->maskLayer->isVisible());
    EXPECT_EQ(view->maskLayer->color(), eng::Color3B(0, 0, 0)) << "the old theme's background";
    // Eight frames in, the mask still lets the level show through, so the old body has to be in
    // place. The ninth frame brings full opacity and the rebuild together.
    step(kMaskedFrames - 1);
    EXPECT_EQ(body(1), before);
    EXPECT_LT(view->maskLayer->opacity(), 255);
    step();
    EXPECT_EQ(view->maskLayer->opacity(), 255);
    EXPECT_NE(body(1), before) << "rebuilt";
    EXPECT_EQ(view->theme, red.get());
    EXPECT_EQ(delegate.count(Call::DidReset), 1);
    // The view already has the red theme here, but the mask keeps its black until it is gone, so
    // its colour does not jump in mid-fade.
    EXPECT_EQ(view->maskLayer->color(), eng::Color3B(0, 0, 0));
    finishRestart();
    EXPECT_FALSE(view->maskLayer->isVisible());
    EXPECT_EQ(view->backgroundLayer->color(), eng::Color3B(255, 0, 0));
    // The view holds a plain pointer to the red theme, which is destroyed when this test body
    // ends. The fixture's theme has to be put back before that.
    view->setCurrentTheme(theme.get());
}

TEST_F(Restart, ARestartWithTheBarUpAlsoPlaysThePopupCloseSoundAndTheBarIsGoneOnceTheMaskIsOpaque) {
    view->resetAction();
    finishRestart();
    EXPECT_EQ(played("restart.ogg"), 1);
    EXPECT_EQ(played("Poum-2.ogg"), 0);

    // The first restart, with no bar up, is the baseline: one restart sound and no close sound.
    // The counts below add to it.
    view->showResetBar();
    step(4);  // still sliding in: the hide cuts it short
    view->resetAction();
    // The hide first puts the bar at its full shown position, in the same call, and slides it out
    // from there rather than from where the slide in had got to.
    EXPECT_EQ(view->resetBar->position(), view->resetBarShownPosition);
    EXPECT_EQ(played("restart.ogg"), 2);
    EXPECT_EQ(played("Poum-2.ogg"), 1);
    EXPECT_TRUE(view->resetBarShown) << "until it has slid out";
    step(kMaskedFrames);
    EXPECT_EQ(view->maskLayer->opacity(), 255);
    EXPECT_FALSE(view->resetBar->isVisible());
    EXPECT_FALSE(view->resetBarShown);
    EXPECT_EQ(view->resetBar->position(), view->resetBarHiddenPosition);
}

TEST_F(Restart, EachMaskStepRunsOnlyAtTheEndOfItsFade) {
    int shown = 0, hidden = 0;
    uint8_t opacityAtShown = 0;
    bool visibleAtHidden = true;
    view->showMask([&] {
        ++shown;
        // Read inside the callback, because the rule concerns the state at the moment it runs and
        // not after the frame.
        opacityAtShown = view->maskLayer->opacity();
    });
    step(kMaskedFrames - 1);
    EXPECT_EQ(shown, 0);
    step();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(opacityAtShown, 255);
    view->hideMask([&] {
        ++hidden;
        visibleAtHidden = view->maskLayer->isVisible();
    });
    // This is 22 - 9 - 1 = 12 frames, one short of the fade out's 13. The callback must not have
    // run yet.
    step(kRestartFrames - kMaskedFrames - 1);
    EXPECT_EQ(hidden, 0);
    step();
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(visibleAtHidden);
    EXPECT_EQ(view->maskLayer->opacity(), 0);
}

TEST_F(Restart, QuitOpensItsAdBeforeTheDelegateHearsAndDoesNothingWithoutADelegate) {
    view->ButtonActionQuit();
    ASSERT_EQ(delegate.count(Call::Quit), 1);
    const int ad = lineOf("QuarixSdk::openAd,name=extra_win");
    // A missing log line must fail here, since a negative position would otherwise satisfy the
    // order check that follows.
    ASSERT_GE(ad, 0);
    EXPECT_LT(ad, lineOf("delegate gameViewQuit"));
    logs().clear();
    view->delegate = nullptr;
    view->ButtonActionQuit();
    EXPECT_EQ(logs().count("openAd"), 0u);
    view->delegate = &delegate;
}

TEST_F(Restart, TheBarsButtonAndTheRestartButtonOpenTheirAdsBeforeTheRestart) {
    struct Case {
        void (GameView::*action)();
        const char* ad;
    } cases[] = {{&GameView::openad1, "level_fail"}, {&GameView::openad2, "restart_game"}};
    for (const Case& c : cases) {
        // Emptied for each case so that the order is judged on the lines of this press alone.
        logs().clear();
        (view.get()->*c.action)();
        EXPECT_TRUE(view->resetting) << c.ad;
        // The DidReset line is written only behind the opaque mask, so the restart has to run on
        // before the order can be read. It also leaves the view idle for the next case.
        finishRestart();
        const int ad = lineOf(std::string("QuarixSdk::openAd,name=") + c.ad);
        ASSERT_GE(ad, 0) << c.ad;
        EXPECT_LT(ad, lineOf("delegate gameViewDidReset")) << c.ad;
    }
}

TEST_F(Restart, AViewTakenOffTheStageMidRestartGivesItsBlockBackAndFinishesWithoutTouchingTheCounter) {
    InteractionsManager::sharedInstance()->beginIgnoringInteractionEvents();  // another holder
    view->resetAction();
    step(12);  // 0.2 s: behind the mask, rebuilt, fading out
    EXPECT_EQ(blocks(), 2);
    // Off the stage as under a covering scene: its actions wait.
    view->removeFromParentAndCleanup(false);
    // Leaving the stage returns the view's own block at once, from 2 to 1, although the restart is
    // still unfinished.
    EXPECT_EQ(blocks(), 1);
    // Ten frames of the restart are left, so 30 would end it if its actions still ran off the
    // stage. Removal without cleanup keeps them, and resetting stays true.
    step(30);
    EXPECT_TRUE(view->resetting);
    // Back on the stage, the pending steps run without lowering the counter again.
    scene()->addChild(view.get());
    finishRestart();
    EXPECT_FALSE(view->resetting);
    EXPECT_EQ(blocks(), 1);
    InteractionsManager::sharedInstance()->endIgnoringInteractionEvents();
}

TEST_F(Restart, AViewDestroyedMidRestartGivesItsBlockBack) {
    // A second view, not the fixture's, so that the test can let go of it in mid-restart.
    ForwardRefPtr<GameView> other = GameView::create();
    ASSERT_TRUE(other);
    scene()->addChild(other.get());
    other->setCurrentTheme(theme.get());
    other->layout();
    other->par = 1;
    rapidjson::Document doc;
    doc.Parse(floorAndBox().c_str());
    other->loadLevel(doc);
    other->resetAction();
    step(12);
    EXPECT_EQ(blocks(), 1);
    // The scene's reference goes here and the test's own with the reset() below. The count must
    // then be exactly 0, so the block is returned once and not twice.
    other->removeFromParent();
    other.reset();
    EXPECT_EQ(blocks(), 0);
    // Runs past the 10 frames the restart had left, to show that no pending step of the destroyed
    // view touches the counter.
    step(20);
    EXPECT_EQ(blocks(), 0);
}

}  // namespace
