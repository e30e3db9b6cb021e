// The frame-counted view base: the life row and counter, the button frames, the score label, the
// masked restart on the frame clock with its input block, the once-a-run game over and the
// second-chance branch.
#include "engine/core/ColorLayer.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "minigames/nophysics/NoPhysicsGameView.h"
#include "minigames/nophysics/NoPhysicsGameViewDelegate.h"
#include "play/elements/ColourBytes.h"
#include "tests/minigames/arcade/ArcadeFixture.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"

namespace {

using arcade_test::Arcade;
using Owner = arcade_test::RecordingOwner;

// A game with a life row and a score that counts its runs; it may make a second chance relevant.
class CountingView : public NoPhysicsGameView {
  public:
    static CountingView* create() { return eng::createAutoreleased<CountingView>(); }
    bool createLifeCount() override { return true; }
    bool createScore() override { return true; }
    // Decides whether a game over asks the owner about a second chance at all; with the default
    // false the owner is not asked.
    bool secondChanceIsRelevant() override { return relevant; }
    // Counts the started runs, so a test can see the very frame in which a masked restart swaps
    // the run.
    void prepareNewGame() override { ++runs; }
    // Counts the drawings of the theme's textures, which a new run repeats only after a change of
    // theme.
    void createThemeTextures() override { ++themeDrawings; }
    bool relevant = false;
    int runs = 0;
    int themeDrawings = 0;
};

// Exercises the base view through a small game that only counts its runs and theme drawings. Each
// test starts with the view in the scene, its owner recording the calls, the first theme set and
// one run already started, so run and drawing counts are compared with earlier readings. Time
// passes only through stepped frames, which lets the tests measure the restart and the pauses by
// frameCounter. Input blocks are counted before and after, since each one taken has to be given
// back.
class Base : public Arcade {
  protected:
    void SetUp() override {
        Arcade::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        view = CountingView::create();
        ASSERT_NE(view, nullptr);
        view->delegate = &owner;
        scene()->addChild(view);
        view->setTheme(levelTheme(0));
        view->newGame();
    }
    CountingView* view = nullptr;
    Owner owner;
};

TEST_F(Base, TwelveLivesMakeACentredRowThirteenACounter) {
    // Twelve is the last count shown as icons. The counter label exists already but stays hidden.
    view->resetLives(12);
    ASSERT_EQ(view->lives.size(), 12u);
    EXPECT_FALSE(view->showLifeCount());
    EXPECT_TRUE(view->lifeIconsNode->isVisible());
    ASSERT_NE(view->lifeCountLabel, nullptr);
    EXPECT_FALSE(view->lifeCountLabel->isVisible());
    const float w = view->lifeIconSize.width, g = view->lifeSpacing, W = 1080.0f;
    ASSERT_GT(w, 0.0f);
    EXPECT_NEAR(g, 0.25f * w, 1e-4f);
    // The row is centred: as much room left of the first icon as right of the last.
    const float left = view->lives.front()->positionX() - w / 2, right = view->lives.back()->positionX() + w / 2;
    EXPECT_NEAR(left, W - right, 1e-3f);
    EXPECT_NEAR(view->lives[1]->positionX() - view->lives[0]->positionX(), w + g, 1e-3f);
    for (eng::Sprite* life : view->lives) EXPECT_FLOAT_EQ(life->positionY(), view->lifeRowY);

    // The thirteenth life switches the display within this call, without a new run or a frame.
    view->addOneLife();
    EXPECT_TRUE(view->showLifeCount());
    EXPECT_FALSE(view->lifeIconsNode->isVisible());
    EXPECT_TRUE(view->lifeCountLabel->isVisible());
    EXPECT_EQ(view->lifeCountLabel->string(), "x13");
    ASSERT_NE(view->singleLifeIcon, nullptr);
    EXPECT_TRUE(view->singleLifeIcon->isVisible());
    // Icon and count side by side, centred together.
    const float x0 = view->singleLifeIcon->positionX();
    EXPECT_NEAR(view->lifeCountLabel->positionX(), x0 + w + g, 1e-3f);
    // With w = 40, g = 10 and a count 50 wide, the pair takes 100: the icon's x is (1080 - 100) /
    // 2 = 490 and the label's is 540.
    EXPECT_NEAR(x0, (W - view->lifeCountLabel->contentSize().width - w - g) / 2, 1e-3f);
}

TEST_F(Base, RemovingALifeFromAnEmptyRowDoesNothing) {
    view->resetLives(1);
    view->removeOneLife();
    EXPECT_TRUE(view->lives.empty());
    view->removeOneLife();
    EXPECT_TRUE(view->lives.empty());
    // The icon has to leave the node as well as the vector, or it would stay on the screen.
    EXPECT_EQ(view->lifeIconsNode->childrenCount(), 0u);
}

TEST_F(Base, TheButtonsSitInTheTopCornersAtTheTopOfTheHud) {
    const float k = 35.0f * 3.375f;
    ASSERT_NEAR(k, 118.125f, 1e-4f);
    const float top = view->topPadding;
    const eng::Rect quit = view->quitButton->getFrame(), reset = view->resetButton->getFrame();
    EXPECT_FLOAT_EQ(quit.origin.x, 0.0f);
    // A frame's y is its top edge counted from the bottom of the screen, so the top padding is
    // taken from 1920. The right button starts at 1080 - 118.125 = 961.875.
    EXPECT_FLOAT_EQ(quit.origin.y, 1920.0f - top);
    EXPECT_FLOAT_EQ(quit.size.width, k);
    EXPECT_FLOAT_EQ(quit.size.height, k);
    EXPECT_FLOAT_EQ(reset.origin.x, 1080.0f - k);
    EXPECT_FLOAT_EQ(reset.origin.y, 1920.0f - top);
    EXPECT_FLOAT_EQ(reset.size.width, k);
    EXPECT_EQ(view->quitButton->localZOrder(), 1000);
    EXPECT_EQ(view->resetButton->localZOrder(), 1000);
    EXPECT_EQ(view->quitButton->parent(), view->hudNode);
}

TEST_F(Base, TheScoreReadsAQuestionMarkUntilTheFirstUpdate) {
    ASSERT_NE(view->scoreLabel, nullptr);
    // SetUp has already started a run, so newGame() does not fill the label. Setting the score
    // alone does not either; updateScore() has to follow.
    EXPECT_EQ(view->scoreLabel->string(), "?");
    view->score = 27;
    view->updateScore();
    EXPECT_EQ(view->scoreLabel->string(), "27");
}

TEST_F(Base, TheCurrentThemeAgainChangesNothing) {
    const int drawings = view->themeDrawings;
    view->setTheme(levelTheme(0));
    // setTheme only marks a change. The next newGame() draws the textures and clears the mark, so
    // the same theme costs no drawing.
    EXPECT_FALSE(view->themeChanged);
    view->newGame();
    EXPECT_EQ(view->themeDrawings, drawings);
    view->setTheme(levelTheme(1));
    EXPECT_TRUE(view->themeChanged);
    view->newGame();
    EXPECT_EQ(view->themeDrawings, drawings + 1);
    EXPECT_FALSE(view->themeChanged);
}

TEST_F(Base, AnAnimatedRestartRunsBehindTheMaskWithTheInputBlocked) {
    step();
    const int before = blocks();
    const int runs = view->runs;
    Theme* next = levelTheme(1);
    // A value other than zero, so that the reset to 0 by the new run can be seen.
    view->coins = 9;
    view->resetAnimated(next);
    EXPECT_EQ(blocks(), before + 1);
    EXPECT_TRUE(view->resetting);
    EXPECT_EQ(started("restart.ogg"), 1u);
    EXPECT_TRUE(view->maskLayer->isVisible());
    EXPECT_EQ(view->maskLayer->opacity(), 0);
    // The mask takes the colour of the theme shown now.
    EXPECT_EQ(view->maskLayer->color(), tintOf(levelTheme(0)->backgroundColor));

    // While it fades in (0.15 s) the run is the old one and the buttons refuse taps.
    step(4);
    EXPECT_GT(view->maskLayer->opacity(), 0);
    EXPECT_LT(view->maskLayer->opacity(), 255);
    tap(view->resetButton);
    EXPECT_EQ(started("restart.ogg"), 1u);
    EXPECT_EQ(view->runs, runs);
    EXPECT_EQ(view->theme, levelTheme(0));

    // Opaque after 0.15 s (9 frames, give or take the frame the action starts in): the new theme
    // and a new run behind it.
    int frames = 5;
    while (view->runs == runs && frames < 30) {
        step();
        ++frames;
    }
    EXPECT_GE(frames, 9);
    EXPECT_LE(frames, 11);
    EXPECT_EQ(view->maskLayer->opacity(), 255);
    EXPECT_EQ(view->theme, next);
    EXPECT_EQ(view->runs, runs + 1);
    EXPECT_EQ(view->coins, 0);
    // The new run starts in the middle of the restart: the flag and the block stay until the mask
    // has faded out again.
    EXPECT_TRUE(view->resetting);
    EXPECT_EQ(blocks(), before + 1);

    // 0.06 s opaque, 0.15 s out (about 13 frames), then the block goes.
    frames = 0;
    while (view->resetting && frames < 40) {
        step();
        ++frames;
    }
    // 0.21 s are 12.6 frames at 60 a second, so the range allows for rounding and for the frames
    // in which the actions start.
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 15);
    EXPECT_FALSE(view->maskLayer->isVisible());
    EXPECT_EQ(blocks(), before);
}

TEST_F(Base, AViewLeavingMidRestartGivesItsBlockBack) {
    step();
    const int before = blocks();
    // Leaving the parent could drop the last reference. The extra one keeps the view alive for the
    // checks and is given back at the end.
    view->retain();
    view->resetAnimated();
    step(3);
    EXPECT_EQ(blocks(), before + 1);
    view->removeFromParent();
    EXPECT_EQ(blocks(), before);
    // Forty frames outlast the whole restart of about 22, so a step of it that still ran and
    // released the block a second time would show in the count.
    step(40);
    EXPECT_EQ(blocks(), before);
    view->release();
}

TEST_F(Base, TheUpdatesKeepRunningDuringARestartAndAfterAGameOver) {
    step();
    const float frames = view->frameCounter;
    view->resetAnimated();
    step(5);
    EXPECT_FLOAT_EQ(view->frameCounter, frames + 5);
    wait(0.5f);
    view->gameOver();
    step(3);
    // Five frames, then 0.5 s as 30 frames, then three more. The sum also shows that the new run
    // inside the restart does not set frameCounter back to zero.
    EXPECT_FLOAT_EQ(view->frameCounter, frames + 5 + 30 + 3);
}

TEST_F(Base, AGameOverIsReportedOnceARun) {
    view->gameOver();
    // The second call in the same run is swallowed by gameOverFlag, which newGame() clears.
    view->gameOver();
    EXPECT_EQ(owner.gameOvers, 1);
    EXPECT_TRUE(view->gameOverFlag);
    EXPECT_EQ(owner.asked, 0);
    view->newGame();
    EXPECT_FALSE(view->gameOverFlag);
    view->gameOver();
    EXPECT_EQ(owner.gameOvers, 2);
}

TEST_F(Base, AnAppliedSecondChanceIgnoresTheRunsLaterGameOvers) {
    view->relevant = true;
    owner.offer = true;
    step();
    view->gameOver();
    EXPECT_EQ(owner.asked, 1);
    // While the offer is open the game over is held back and the updates stand still, so
    // frameCounter keeps its value over the next five frames.
    EXPECT_EQ(owner.gameOvers, 0);
    const float frames = view->frameCounter;
    step(5);
    EXPECT_FLOAT_EQ(view->frameCounter, frames);
    view->applySecondChance();
    step(2);
    EXPECT_FLOAT_EQ(view->frameCounter, frames + 2);
    // The run has used its second chance: this game over is neither reported nor offered again.
    // Only newGame() makes game overs count once more.
    view->gameOver();
    EXPECT_EQ(owner.gameOvers, 0);
    EXPECT_EQ(owner.asked, 1);
    view->newGame();
    owner.offer = false;
    view->gameOver();
    EXPECT_EQ(owner.gameOvers, 1);
}

TEST_F(Base, ACancelledSecondChanceReportsTheGameOver) {
    view->relevant = true;
    owner.offer = true;
    step();
    view->gameOver();
    const float frames = view->frameCounter;
    step(3);
    EXPECT_FLOAT_EQ(view->frameCounter, frames);
    // The owner answers no this time.
    owner.offer = false;
    // The offer is withdrawn before this call, so the cancel must end in a reported game over and
    // not in another question. The updates then run again, as the three counted frames show.
    view->cancelSecondChance();
    EXPECT_EQ(owner.gameOvers, 1);
    EXPECT_TRUE(view->gameOverFlag);
    step(3);
    EXPECT_FLOAT_EQ(view->frameCounter, frames + 3);
}

TEST_F(Base, TheQuitButtonTellsTheOwner) {
    step(2);
    tap(view->quitButton);
    EXPECT_EQ(owner.quits, 1);
}

TEST_F(Base, ARandomPercentIsAThousandthStep) {
    eng::SharedRandom::seed(5);
    for (int i = 0; i < 200; ++i) {
        const float p = NoPhysicsGameView::randomPercent();
        ASSERT_GE(p, 0.0f);
        ASSERT_LE(p, 1.0f);
        // Each value times 1000 must be a whole number, as 0.437 gives 437. The tolerance covers
        // float rounding, and both 0 and 1 are allowed.
        EXPECT_NEAR(p * 1000.0f, std::round(p * 1000.0f), 1e-2f);
    }
}

}  // namespace
