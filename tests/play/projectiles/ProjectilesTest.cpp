// The thrown star's own frame (picture, ribbon, particles) and the projectile kinds nothing fires.
#include "play/projectiles/Bullet.h"
#include "play/projectiles/Grenade.h"
#include "play/projectiles/RibbonTrail.h"
#include "play/projectiles/Rocket.h"
#include "play/projectiles/ShootPowerIndicator.h"
#include "play/projectiles/Shuriken.h"

#include "core/colors/GradientManager.h"
#include "core/effects/ParticleManager.h"
#include "core/metrics/DeviceInfo.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/VectorNode.h"
#include "engine/testkit/EngineFixture.h"
#include "play/animations/GameViewBloodParticleAnimation.h"
#include "play/animations/GameViewParticleAnimation.h"
#include "themes/manager/ThemeManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eng::Vec2;

// The fixture is itself the delegate of both particle managers, so it decides which kind of
// animation each one gets. Tests hand sparks or blood to a star and then read the particles back
// from that manager's list.
class Projectiles : public eng::testkit::EngineFixture, public ParticleManagerDelegate {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        DeviceInfo::getInstance()->init(eng::Size(320, 240));
        layer = eng::Node::create();
        scene()->addChild(layer);
        sparks.delegate = this;
        blood.delegate = this;
        // The 4 is no ceiling on live particles: tests below find eight in a manager after two
        // drawn frames.
        sparks.createParticleBufferWithSize(4, layer);
        blood.createRoundParticleBufferWithSize(4, layer);
    }
    // The manager is told apart by its address. The test of blood drops relies on this when it
    // casts its particles to the blood kind.
    ForwardRefPtr<ParticleAnimation> createAnimation(ParticleManager* manager) override {
        if (manager == &blood) return GameViewBloodParticleAnimation::create();
        return GameViewParticleAnimation::create();
    }
    // Each call makes a new 8 by 8 picture meant for the shared layer, so two projectiles never
    // move the same one.
    ForwardRefPtr<OpenGLPolygonTexture> picture() {
        ForwardRefPtr<OpenGLPolygonTexture> made = OpenGLPolygonTexture::create();
        made->createPolygonAndTextureWithSize(eng::Size(8, 8), false, nullptr);
        made->parent = layer;
        return made;
    }

    eng::Node* layer = nullptr;
    ParticleManager sparks, blood;
};

TEST_F(Projectiles, AStarLivesThreeHundredFramesAndSurvivesTwentyBounces) {
    ForwardRefPtr<Shuriken> star = Shuriken::create();
    EXPECT_EQ(star->remainingHits, 300);
    EXPECT_EQ(star->bouncesLeft, 20);
    EXPECT_FALSE(star->hasBounced);
    EXPECT_FALSE(star->isGolden);
}

TEST_F(Projectiles, AStarsPictureSpinsFortyDegreesAFrameWhateverItsBodyDoes) {
    ForwardRefPtr<Shuriken> star = Shuriken::create();
    star->openGLView = layer;
    star->starTexture = picture();
    star->position = Vec2(50, 60);
    star->rotation = 1.0f;  // the body's own turn is not the picture's
    for (int frame = 1; frame <= 3; ++frame) {
        star->position = star->position + Vec2(10, 0);
        star->rotation += 0.3f;
        // The turn advances once per call to draw, so one call stands for one frame here.
        star->draw();
        // 40 degrees are 0.6981317 radians. The polygon counts radians with clockwise negative,
        // while the sprite below counts degrees with clockwise positive, so the same turn has
        // opposite signs: after three frames -2.094 here and 120 there.
        EXPECT_NEAR(star->starTexture->polygon->rotation, -0.6981317f * frame, 1e-5f) << frame;
        EXPECT_EQ(star->starTexture->container->position(), star->position);
        // The container only carries the position and the sprite inside it does the spinning. The
        // body's rotation, which goes from 1.0 to 1.9 in this loop, shows up in neither.
        EXPECT_FLOAT_EQ(star->starTexture->container->rotation(), 0.0f);
        EXPECT_NEAR(star->starTexture->sprite->rotation(), 40.0f * frame, 1e-3f) << "clockwise on screen";
    }
}

TEST_F(Projectiles, AStarFeedsItsRibbonAndLetsItGoWhenDestroyed) {
    ForwardRefPtr<Shuriken> star = Shuriken::create();
    star->openGLView = layer;
    RibbonTrail* ribbon = RibbonTrail::createType(20);
    star->trail = ribbon;
    for (int i = 0; i < 5; ++i) {
        star->position = Vec2(10.0f * i, 20);
        star->draw();
    }
    // The test never adds the ribbon to the layer; drawing the star does, using the star's
    // openGLView.
    EXPECT_EQ(ribbon->parent(), layer);
    EXPECT_EQ(ribbon->pointCount, 5);
    // The newest position comes first: the last pass of the loop had i = 4, hence x = 40.
    EXPECT_EQ(ribbon->points[0], Vec2(40, 20));
    // This extra reference keeps the ribbon alive after the star has let go of it, so that its
    // parent can still be read. The release at the end pairs with it.
    ribbon->retain();
    // This drops only the test's own reference. The pool still holds the star until the next step,
    // and the ribbon leaves the layer when the star is really destroyed.
    star = nullptr;
    step();  // the autorelease pool lets the star go
    EXPECT_EQ(ribbon->parent(), nullptr);
    ribbon->release();
}

TEST_F(Projectiles, StarParticlesFourAFrameInTheGradientsColoursCycling) {
    struct Case {
        const char* name;
        bool followsMotion;
        float scale;
    };
    Utils::GradientManager gradient;
    const Utils::ColorManagerColor keys[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    gradient.initWithColorStructs(keys, 3);
    const eng::Color3B expected[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

    ForwardRefPtr<Shuriken> star = Shuriken::create();
    star->trailParticleManager = &sparks;
    star->trailGradient = &gradient;
    star->trailParticleScale = 1.5f;
    star->position = Vec2(30, 40);
    star->draw();
    star->position = Vec2(40, 40);
    star->draw();
    ASSERT_EQ(sparks.animations.size(), 8u);
    // The step counts particles and carries over between frames: four per draw make 8 after two.
    EXPECT_EQ(star->trailStep, 8);
    for (size_t i = 0; i < 8; ++i) {
        const ParticleAnimation& p = *sparks.animations[i];
        // Colours follow the running count and do not start again each frame. The second frame
        // begins at particle 4, and 4 % 3 = 1, so its first particle is green.
        EXPECT_EQ(p.sprite->color(), expected[i % 3]) << i;
        EXPECT_EQ(p.speedFactor, 1.5f);
        EXPECT_EQ(p.scaleFactor, 0.5f);
        // The first four particles start where the star was at the first draw, the next four where
        // it was at the second.
        EXPECT_EQ(p.startPosition, i < 4 ? Vec2(30, 40) : Vec2(40, 40));
    }
}

TEST_F(Projectiles, StarBloodFliesAlongItsMotion) {
    ForwardRefPtr<Shuriken> star = Shuriken::create();
    star->trailParticleManager = &blood;
    star->trailFollowsMotion = true;
    star->trailColor = Utils::ColorManagerColor{0.5f, 0, 0, 1};
    star->position = Vec2(100, 100);
    star->draw();
    star->position = Vec2(100, 90);  // straight down
    star->draw();
    ASSERT_EQ(blood.animations.size(), 8u);
    // Only the second draw's drops are checked. A direction needs two positions, and the first
    // draw has no earlier drawn position to measure from.
    for (size_t i = 4; i < 8; ++i) {
        auto* drop = dynamic_cast<GameViewBloodParticleAnimation*>(blood.animations[i].get());
        ASSERT_TRUE(drop);
        // The motion from (100, 100) to (100, 90) is (0, -10), whose angle is -pi/2.
        EXPECT_FLOAT_EQ(drop->direction, static_cast<float>(-M_PI / 2));
        EXPECT_EQ(drop->scaleFactor, 1.5f);
        // 0.5 * 255 is 127.5 and the fraction is cut off, not rounded up, which gives 127.
        EXPECT_EQ(drop->sprite->color(), eng::Color3B(127, 0, 0));
    }
    // Each draw ends with the current position stored as the previous one, ready for the next
    // frame's direction.
    EXPECT_EQ(star->previousPosition, Vec2(100, 90));
}

TEST_F(Projectiles, AStarWhoseGradientHasNoKeyColoursStaysOnItsFirstStep) {
    // A linear ramp has no key colours: the step is 0, never a remainder by zero.
    Utils::GradientManager ramp;
    ramp.initWithStartColorStruct({1, 1, 0, 1}, {0, 0, 1, 1}, 10);
    ForwardRefPtr<Shuriken> star = Shuriken::create();
    star->trailParticleManager = &sparks;
    star->trailGradient = &ramp;
    // A step other than 0 on purpose: the particles must come out in the ramp's starting yellow,
    // (255, 255, 0), although the count says 7.
    star->trailStep = 7;
    star->draw();
    ASSERT_EQ(sparks.animations.size(), 4u);
    for (const auto& p : sparks.animations) EXPECT_EQ(p->sprite->color(), eng::Color3B(255, 255, 0));
}

TEST_F(Projectiles, TheKindsNothingFiresKeepTheirLifeAndTrail) {
    ForwardRefPtr<Bullet> bullet = Bullet::create();
    ForwardRefPtr<Grenade> grenade = Grenade::create();
    ForwardRefPtr<Rocket> rocket = Rocket::create();
    EXPECT_EQ(bullet->remainingHits, 300);
    EXPECT_EQ(bullet->bouncesLeft, 20);
    EXPECT_EQ(grenade->remainingHits, 150);
    EXPECT_EQ(rocket->remainingHits, 600);
    ASSERT_TRUE(rocket->picture);

    // A bullet: one dot in its colour, made once and following it, and its ribbon.
    bullet->openGLView = layer;
    bullet->radius = 3.0f;
    bullet->polygon->color = Utils::ColorManagerColor{1, 0, 0, 1};
    bullet->trail = RibbonTrail::createType(20);
    // Three draws at x = 100, 120 and 140. The dot must end at the last position, and the ribbon
    // must have taken one point from each draw.
    for (int i = 0; i < 3; ++i) {
        bullet->position = Vec2(100.0f + 20.0f * i, 120);
        bullet->draw();
    }
    ASSERT_TRUE(bullet->dotNode);
    EXPECT_EQ(bullet->dotNode->parent(), layer);
    EXPECT_EQ(bullet->dotNode->position(), Vec2(140, 120));
    EXPECT_EQ(bullet->trail->pointCount, 3);
    // Drawing the bullet only updates its nodes; the scene has to be rendered before a pixel can
    // be read. This step also empties the autorelease pool, which matters at the end of the test.
    step();
    EXPECT_TRUE(pixelNear(140, 120, {255, 0, 0, 255}));

    // A grenade: its picture turned as its body is.
    grenade->openGLView = layer;
    grenade->picture = picture();
    grenade->trail = RibbonTrail::createType(20);
    grenade->position = Vec2(20, 30);
    grenade->rotation = 0.5f;
    grenade->draw();
    EXPECT_EQ(grenade->trail->parent(), layer);
    EXPECT_EQ(grenade->picture->container->position(), Vec2(20, 30));
    // The body turns in radians counterclockwise and the node in degrees clockwise, so 0.5 becomes
    // about -28.65.
    EXPECT_NEAR(grenade->picture->container->rotation(), -0.5f * 57.29578f, 1e-3f);

    // Destroyed, both take their nodes out of the scene.
    eng::RefPtr<eng::Node> dot(bullet->dotNode);
    eng::RefPtr<eng::Node> bulletTrail(bullet->trail.get());
    eng::RefPtr<eng::Node> grenadeTrail(grenade->trail.get());
    // No step is needed here, unlike in the star's test: the one above already emptied the pool,
    // so the test's handle is the last reference and the bullet goes at once. The same holds for
    // the grenade.
    bullet = nullptr;
    grenade = nullptr;
    EXPECT_EQ(dot->parent(), nullptr);
    EXPECT_EQ(bulletTrail->parent(), nullptr);
    EXPECT_EQ(grenadeTrail->parent(), nullptr);
}

TEST_F(Projectiles, ThePowerIndicatorLightsItsDotsUpToThePower) {
    eng::VectorNode* node = eng::VectorNode::create();
    layer->addChild(node);
    ShootPowerIndicator indicator;
    ASSERT_TRUE(indicator.initWithOpengGLView(node, 10.0f, 300.0f));
    // A spacing of 10 along a length of 300 gives 30 dots, with dot i at x = 10 * i; the last is
    // at 290, not at 300.
    ASSERT_EQ(indicator.shotPowerDots.size(), 30u);
    EXPECT_EQ(indicator.shotPowerDots[0].position, Vec2(0, 0));
    EXPECT_FLOAT_EQ(indicator.shotPowerDots[0].radius, 2.5f);
    EXPECT_EQ(indicator.shotPowerDots[29].position, Vec2(290, 0));
    // Dots grow from a quarter of the spacing almost up to the whole of it: 2.5 for dot 0 and
    // (0.725 + 0.25) * 10 = 9.75 for dot 29.
    EXPECT_FLOAT_EQ(indicator.shotPowerDots[29].radius, (29.0f / 30.0f * 0.75f + 0.25f) * 10.0f);
    // Along the power gradient: its first colour first.
    const Utils::ColorManagerColor first =
        ThemeManager::sharedInstance()->powerGradient->colorStructForStep(0);
    EXPECT_FLOAT_EQ(indicator.shotPowerDots[0].colour.r, first.red);
    EXPECT_FLOAT_EQ(indicator.shotPowerDots[0].colour.g, first.green);

    indicator.updateWithCenter(Vec2(10, 20), static_cast<float>(M_PI / 2), 0.0f);
    indicator.draw();
    // The triangles of a single dot serve as the unit below. This works because a dot takes the
    // same number of triangles whatever its radius.
    const size_t oneDot = node->triangleCount();
    ASSERT_GT(oneDot, 0u) << "dot 0 shows even at no power";

    indicator.updateWithCenter(Vec2(10, 20), static_cast<float>(M_PI / 2), 0.5f);
    EXPECT_EQ(indicator.visibleDotCount, 15);
    // Drawing adds to what the node already holds, so without clearing, the triangles of the
    // earlier draw would be counted too.
    node->clear();
    indicator.draw();
    // Half of 30 dots gives a count of 15, but drawing includes the dot with that index: dots 0 to
    // 15 are 16. The same rule makes dot 0 show at no power.
    EXPECT_EQ(node->triangleCount(), 16 * oneDot);

    // Full power counts one past the last dot: every dot shows, nothing past them is read.
    indicator.updateWithCenter(Vec2(10, 20), static_cast<float>(M_PI / 2), 1.0f);
    EXPECT_EQ(indicator.visibleDotCount, 30);
    node->clear();
    indicator.draw();
    EXPECT_EQ(node->triangleCount(), 30 * oneDot);
}

}  // namespace
