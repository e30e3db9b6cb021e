// The flappy game's rules, one frame at a time from fields the test sets: the field's size, the
// tilt, pipes and coins leaving and refilling, scoring, pickups, hits, the shake and the game
// over, the pictures' blink and the ground tiles.
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "minigames/flappy/FlappyCoin.h"
#include "minigames/flappy/FlappyGameView.h"
#include "minigames/flappy/FlappyPipe.h"
#include "minigames/flappy/FlappyShakeAnimation.h"
#include "minigames/nophysics/NoPhysicsGameViewDelegate.h"
#include "tests/minigames/arcade/ArcadeFixture.h"

#include <set>

namespace {

using arcade_test::Arcade;
using Owner = arcade_test::RecordingOwner;
constexpr float kPi = static_cast<float>(M_PI);
// Both screens below are 1080 wide, so the shared helper and the tests can use this one constant;
// a fixture of another width could not.
constexpr float W = 1080.0f;

// The size is a template argument because TEST_F builds its fixture without arguments, while
// Arcade takes the screen's size in its constructor. Each alias below is one screen.
template <int Width, int Height>
class FlappyAt : public Arcade {
  protected:
    FlappyAt() : Arcade(Width, Height) {}
    void SetUp() override {
        Arcade::SetUp();
        // A failed ASSERT in the base's SetUp returns only from the function it stands in, so the
        // result is looked up here before a view is built on it.
        if (IsSkipped() || HasFatalFailure()) return;
        view = FlappyGameView::create();
        ASSERT_NE(view, nullptr);
        view->delegate = &owner;
        scene()->addChild(view);
        view->setTheme(levelTheme(0));
        view->newGame();
    }
    // The bullet in flight at (x, y) with vertical speed vy, with no pipe or coin near it.
    void fly(float x, float y, float vy) {
        // Ending the wait here, not with a tap, keeps the given vy; a tap would set it to 6.2. The
        // next frame still applies gravity and moves the bullet before a test can look at it.
        view->waiting = false;
        view->bulletX = x;
        view->bulletY = y;
        view->vy = vy;
    }
    // Empties the field through the view's own removal list: the loops only mark, so neither list
    // changes while it is walked. The distance of the next pair counts from the bullet's place at
    // the time of the call, so a later fly() to another x changes how far ahead that pair is.
    void clearField() {
        for (FlappyPipe* pipe : view->pipes) view->toRemove.push_back(pipe);
        for (FlappyCoin* coin : view->coinsList) view->toRemove.push_back(coin);
        view->clearToRemove();
        // The refill puts the next pairs far ahead.
        view->nextPipeX = view->bulletX + 5 * W;
    }
    FlappyGameView* view = nullptr;
    Owner owner;
};

using Flappy = FlappyAt<1080, 1920>;
using ShortFlappy = FlappyAt<1080, 1300>;

// In numbers: the unit is 5.4, the field 1360.8 high and the gap 378. The gap's bottom ranges from
// 192.24 to 790.56 above the field's bottom, which leaves the same 192.24 margin above the highest
// gap. The bullet starts at half the field's height, 680.4.
TEST_F(Flappy, ATallScreenTakesTheWholeWidth) {
    EXPECT_FLOAT_EQ(view->playWidth, W);
    EXPECT_FLOAT_EQ(view->unit, W / 200);
    EXPECT_FLOAT_EQ(view->fieldHeight, W * 1.26f);
    const float P = 1920.0f - view->topPadding - view->bottomPadding;
    EXPECT_NEAR(view->fieldBottom, view->bottomPadding + (P - W * 1.26f) / 2, 1e-3f);
    EXPECT_NEAR(view->gapSize, 0.35f * W, 1e-3f);
    EXPECT_NEAR(view->lowestGapBottom, view->fieldBottom + 0.178f * W, 1e-3f);
    EXPECT_NEAR(view->highestGapBottom, view->fieldBottom + 1.26f * W - 0.178f * W - 0.35f * W, 1e-3f);
    EXPECT_NEAR(view->bulletY, view->fieldBottom + 0.63f * W, 1e-3f);
    EXPECT_FALSE(view->createLifeCount());
    EXPECT_EQ(view->scoreLabel->string(), "0");
}

// Here the height decides: even without any padding, 0.8 * 1300 / 1.26 is about 825, less than the
// 1080 of the screen. The pipe's width follows that narrower field, but its height follows the
// full screen: 1040.
TEST_F(ShortFlappy, AShortScreenFitsTheFieldIntoEightyPercentOfThePlayHeight) {
    const float P = 1300.0f - view->topPadding - view->bottomPadding;
    EXPECT_NEAR(view->playWidth, 0.8f * P / 1.26f, 1e-3f);
    EXPECT_NEAR(view->fieldHeight, 0.8f * P, 1e-3f);
    EXPECT_NEAR(view->pipeSize.width, 0.184f * view->playWidth, 1e-3f);
    EXPECT_NEAR(view->pipeSize.height, 0.8f * 1300.0f, 1e-3f);
}

TEST_F(Flappy, TheTiltFollowsTheVerticalSpeed) {
    // Any rise gives the same 27 degrees, however slow. A fall tilts by pi/20 per unit of speed,
    // so -4 gives -pi/5, and is held from -8 on, so -9 gives no more. The sprite's rotation is in
    // degrees with the opposite sign.
    const struct {
        float vy, angle;
    } cases[] = {{6.2f, 3 * kPi / 20}, {0.1f, 3 * kPi / 20}, {0.0f, 0.0f}, {-4.0f, -kPi / 5},
                 {-8.0f, -2 * kPi / 5}, {-9.0f, -2 * kPi / 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vy);
        clearField();
        fly(view->bulletX, 1000, c.vy);
        view->waiting = true;  // the speed stays as set
        step();
        EXPECT_NEAR(view->bulletAngle, c.angle, 1e-5f);
        EXPECT_NEAR(view->bulletSprite->rotation(), -c.angle * 57.29578f, 1e-3f);
        EXPECT_EQ(view->bulletSprite->position(), eng::Vec2(view->bulletX, view->bulletY));
    }
}

TEST_F(Flappy, AFlapRisesAndGravityPullsButNeverAboveTheTop) {
    step();
    const float y0 = view->bulletY, u = view->unit;
    tapScreen();
    EXPECT_FLOAT_EQ(view->vy, 6.2f);
    EXPECT_EQ(started("pelnoq-jump-1.ogg"), 1u);
    EXPECT_FALSE(view->tutorialLabel->isVisible());
    // Gravity takes 0.5 off the speed before the move, so the first frame rises by 5.7 units, not
    // 6.2: 30.78 points.
    step();
    EXPECT_FLOAT_EQ(view->vy, 5.7f);
    EXPECT_NEAR(view->bulletY, y0 + 5.7f * u, 1e-3f);
    clearField();
    // Unlimited, this would end at 1919 + 5.5 * 5.4 = 1948.7; the bullet is held at the screen's
    // top, not the field's.
    fly(view->bulletX, 1919, 6);
    step();
    EXPECT_FLOAT_EQ(view->bulletY, 1920.0f);
    // Gravity alone would make this -9.4; the fall is held at -9.
    fly(view->bulletX, 1000, -8.9f);
    step();
    EXPECT_FLOAT_EQ(view->vy, -9.0f);
}

TEST_F(Flappy, PipesAndCoinsLeaveOnlyPastTheLeftEdgeAndTheListRefillsAtOnce) {
    step();
    // Four pairs, each stored as lower pipe then upper, with one coin to a pair. The positions
    // used below rely on that order.
    ASSERT_EQ(view->pipes.size(), 8u);
    ASSERT_EQ(view->coinsList.size(), 4u);
    FlappyPipe* first = view->pipes.front();
    // Right edge exactly at the screen's left edge: it stays.
    fly(first->rightX + W / 2 - 1.8f * view->unit - 0.5f, 5000, 0);
    // Inside the gap of the second pair, which the bullet is passing then.
    view->bulletY = (*std::next(view->pipes.begin(), 2))->edgeY + 0.5f * view->gapSize;
    // The bullet advances 1.8 units, 9.72 points, a frame. This step leaves the first pair's right
    // edge 0.5 inside the screen, and the next one puts it 9.22 outside.
    step();
    EXPECT_EQ(view->pipes.front(), first);
    EXPECT_NEAR(view->worldOffset, -first->rightX + 0.5f, 1e-2f);
    step();
    ASSERT_EQ(view->pipes.size(), 8u);
    EXPECT_NE(view->pipes.front(), first);
    // The new pair at the end, one spacing and a pipe width after the last.
    const FlappyPipe* last = view->pipes.back();
    // Third from the end is the upper pipe of the pair before, so two upper pipes are compared;
    // second from the end would be the last pair's own lower pipe, at the same x.
    const FlappyPipe* beforeLast = *std::prev(view->pipes.end(), 3);
    EXPECT_NEAR(last->leftX - beforeLast->leftX, view->pipeSize.width + view->pipeSpacing, 1e-2f);
}

TEST_F(Flappy, TheGapTakesOneOfSixteenHeights) {
    const float lo = view->lowestGapBottom, hi = view->highestGapBottom;
    std::set<int> steps;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // Fixed seeds make the 160 draws (40 games of four pairs) the same on every run, so
        // finding all 16 heights does not depend on luck.
        eng::SharedRandom::seed(seed);
        view->newGame();
        step();
        for (const FlappyPipe* pipe : view->pipes) {
            if (!pipe->lower) continue;
            // Only a lower pipe's edge is the gap's bottom. The range of 598.32 is cut into 15
            // steps of 39.888, so k must be a whole number from 0 to 15.
            const float k = (pipe->edgeY - lo) / ((hi - lo) / 15);
            ASSERT_NEAR(k, std::round(k), 1e-3f);
            steps.insert(static_cast<int>(std::lround(k)));
        }
    }
    EXPECT_EQ(*steps.begin(), 0);
    EXPECT_EQ(*steps.rbegin(), 15);
    EXPECT_EQ(steps.size(), 16u);
}

TEST_F(Flappy, OnePairScoresAFrameAndOnlyLowerPipesAreMarked) {
    step();
    auto it = view->pipes.begin();
    FlappyPipe* lower1 = *it++;
    FlappyPipe* upper1 = *it++;
    FlappyPipe* lower2 = *it++;
    // Past the middles of both pairs at once, inside the first gap's height.
    lower2->leftX = lower1->leftX;
    lower2->rightX = lower1->rightX;
    lower2->edgeY = lower1->edgeY;
    // Half a pipe's width past the left edge is the middle, where a pair starts to count. Waiting
    // holds the bullet there, so both pairs stay due and the second is left over for the next
    // frame.
    fly(lower1->leftX + view->pipeSize.width * 0.5f, lower1->edgeY + 0.5f * view->gapSize, 0);
    view->waiting = true;
    step();
    EXPECT_EQ(view->score, 1);
    EXPECT_TRUE(lower1->passed);
    EXPECT_FALSE(lower2->passed);
    EXPECT_FALSE(upper1->passed);
    step();
    EXPECT_EQ(view->score, 2);
    EXPECT_TRUE(lower2->passed);
    step();
    EXPECT_EQ(view->score, 2);
    EXPECT_EQ(view->scoreLabel->string(), "2");
}

TEST_F(Flappy, ACoinIsTakenWithinBothRadii) {
    clearField();
    const float reach = view->pickupRadius + view->coinRadius;
    fly(2000, 1000, 0);
    // The bullet must stand still: a frame's advance of 9.72 would bring the first coin, only 0.5
    // out of reach, into it.
    view->waiting = true;
    step();
    view->addCoin(eng::Vec2(2000 + reach + 0.5f, 1000));
    FlappyCoin* outOfReach = view->coinsList.back();
    step();
    EXPECT_EQ(view->coins, 0);
    view->addCoin(eng::Vec2(2000, 1000 - reach + 0.5f));
    FlappyCoin* inReach = view->coinsList.back();
    step();
    EXPECT_EQ(view->coins, 5);
    EXPECT_EQ(started("white.ogg"), 1u);
    EXPECT_NE(std::find(view->coinsList.begin(), view->coinsList.end(), outOfReach), view->coinsList.end());
    EXPECT_EQ(std::find(view->coinsList.begin(), view->coinsList.end(), inReach), view->coinsList.end());
}

TEST_F(Flappy, TheGroundIsHitOnlyWhileFalling) {
    clearField();
    const float r = view->hitRadius;
    // The speed drops to 2.5 and the bullet climbs 13.5, ending 6.5 below the height at which it
    // touches the ground, and still no hit counts.
    fly(view->bulletX, view->fieldBottom + r - 20, 3);
    step();
    EXPECT_FALSE(view->hit);  // rising through it
    fly(view->bulletX, view->fieldBottom + r + 1, -3);
    step();
    EXPECT_TRUE(view->hit);
    EXPECT_EQ(started("shoot.ogg"), 1u);
}

TEST_F(Flappy, AHitFreezesShakesAndEndsTheRunOnceTheShakeIsOver) {
    step();
    FlappyPipe* lower = view->pipes.front();
    const float r = view->hitRadius;
    // Gravity turns 0.5 into 0, so the bullet keeps its height, 1 point less than its hit radius
    // above the pipe's edge, in the frame of the hit.
    fly(lower->leftX - r + 1, lower->edgeY + r - 1, 0.5f);
    step();
    ASSERT_TRUE(view->hit);
    EXPECT_EQ(started("shoot.ogg"), 1u);
    ASSERT_NE(view->shakeAnimation, nullptr);
    const float shake = view->bulletSize.width * 0.2f;
    const float x = view->bulletX, y = view->bulletY;
    std::vector<float> offsets;
    int frames = 1;
    // The frame of the hit is already counted. The limit of 40 ends the loop if the game over
    // never comes.
    while (owner.gameOvers == 0 && frames < 40) {
        // The bullet is frozen, so what remains after taking off the plain scroll is the shake
        // alone. It is read before each step, so the first entry belongs to the frame of the hit
        // and is 0.
        offsets.push_back(view->worldNode->positionX() - (W / 2 - view->bulletX));
        // A second hit during the shake does nothing more.
        view->setBulletDidTouchSomething();
        tapScreen();  // a flap after the hit sets vy to no effect
        step();
        ++frames;
        EXPECT_FLOAT_EQ(view->bulletX, x);
        EXPECT_FLOAT_EQ(view->bulletY, y);
    }
    EXPECT_EQ(owner.gameOvers, 1);
    EXPECT_EQ(started("shoot.ogg"), 1u);
    EXPECT_NEAR(frames, 15, 1);
    EXPECT_EQ(view->shakeAnimation, nullptr);
    // The world's offset from the frame after the hit: +, changing sign as the shake passes 15 %
    // (its 3rd step), 30 % (5th) and 45 % (7th); the world moves by the offset of the step before.
    ASSERT_GE(offsets.size(), 8u);
    const float expected[] = {0, shake, shake, -shake, -shake, shake, shake, -shake};
    for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(offsets[i], expected[i], 1e-3f) << "frame " << i + 1;
    step(5);
    EXPECT_EQ(owner.gameOvers, 1);
}

TEST_F(Flappy, TheBulletPicturesAlternateEveryFiveFramesUntilAHit) {
    clearField();
    std::string seen;
    for (int i = 0; i < 12; ++i) {
        step();
        seen += view->bulletSprite->isVisible() ? 'a' : 'b';
        EXPECT_NE(view->bulletSprite->isVisible(), view->secondBulletSprite->isVisible());
    }
    EXPECT_EQ(seen, "aaaaabbbbbaa");
    view->setBulletDidTouchSomething();
    const bool shown = view->bulletSprite->isVisible();
    step(12);
    EXPECT_EQ(view->bulletSprite->isVisible(), shown);
}

TEST_F(Flappy, TheGroundTilesCoverTheScreenAsTheWorldScrolls) {
    step();
    const float tw = view->groundTileWidth;
    ASSERT_GT(tw, 0.0f);
    // The scale is the smaller of 2.45 and 3.38, so a tile is floor(78.5) * 5 = 390 wide. Three
    // tiles span 1080, and two spare ones cover the partly scrolled ends: five in all.
    EXPECT_FLOAT_EQ(tw, std::floor(32.0f * std::min(W / 440, 1920.0f / 568)) * 5);
    const size_t n = static_cast<size_t>(std::ceil(W / tw)) + 2;
    EXPECT_EQ(view->groundTiles.size(), n);
    for (float x : {800.0f, 2345.0f, 9000.0f}) {
        SCOPED_TRACE(x);
        clearField();
        fly(x, 1000, 0);
        view->waiting = true;
        step();
        // The world is shifted by the offset, so its negative is the world x of the screen's left
        // edge: 260, 1805 and 8460 for the three places. Tiles are placed by their centres, hence
        // the half widths.
        const float left = -view->worldOffset;
        const eng::Sprite* first = view->groundTiles.front();
        const eng::Sprite* last = view->groundTiles.back();
        EXPECT_LE(first->positionX() - tw / 2, left);
        EXPECT_GE(last->positionX() + tw / 2, left + W);
        EXPECT_FLOAT_EQ(first->positionY(), view->fieldBottom);
        EXPECT_EQ(view->groundTiles.size(), n);
    }
}

}  // namespace
