// The flip game's rules, one frame at a time from fields the test sets: the tap, gravity and the
// limits, the wrap, the spin, the score by height, pickups, the ghost, shots and the end of a run;
// then the pickup grid over many seeds and the lists over a long scripted climb.
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "minigames/flip/Cloud.h"
#include "minigames/flip/FlipBullet.h"
#include "minigames/flip/FlipGameView.h"
#include "minigames/flip/FlipSensor.h"
#include "minigames/nophysics/NoPhysicsGameViewDelegate.h"
#include "tests/minigames/arcade/ArcadeFixture.h"

#include <map>
#include <set>

namespace {

using arcade_test::Arcade;
using Owner = arcade_test::RecordingOwner;
constexpr float kPi = static_cast<float>(M_PI);
constexpr float W = 1080.0f, H = 1920.0f;

class Flip : public Arcade {
  protected:
    void SetUp() override {
        Arcade::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        view = FlipGameView::create();
        ASSERT_NE(view, nullptr);
        view->delegate = &owner;
        scene()->addChild(view);
        view->setTheme(levelTheme(0));
        view->newGame();
    }
    // The hero in flight at (x, y) with the given velocity, no spin, upright.
    void fly(float x, float y, float vx, float vy) {
        view->waiting = false;
        view->hero.position = eng::Vec2(x, y);
        view->vx = vx;
        view->vy = vy;
        view->spin = 0.0f;
        view->hero.angle = 0.0f;
        view->updateShootAngle();
    }
    FlipGameView* view = nullptr;
    Owner owner;
};

TEST_F(Flip, TheSizesFollowTheWidth) {
    EXPECT_FLOAT_EQ(view->cell, W / 7);
    EXPECT_FLOAT_EQ(view->unit, W / 200);
    EXPECT_FLOAT_EQ(view->heroHeight, std::round(1.5f * W / 7));
    EXPECT_FLOAT_EQ(view->wrapMargin, view->heroHeight / 2);
    EXPECT_FLOAT_EQ(view->shotSpeed, W / 20);
    EXPECT_FLOAT_EQ(view->pickupSide, 0.8f * W / 7);
    EXPECT_EQ(view->lifeCount(), 10);
    // The bullet row one bar lower than the base's life row.
    const float bar = 35.0f * 3.375f;
    EXPECT_NEAR(view->lifeRowY, H - (0.5f * bar + view->topPadding) - bar, 1e-3f);
    EXPECT_EQ(view->hero.position, eng::Vec2(W / 2, 0.4f * H));
}

TEST_F(Flip, TheFirstTapFiresStraightDownAndThrowsTheHeroUp) {
    step();
    EXPECT_EQ(view->hero.position, eng::Vec2(W / 2, 0.4f * H));  // waiting: nothing moves
    tapScreen();
    EXPECT_EQ(view->lifeCount(), 9);
    EXPECT_FLOAT_EQ(view->vy, 12.0f);
    EXPECT_NEAR(view->vx, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(view->spin, -kPi / 20);
    EXPECT_FALSE(view->tutorialLabel->isVisible());
    EXPECT_EQ(started("shoot.ogg"), 1u);
    ASSERT_EQ(view->shots.size(), 1u);
    const FlipBullet* shot = view->shots.front();
    // From the shoot point (the offset turned by the upright hero's angle 0), at 3π/2.
    EXPECT_NEAR(shot->position.x, W / 2 - 0.18f * view->heroHeight, 1e-3f);
    EXPECT_NEAR(shot->position.y, 0.4f * H, 1e-3f);
    EXPECT_NEAR(shot->velocity.x, 0.0f, 1e-3f);
    EXPECT_NEAR(shot->velocity.y, -W / 20, 1e-3f);
    EXPECT_FLOAT_EQ(shot->radius, W / 7 * 0.08f);
}

TEST_F(Flip, TheSpinTurnsTowardsTheSideTheHeadPointsTo) {
    struct Case {
        const char* what;
        float angle;
        float spin;
    };
    const Case cases[] = {{"head to the left half", 1.0f, kPi / 20},
                          {"head to the right half", -1.0f, -kPi / 20},
                          {"upright", 0.0f, -kPi / 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->hero.angle = c.angle;
        view->updateShootAngle();
        view->resetLives(3);
        tapScreen();
        EXPECT_FLOAT_EQ(view->spin, c.spin);
        EXPECT_NEAR(view->vx, 12.0f * std::cos(c.angle + kPi / 2), 1e-4f);
        EXPECT_NEAR(view->vy, 12.0f * std::sin(c.angle + kPi / 2), 1e-4f);
    }
}

TEST_F(Flip, ATapWithoutBulletsOnlyClicks) {
    fly(300, 900, 2.5f, -1.5f);
    view->spin = 0.02f;
    view->resetLives(0);
    tapScreen();
    EXPECT_EQ(started("empty.ogg"), 1u);
    EXPECT_EQ(started("shoot.ogg"), 0u);
    EXPECT_FLOAT_EQ(view->vx, 2.5f);
    EXPECT_FLOAT_EQ(view->vy, -1.5f);
    EXPECT_FLOAT_EQ(view->spin, 0.02f);
    EXPECT_TRUE(view->shots.empty());
}

TEST_F(Flip, GravityTheLimitsTheWrapAndTheSpinOverOneFrame) {
    struct Case {
        const char* what;
        float x, vx, vy, spin;
        float x1, vx1, vy1, spin1;
    };
    const float u = W / 200, m = view->wrapMargin;
    const Case cases[] = {
        {"gravity", 500, 0, 3, 0, 500, 0, 2.7f, 0},
        {"the fall stops at -6", 500, 0, -5.9f, 0, 500, 0, -6, 0},
        {"vx held to 8", 500, 20, 0, 0, 500 + 8 * u, 8, -0.3f, 0},
        {"vx held to -8", 500, -20, 0, 0, 500 - 8 * u, -8, -0.3f, 0},
        {"out on the left, in on the right", -m + 1, -1, 0, 0, W - m, -1, -0.3f, 0},
        {"out on the right, in on the left", W + m - 1, 1, 0, 0, m, 1, -0.3f, 0},
        {"the spin shrinks", 500, 0, 0, 0.1f, 500, 0, -0.3f, 0.099f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fly(c.x, 1000, c.vx, c.vy);
        view->spin = c.spin;
        step();
        EXPECT_NEAR(view->hero.position.x, c.x1, 1e-3f);
        EXPECT_NEAR(view->vx, c.vx1, 1e-5f);
        EXPECT_NEAR(view->vy, c.vy1, 1e-5f);
        EXPECT_NEAR(view->spin, c.spin1, 1e-6f);
        EXPECT_NEAR(view->hero.angle, c.spin1, 1e-6f);
        EXPECT_NEAR(view->hero.sprite->rotation(), -c.spin1 * 57.29578f, 1e-4f);
    }
}

TEST_F(Flip, TheScoreCountsHeroHeightsAboveEightTenthsOfTheScreen) {
    const float h = view->heroHeight;
    struct Case {
        float y;
        int score;
    };
    // Waiting: the hero stays where it is put, and its height still counts.
    const Case cases[] = {{0.8f * H + h - 1, 0}, {0.8f * H + h + 1, 2}, {0.8f * H + 2 * h - 1, 2},
                          {0.8f * H + 3 * h + 1, 6}, {0.8f * H, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        view->hero.position.y = c.y;
        step();
        EXPECT_EQ(view->score, c.score);
    }
    EXPECT_EQ(view->scoreLabel->string(), "6");
}

TEST_F(Flip, APickupGivesBackAtMostFiveBulletsAndNeverMoreThanTen) {
    const struct {
        int before, after;
    } cases[] = {{4, 9}, {2, 7}, {7, 10}, {10, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        view->resetLives(c.before);
        const size_t sounds = started("UseItemGood.ogg");
        view->addBulletSensor(view->hero.position);
        step();
        EXPECT_EQ(view->lifeCount(), c.after);
        EXPECT_EQ(started("UseItemGood.ogg"), sounds + 1);
        for (FlipSensor* sensor : view->sensors) EXPECT_FALSE(sensor->taken);
    }
}

TEST_F(Flip, ACoinCountsOneAndLeavesTheGrid) {
    view->addCoinSensor(view->hero.position + eng::Vec2(0, 30));
    step();
    EXPECT_EQ(view->coins, 1);
    EXPECT_EQ(started("white.ogg"), 1u);
    // The taken coin is out of the list. (Not looked up by its address: it is freed, and the
    // allocator may give that address to a sensor the same frame adds.)
    for (FlipSensor* sensor : view->sensors) EXPECT_FALSE(sensor->taken);
}

TEST_F(Flip, TheGhostTakesASensorAcrossTheEdge) {
    fly(W - 10, 1000, 0, 0);
    view->waiting = true;
    view->addCoinSensor(eng::Vec2(5, 1000));
    step();
    EXPECT_FLOAT_EQ(view->ghostOffset, -W);
    EXPECT_EQ(view->coins, 1);
    // The ghost is placed with the offset of the frame before (none yet), then follows the new one.
    EXPECT_NEAR(view->hero.ghostSprite->positionX(), W - 10, 1e-3f);
    step();
    EXPECT_NEAR(view->hero.ghostSprite->positionX(), -10, 1e-3f);
}

TEST_F(Flip, AShotBouncesAtTheRightEdge) {
    view->shootBullet(eng::Vec2(W - 1, 900), 0.0f);
    FlipBullet* shot = view->shots.back();
    step();
    EXPECT_GT(shot->position.x, W);
    EXPECT_NEAR(shot->velocity.x, -W / 20, 1e-3f);
    EXPECT_EQ(started("ricochet.ogg"), 1u);
    ASSERT_NE(shot->dot, nullptr);
    EXPECT_EQ(shot->dot->parent(), view->worldNode);
    EXPECT_EQ(shot->trail->parent(), view->worldNode);
    step();
    EXPECT_EQ(started("ricochet.ogg"), 1u);
}

TEST_F(Flip, ShotsLeaveOnlyPastTheVisibleBand) {
    view->shootBullet(eng::Vec2(500, 30), 1.5f * kPi);
    view->shootBullet(eng::Vec2(500, 900), 0.0f);
    step();
    // The first is below the screen after its first move; the sideways one stays.
    ASSERT_EQ(view->shots.size(), 2u);
    step();
    EXPECT_EQ(view->shots.size(), 1u);
    step(200);
    EXPECT_EQ(view->shots.size(), 1u);
}

TEST_F(Flip, TheRunEndsTwoHeroHeightsBelowTheScreen) {
    const float h = view->heroHeight;
    fly(500, -2 * h + 10, 0, -1);
    step();
    EXPECT_EQ(owner.gameOvers, 0);  // -2h + 10 - 1.3u is still above the line
    fly(500, -2 * h + 0.5f, 0, 1);
    step();
    EXPECT_EQ(owner.gameOvers, 0);  // rising
    fly(500, -2 * h - 1, 0, -1);
    step();
    EXPECT_EQ(owner.gameOvers, 1);
    EXPECT_TRUE(view->gameOverFlag);
    const eng::Vec2 frozen = view->hero.position;
    step(5);
    EXPECT_EQ(view->hero.position, frozen);
    EXPECT_EQ(owner.gameOvers, 1);
}

TEST_F(Flip, TheCameraFollowsARisingHeroAndTheParallaxAtThreeQuarters) {
    fly(500, 0.65f * H + 100, 0, 3);
    step();
    const float y = view->hero.position.y;
    EXPECT_NEAR(view->camera, 0.65f * H - y, 1e-3f);
    EXPECT_NEAR(view->worldNode->positionY(), view->camera, 1e-3f);
    EXPECT_NEAR(view->parallaxLayer->positionY(), 0.75f * view->camera, 1e-3f);
}

// The grid: cell centres, pickup rows, the three-coin rows of pattern 5, over many seeds.
TEST_F(Flip, TheGridPutsEveryPickupAtACellCentreAwayFromItsRowsCoins) {
    const float cell = view->cell;
    int pickups = 0, tripleRows = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        eng::SharedRandom::seed(seed);
        view->newGame();
        const int firstRow = view->nextRow;
        view->highestY = 150 * cell;
        view->addNewElements();
        std::map<int, std::vector<int>> coinColumns, pickupColumns;
        for (const FlipSensor* sensor : view->sensors) {
            const eng::Vec2 at = sensor->sprite->position();
            const float column = (at.x - cell / 2) / cell, row = (at.y - cell / 2) / cell;
            ASSERT_NEAR(column, std::round(column), 1e-3f);
            ASSERT_NEAR(row, std::round(row), 1e-3f);
            const int c = static_cast<int>(std::lround(column)), r = static_cast<int>(std::lround(row));
            ASSERT_GE(c, 0);
            ASSERT_LE(c, 6);
            EXPECT_NEAR(sensor->top, r * cell + cell, 0.05f);
            (sensor->kind == FlipSensor::kCoin ? coinColumns : pickupColumns)[r].push_back(c);
        }
        for (const auto& [row, columns] : pickupColumns) {
            ASSERT_EQ(columns.size(), 1u);
            ++pickups;
            const auto coins = coinColumns.find(row);
            if (coins == coinColumns.end()) continue;
            for (int c : coins->second) EXPECT_NE(c, columns.front()) << "row " << row;
        }
        for (const auto& [row, columns] : coinColumns) {
            if (columns.size() != 3) {
                ASSERT_EQ(columns.size(), 1u) << "row " << row;
                continue;
            }
            ++tripleRows;
            EXPECT_GE((row - firstRow) % 5, 2) << "row " << row;
            EXPECT_LE(columns[0], 3);
            EXPECT_EQ(columns[1], columns[0] + 1);
            EXPECT_EQ(columns[2], columns[0] + 2);
        }
    }
    EXPECT_GT(pickups, 100);
    EXPECT_GT(tripleRows, 30);
}

// 20,000 frames of climbing: rising whenever it falls, a shot every 10 frames, the bullets topped
// up; the grid, the shots and the clouds come and go and their lists stay bounded.
TEST_F(Flip, TheListsStayBoundedOverALongClimb) {
    view->pauseDisplayStack();
    fly(500, 800, 0, 0);
    size_t maxSensors = 0, maxShots = 0, maxClouds = 0, minClouds = SIZE_MAX;
    int cloudsAdded = 0;
    size_t lastClouds = 0;
    for (int frame = 0; frame < 20000; ++frame) {
        if (frame % 10 == 0) {
            view->resetLives(10);
            view->hero.angle = 0;
            view->updateShootAngle();
            view->onTouchBegan(nullptr);
        }
        view->gameLogic();
        view->drawGame();
        ASSERT_FALSE(view->gameOverFlag) << frame;
        const size_t clouds = view->clouds.size();
        // At most one cloud a frame.
        if (clouds > lastClouds) {
            ASSERT_EQ(clouds, lastClouds + 1) << frame;
            ++cloudsAdded;
        }
        lastClouds = clouds;
        maxSensors = std::max(maxSensors, view->sensors.size());
        maxShots = std::max(maxShots, view->shots.size());
        maxClouds = std::max(maxClouds, clouds);
        if (frame > 1000) minClouds = std::min(minClouds, clouds);
    }
    EXPECT_GT(view->highestY, 100000.0f);
    EXPECT_GT(cloudsAdded, 100);
    EXPECT_GT(minClouds, 0u);
    EXPECT_LE(maxSensors, 150u);
    EXPECT_LE(maxShots, 8u);
    EXPECT_LE(maxClouds, 40u);
    EXPECT_LE(view->worldNode->childrenCount(), 2 + maxSensors + 2 * maxShots);
}

}  // namespace
