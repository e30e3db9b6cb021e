// The end of a level: the win (once), the hostage-level wait, the reset bar's rules and its slide,
// and the star rating.
#include "OutcomeFixture.h"

#include "engine/core/ColorLayer.h"
#include "ui/buttons/IconSpriteMaskedButtonWithBackground.h"

namespace {

using namespace outcome_test;
using Call = GameViewDelegate::Call;

class Outcome : public OutcomeView {};

TEST_F(Outcome, StarsFallWithTheStrokesAndNeverRisePastTheAllowance) {
    struct Case {
        int par, allowance, strokes, stars;
    } cases[] = {
        // clang-format off
        // Par 4, allowance 3: par or fewer 3, then 2, 1, none; beyond the allowance none too.
        {4, 3, 0, 3}, {4, 3, 4, 3}, {4, 3, 5, 2}, {4, 3, 6, 1}, {4, 3, 7, 0}, {4, 3, 8, 0},
        // Allowance 6: half of it gives 2.
        {4, 6, 5, 2}, {4, 6, 7, 2}, {4, 6, 8, 1}, {4, 6, 9, 1}, {4, 6, 10, 0}, {4, 6, 11, 0},
        // Allowance 4 or 5: excess 1 and 2 give 2.
        {2, 4, 3, 2}, {2, 4, 4, 2}, {2, 4, 5, 1}, {2, 4, 6, 0}, {2, 5, 4, 2}, {2, 5, 6, 1}, {2, 5, 7, 0},
        // clang-format on
    };
    for (const Case& c : cases) {
        view->par = c.par;
        view->allowance = c.allowance;
        view->strokesUsed = c.strokes;
        EXPECT_EQ(view->starCount(), c.stars)
            << "par " << c.par << ", allowance " << c.allowance << ", strokes " << c.strokes;
    }
}

TEST_F(Outcome, ALevelWithoutEnemiesIsWonAtTheNextCompletionStepAndTheDelegateHearsItOnce) {
    view->par = 3;
    load(floorAndBox());
    EXPECT_FALSE(view->allVictimsKilled);
    view->updateAllVictimsAreKilled();
    EXPECT_TRUE(view->allVictimsKilled);
    EXPECT_EQ(delegate.count(Call::LevelComplete), 0);
    view->restartCount = 3;
    view->checkIfLevelIsComplete();
    EXPECT_TRUE(view->levelDone);
    EXPECT_EQ(view->restartCount, 0);
    // Every later step, the removal queue's among them, finds the level done.
    view->checkIfLevelIsComplete();
    step(5);
    EXPECT_EQ(delegate.count(Call::LevelComplete), 1);
}

TEST_F(Outcome, NoWinWhileARestartRunsAndASkippedLevelIsCompleteAtOnce) {
    load(floorAndBox());
    view->updateAllVictimsAreKilled();
    view->resetting = true;
    view->checkIfLevelIsComplete();
    EXPECT_FALSE(view->levelDone);
    view->resetting = false;
    view->allVictimsKilled = false;
    view->skipCompleted = true;
    EXPECT_TRUE(view->levelComplete());
}

// A hostage level whose enemies are all dead: the wait before the win.
class HostageWait : public Outcome {
  protected:
    void SetUp() override {
        Outcome::SetUp();
        view->par = 3;
        load(floorAndBox());
        view->hostageLevel = true;
        view->updateAllVictimsAreKilled();
    }
};

TEST_F(HostageWait, TheFirstNineteenTestsFailWhoeverMakesThem) {
    EXPECT_EQ(view->endCountdown, 240);
    CuttableComposedShape* box = body(1);
    ASSERT_TRUE(box);
    box->isStopped = true;  // nothing to wait for but the checks
    for (int i = 1; i <= 19; ++i) EXPECT_FALSE(view->levelComplete()) << "test " << i;
    EXPECT_TRUE(view->levelComplete());
    EXPECT_EQ(view->endWaitChecks, 0);
}

TEST_F(HostageWait, ThenEveryWatchedBodyMustRestUntilTheCountdownHasRunOut) {
    view->endWaitChecks = 1;
    CuttableComposedShape* box = body(1);
    ASSERT_TRUE(box);
    box->isStopped = false;
    EXPECT_FALSE(view->levelComplete());
    view->endCountdown = 1;
    EXPECT_FALSE(view->levelComplete());
    view->endCountdown = 0;
    EXPECT_TRUE(view->levelComplete());
    view->endCountdown = 5;
    box->isStopped = true;
    EXPECT_TRUE(view->levelComplete());
}

TEST_F(HostageWait, NeverWhileAStarIsInFlight) {
    view->endWaitChecks = 1;
    view->endCountdown = -1;
    view->projectiles.pushBack(Shapes::Polygon::create());
    EXPECT_FALSE(view->levelComplete());
    view->projectiles.clear();
    EXPECT_TRUE(view->levelComplete());
}

TEST_F(HostageWait, TheFrameLoopTriesOnceEveryWatchedBodyRestsAndAtTheLatestWhenTheCountdownDropsBelowZero) {
    // The box falls onto the floor and comes to rest; the frame loop wins the level then, unless
    // the countdown runs out first.
    int frames = 0;
    while (!view->levelDone && frames < 400) {
        step();
        ++frames;
    }
    ASSERT_TRUE(view->levelDone);
    EXPECT_EQ(delegate.count(Call::LevelComplete), 1);
    EXPECT_TRUE(body(1)->isStopped);
    EXPECT_GE(view->endCountdown, 0) << "won at rest, before the countdown ran out";

    // A body that never rests: the win comes in the frame in which the countdown drops below 0.
    delegate.calls.clear();
    view->doreset();
    view->hostageLevel = true;
    view->updateAllVictimsAreKilled();
    CuttableComposedShape* box = body(1);
    ASSERT_TRUE(box);
    box->isWatchedForRest = true;
    frames = 0;
    int firstTry = 0;
    while (!view->levelDone && frames < 400) {
        box->body->SetLinearVelocity(b2Vec2(0.0f, 0.2f));  // kept moving, never slow
        box->body->SetGravityScale(0.0f);
        step();
        ++frames;
        if (!firstTry && view->endWaitChecks < 20) firstTry = frames;
    }
    // The frame loop's first try comes in the frame in which the countdown drops below 0; its
    // first 19 tries are refused, the 20th wins.
    EXPECT_EQ(firstTry, 241);
    EXPECT_EQ(frames, 260);
    EXPECT_EQ(view->endCountdown, -20);
    EXPECT_EQ(delegate.count(Call::LevelComplete), 1);
}

TEST_F(Outcome, NoBarWhileStrokesAreLeft) {
    view->par = 2;
    load(floorOnly());
    EXPECT_EQ(view->livesLeft(), 5);
    step(300);
    EXPECT_FALSE(view->resetBarShown);
    EXPECT_EQ(view->idleCountdown, 240);
    EXPECT_EQ(delegate.count(Call::NeedsReset), 0);
}

TEST_F(Outcome, WithNoStrokeLeftTheBarComesOnceEveryWatchedBodyHasRested) {
    view->par = 1;
    load(floorAndBox());
    // The strokes used up, as the blade takes them.
    for (int i = 0; i < 4; ++i) {
        ++view->strokesUsed;
        view->removeOneLife();
    }
    CuttableComposedShape* box = body(1);
    int frames = 0;
    while (!view->resetBarShown && frames < 400) {
        step();
        ++frames;
        if (!view->resetBarShown) EXPECT_FALSE(box->isStopped) << "frame " << frames;
    }
    EXPECT_TRUE(view->resetBarShown);
    EXPECT_TRUE(box->isStopped);
    EXPECT_LT(frames, 240);
    EXPECT_EQ(delegate.count(Call::NeedsReset), 1);
    EXPECT_EQ(played("quobrint-gameover-1.ogg"), 1);
    step(30);
    EXPECT_EQ(delegate.count(Call::NeedsReset), 1);
}

TEST_F(Outcome, AtTheLatestTheBarComesAtThe240thTestAfterTheLastRefill) {
    view->par = 1;
    load(floorAndBox());
    CuttableComposedShape* box = body(1);
    ASSERT_TRUE(box);
    box->isStopped = false;
    EXPECT_FALSE(view->shouldShowResetBar());  // icons left: refilled
    view->lives.clear();
    for (int test = 1; test < 240; ++test) ASSERT_FALSE(view->shouldShowResetBar()) << "test " << test;
    EXPECT_TRUE(view->shouldShowResetBar());
    // A star in flight refills the countdown as an icon does.
    view->projectiles.pushBack(Shapes::Polygon::create());
    EXPECT_FALSE(view->shouldShowResetBar());
    EXPECT_EQ(view->idleCountdown, 240);
}

TEST_F(Outcome, TheWorldBuildShowsTheBarOnlyForALevelOfFixedBodiesWithoutAStrokeLimit) {
    view->par = 0;
    load(floorOnly());
    EXPECT_TRUE(view->resetBarShown) << "nothing to wait for, nothing to play";
    EXPECT_EQ(delegate.count(Call::NeedsReset), 1);

    delegate.calls.clear();
    view->resetBarShown = false;
    load(floorAndBox());
    EXPECT_FALSE(view->resetBarShown) << "a movable body: the countdown starts full";
    // A level whose countdown had run out does not show the bar at its restart's world build.
    view->idleCountdown = 0;
    view->doreset();
    EXPECT_FALSE(view->resetBarShown);
    EXPECT_EQ(view->idleCountdown, 239);
    EXPECT_EQ(delegate.count(Call::NeedsReset), 0);
}

TEST_F(Outcome, ABarUpDoesNotStopPlayAndALaterWinStillCounts) {
    view->par = 0;
    load(floorOnly());
    ASSERT_TRUE(view->resetBarShown);
    view->updateAllVictimsAreKilled();
    view->checkIfLevelIsComplete();
    EXPECT_EQ(delegate.count(Call::LevelComplete), 1);
}

TEST_F(Outcome, TheBarSlidesInFromItsHiddenPositionIn015Seconds) {
    view->par = 0;
    load(floorAndBox());
    ASSERT_FALSE(view->resetBarShown);
    view->showResetBar();
    EXPECT_TRUE(view->resetBar->isVisible());
    EXPECT_EQ(view->resetBar->position(), view->resetBarHiddenPosition);
    step(4);
    const eng::Vec2 midway = view->resetBar->position();
    EXPECT_GT(midway.y, view->resetBarHiddenPosition.y);
    EXPECT_LT(midway.y, view->resetBarShownPosition.y);
    step(5);
    EXPECT_EQ(view->resetBar->position(), view->resetBarShownPosition);
    dumpFrame("reset_bar_restart");
    // Shown once: a second call changes nothing.
    view->showResetBar();
    EXPECT_EQ(delegate.count(Call::NeedsReset), 1);
    EXPECT_EQ(view->resetBar->position(), view->resetBarShownPosition);
}

TEST_F(Outcome, WithoutARestartLeftTheBarsButtonBecomesTheThinCrossAndQuits) {
    view->resetsLeft = 0;
    view->par = 0;
    load(floorOnly());
    ASSERT_TRUE(view->resetBarShown);
    EXPECT_EQ(view->resetBarButton->iconType, IconSprite::IconViewTypeThinCross);
    EXPECT_FLOAT_EQ(view->resetBarButton->iconScale, 0.5f);
    step(10);
    dumpFrame("reset_bar_quit");
    view->resetBarButton->clickCallback(nullptr);
    EXPECT_EQ(delegate.count(Call::Quit), 1);
    EXPECT_EQ(delegate.count(Call::Reset), 0);
    EXPECT_FALSE(view->resetting);

    // The scene's next level gives restarts again: the bar's button restarts again.
    view->resetsLeft = 2;
    view->resetBarShown = false;
    load(floorOnly());
    ASSERT_TRUE(view->resetBarShown);
    EXPECT_EQ(view->resetBarButton->iconType, IconSprite::IconViewTypeRefreshMedium);
    EXPECT_FLOAT_EQ(view->resetBarButton->iconScale, 0.6f);
    view->resetBarButton->clickCallback(nullptr);
    EXPECT_TRUE(view->resetting);
    EXPECT_EQ(view->resetsLeft, 1);
    EXPECT_EQ(delegate.count(Call::Quit), 1);
}

}  // namespace
