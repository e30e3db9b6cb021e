// What the removal queue does with what it removes: breaking, bomb blasts with their chains and
// pushes, and the sparks of blade impacts.
#include "OutcomeFixture.h"

#include "core/effects/FireAnimation.h"
#include "themes/bodies/CrateBodyTheme.h"

#include <box2d/box2d.h>

#include <cmath>

namespace {

using namespace outcome_test;

// The plain crate painter of the test theme: particle k gets red 10 × k + 5.
class NumberedCrate : public CrateBodyTheme {
  public:
    Utils::ColorManagerColor particleColor(int k) override {
        asked.push_back(k);
        return Utils::ColorManagerColor{(10.0f * k + 5.0f) / 255.0f, 0, 0, 1};
    }
    std::vector<int> asked;
};

// A body element of the level: a square of `side` level points at (x, y) (document y down), with
// a picture of its own.
std::string square(int index, float x, float y, float side, const std::string& flags = "") {
    const float h = 0.5f * side;
    char outline[200];
    std::snprintf(outline, sizeof outline, "[%g, %g, %g, %g, %g, %g, %g, %g]", -h, -h, h, -h, h, h, -h, h);
    char text[600];
    std::snprintf(text, sizeof text,
                  R"({"t": 0, "ce": [%g, %g], "p": [%s], "tp": {"p": %s}, "v": [0, 0], "i": %d%s})", x, y,
                  outline, outline, index, flags.c_str());
    return text;
}
std::string level(std::initializer_list<std::string> bodies) {
    std::string s = R"({"poly": [)";
    bool first = true;
    for (const std::string& b : bodies) {
        s += (first ? "" : ", ") + b;
        first = false;
    }
    return s + "]}";
}

class Destruction : public OutcomeView {
  protected:
    void beforeStart() override {
        auto crate = std::make_unique<NumberedCrate>();
        crates = crate.get();
        theme->crateBodyTheme = std::move(crate);
        view->par = 3;
    }
    // Triggers the body and empties the queue, as the contact rules and the frame's end do.
    void trigger(int index) {
        CuttableComposedShape* b = body(index);
        ASSERT_TRUE(b) << index;
        b->isTriggered = true;
        view->queueShapeForRemoval(b);
        view->cleanPolygonsToRemove();
    }
    NumberedCrate* crates = nullptr;
};

TEST_F(Destruction, ATriggeredBreakableBodyPlaysItsSoundAndLaysAGridOfParticlesInTheCratesColours) {
    load(level({square(0, 0, 0, 40, R"(, "br": true)"), square(1, 100, 0, 8, R"(, "br": true)")}));
    const eng::Vec2 centre = body(0)->position;
    trigger(0);
    EXPECT_FALSE(body(0));
    EXPECT_EQ(played("varlesk-blockbreak-3.ogg"), 1);
    // 40 level points with a spacing of 10: four columns of four.
    ASSERT_EQ(view->particleManager.animations.size(), 16u);
    std::vector<int> expected;
    for (int k = 0; k < 16; ++k) expected.push_back(k);
    EXPECT_EQ(crates->asked, expected);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const int k = i * 4 + j;  // columns outside
            const ParticleAnimation* p = view->particleManager.animations[k].get();
            EXPECT_NEAR(p->startPosition.x, centre.x - 20 + 10 * i, 1e-3) << k;
            EXPECT_NEAR(p->startPosition.y, centre.y - 20 + 10 * j, 1e-3) << k;
            EXPECT_NEAR(p->sprite->color().r, 10 * k + 5, 1) << k;
            EXPECT_FLOAT_EQ(p->scaleFactor, 1.0f);
        }
    }
    // Narrower than the spacing: no particle.
    crates->asked.clear();
    view->particleManager.clearAnimations();
    trigger(1);
    EXPECT_EQ(played("varlesk-blockbreak-3.ogg"), 2);
    EXPECT_TRUE(crates->asked.empty());
    EXPECT_TRUE(view->particleManager.animations.empty());
}

TEST_F(Destruction, AnUntriggeredBodyJustLeavesAndABodyBothBreakableAndABombBreaksThenExplodes) {
    load(level(
        {square(0, 0, 0, 40, R"(, "br": true, "bo": true)"), square(1, 150, 0, 40, R"(, "br": true)")}));
    view->queueShapeForRemoval(body(1));
    view->cleanPolygonsToRemove();
    EXPECT_EQ(played("varlesk-blockbreak-3.ogg"), 0);

    trigger(0);
    std::vector<std::string> order;
    for (const std::string& call : audio->calls()) {
        if (call.find("varlesk") != std::string::npos && call.rfind("start", 0) == 0)
            order.push_back("break");
        if (call.find("bomb.ogg") != std::string::npos && call.rfind("start", 0) == 0)
            order.push_back("bomb");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"break", "bomb"}));
    EXPECT_EQ(view->explosionFireManager.animations.size(), 1u);
}

TEST_F(Destruction, ABombsBlastReachesSixtyLevelPointsForFortyAndSetsOffTheBombsItReachesInTheSameCall) {
    // Bomb 0's blast reaches bomb 1 (edges 40 apart), not bomb 2; bomb 1's reaches bomb 2.
    load(level({square(0, 0, 0, 40, R"(, "bo": true)"), square(1, 80, 0, 40, R"(, "bo": true)"),
                square(2, 160, 0, 40, R"(, "bo": true)"), square(3, 300, 0, 40, R"(, "bo": true)")}));
    EXPECT_FLOAT_EQ(GameView::ExplosionRadius(body(0)), 60.0f * GameView::finalScale);
    EXPECT_EQ(GameView::ExplosionCenter(body(0)), body(0)->position);
    EXPECT_FALSE(view->isCuttableTouchedByExplosionAtCenter(body(2), body(0)->position, 60.0f));
    trigger(0);
    EXPECT_FALSE(body(0));
    EXPECT_FALSE(body(1));
    EXPECT_FALSE(body(2));
    EXPECT_TRUE(body(3)) << "out of every blast";
    EXPECT_TRUE(view->shapesToRemove.empty());
    EXPECT_EQ(played("bomb.ogg"), 1) << "one explosion sound at most every 0.1 s";
    EXPECT_EQ(view->explosionFireManager.animations.size(), 3u);
}

TEST_F(Destruction, ABlastTouchesOnlyBlastableBodiesThatAreNotPlainFixedOnesAndReachedByAnEdge) {
    load(level({square(0, 0, 0, 40), square(1, 50, 0, 40, R"(, "f": true)"),
                square(2, 0, 50, 40, R"(, "f": true, "br": true)"), square(3, 0, -50, 400)}));
    const eng::Vec2 c = body(0)->position;
    EXPECT_TRUE(view->isCuttableTouchedByExplosionAtCenter(body(0), c, 20.0f))
        << "a movable body, edges 20 away";
    EXPECT_FALSE(view->isCuttableTouchedByExplosionAtCenter(body(0), c, 19.0f));
    EXPECT_FALSE(view->isCuttableTouchedByExplosionAtCenter(body(1), c, 60.0f)) << "plain fixed";
    EXPECT_TRUE(view->isCuttableTouchedByExplosionAtCenter(body(2), c, 60.0f)) << "a fixed crate";
    // A piece cut from a level body is not blastable.
    body(0)->isBlastable = false;
    EXPECT_FALSE(view->isCuttableTouchedByExplosionAtCenter(body(0), c, 60.0f));
    body(0)->isBlastable = true;
    // A centre deep inside a large body, every edge farther than the radius: untouched.
    CuttableComposedShape* large = body(3);
    EXPECT_FALSE(view->isCuttableTouchedByExplosionAtCenter(large, large->position, 150.0f));
    EXPECT_TRUE(view->isCuttableTouchedByExplosionAtCenter(large, large->position, 200.0f));
    // The edges are those of the turned box: turned by 45°, a corner comes out to 282.8.
    const eng::Vec2 nearCorner = large->position + eng::Vec2(285, 0);
    EXPECT_FALSE(view->isCuttableTouchedByExplosionAtCenter(large, nearCorner, 10.0f));
    large->rotation = static_cast<float>(M_PI) / 4;
    EXPECT_TRUE(view->isCuttableTouchedByExplosionAtCenter(large, nearCorner, 10.0f));

    // Nor is a switch.
    load(R"({"switches": [{"t": 6, "ce": [0, 0], "v": [2, 0, -10, 0, 10, 0], "swi": [1], "i": 5}],
             "poly": [)" +
         square(1, 0, 50, 40) + R"(]})");
    ASSERT_EQ(view->switches.size(), 1u);
    Switch* button = view->switches.at(0);
    EXPECT_FALSE(view->isCuttableTouchedByExplosionAtCenter(button, button->position, 60.0f));
}

TEST_F(Destruction, OtherBodiesArePushedAwayFromTheCentreByThreeTimesTheirRelativeArea) {
    load(level({square(0, 0, 0, 40, R"(, "bo": true)"), square(1, 60, -30, 20),
                square(2, 0, 55, 40, R"(, "f": true)")}));
    CuttableComposedShape* box = body(1);
    ASSERT_TRUE(box);
    const eng::Vec2 c = body(0)->position;
    b2Body* b = box->body;
    b->SetLinearVelocity(b2Vec2(0, 0));
    b->SetAwake(false);
    const float mass = b->GetMass();
    trigger(0);
    EXPECT_TRUE(b->IsAwake());
    const b2Vec2 v = b->GetLinearVelocity();
    const float speed = std::sqrt(v.x * v.x + v.y * v.y);
    // The square is wound clockwise (a negative area): pushed away all the same.
    ASSERT_LT(box->relativeArea, 0.0f);
    EXPECT_NEAR(speed, 3.0f * -box->relativeArea / mass, 1e-3f);
    eng::Vec2 away = box->position - c;
    away = away * (1.0f / std::sqrt(away.x * away.x + away.y * away.y));
    EXPECT_NEAR(v.x / speed, away.x, 1e-3f);
    EXPECT_NEAR(v.y / speed, away.y, 1e-3f);
    // The fixed floor is neither pushed nor removed.
    EXPECT_TRUE(body(2));
}

TEST_F(Destruction, ImpactsOfOneStrokeCloserThanTwoLevelUnitsMakeOneSetOfSparksInSwordLevels) {
    load(floorOnly());
    view->particleManager.clearAnimations();
    view->addParticleForImpact(eng::Vec2(100, 100));
    EXPECT_EQ(view->particleManager.animations.size(), 5u);
    view->addParticleForImpact(eng::Vec2(101.9f, 100));
    EXPECT_EQ(view->particleManager.animations.size(), 5u);
    view->addParticleForImpact(eng::Vec2(102.1f, 100));
    EXPECT_EQ(view->particleManager.animations.size(), 10u);
    for (const auto& spark : view->particleManager.animations) {
        EXPECT_FLOAT_EQ(spark->scaleFactor, 0.35f);
        EXPECT_EQ(spark->sprite->color(), eng::Color3B(255, 255, 255));
    }
    // Throwing levels: every impact sparks and none is kept.
    view->gunMode = true;
    view->impactPoints.clear();
    view->addParticleForImpact(eng::Vec2(100, 100));
    view->addParticleForImpact(eng::Vec2(100, 100));
    EXPECT_EQ(view->particleManager.animations.size(), 20u);
    EXPECT_TRUE(view->impactPoints.empty());
}

}  // namespace
