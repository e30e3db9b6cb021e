// The frame clock and the play animations on it: streak pictures and fading, the hero's dash, the
// falling rope, the fire streak's hold on its trail, kinematic paths, and the view's particles.
#include "play/animations/BloodParticleSliceAnimation.h"
#include "engine/base/AutoreleasePool.h"
#include "play/animations/FireSliceAnimation.h"
#include "play/animations/GameViewBloodParticleAnimation.h"
#include "play/animations/GameViewParticleAnimation.h"
#include "play/animations/HeroSliceAnimation.h"
#include "play/animations/KinematicAnimation.h"
#include "play/animations/ParticleSliceAnimation.h"
#include "play/animations/RopeAnimation.h"
#include "play/animations/StepAnimationTimer.h"
#include "play/animations/SwordSliceAnimation.h"

#include "core/colors/GradientManager.h"
#include "core/effects/FireAnimationManager.h"
#include "core/effects/ParticleManager.h"
#include "core/metrics/DeviceInfo.h"
#include "core/physics/Box2DBodyDescriptor.h"
#include "core/physics/Box2DFixtureDescriptor.h"
#include "core/physics/Box2DWorld.h"
#include "engine/base/SharedRandom.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/testkit/EngineFixture.h"
#include "play/elements/CuttableComposedShape.h"
#include "play/elements/CuttablePolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using eng::Vec2;

// One frame at 60 a second. Durations below are written as n * kStep so that an animation lasts n
// draws.
constexpr float kStep = 1.0f / 60.0f;

TEST(AnimationClock, ATenthOfASecondAndAHalfIsTwelveStepsFinishedOnTheTwelfth) {
    ForwardRefPtr<StepAnimationTimer> timer = StepAnimationTimer::create();
    // 0.2 s at 60 steps a second is 12 steps. The quotient is compared as a float because 1/60 has
    // no exact binary value.
    timer->initWithDuration(0.2f, kStep);
    EXPECT_FLOAT_EQ(timer->totalSteps, 12.0f);
    EXPECT_EQ(timer->scale, 1.0f);
    EXPECT_EQ(timer->stepIncrement, 1.0f);
    timer->nextStep();
    EXPECT_FLOAT_EQ(timer->percent(), 1.0f / 12.0f);
    // Step 1 was taken above, so the loop covers steps 2 to 11 and the call after it is the
    // twelfth.
    for (int i = 2; i < 12; ++i) {
        timer->nextStep();
        EXPECT_FALSE(timer->finished) << "step " << i;
    }
    timer->nextStep();
    EXPECT_TRUE(timer->finished);
    timer->restart();
    EXPECT_FALSE(timer->finished);
    EXPECT_EQ(timer->elapsedSteps, 0.0f);
}

class Animations : public eng::testkit::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        DeviceInfo::getInstance()->init(eng::Size(320, 240));
        // create() hands back an autoreleased node, so it is the scene that keeps it alive; the
        // raw member pointer holds no reference.
        layer = eng::Node::create();
        scene()->addChild(layer);
    }
    eng::Node* layer = nullptr;
};

// The stroke is 100 points long and lasts ten frames, so the head advances 10 points a frame from
// x = 50. Each frame compares opacity, head position and tail length with values worked out from
// percent().
TEST_F(Animations, ASwordStreakIsOpaqueToHalfWayThenFadesItsTailGrowingPastFourWidths) {
    ForwardRefPtr<SwordSliceAnimation> streak = SwordSliceAnimation::create();
    streak->parentNode = layer;
    streak->lineWidth = 5.0f;
    streak->color = eng::Color4F(1, 0, 0, 1);
    streak->startPoint = Vec2(50, 100);
    streak->endPoint = Vec2(150, 100);
    streak->initWithDuration(10 * kStep, kStep);
    for (int frame = 1; frame <= 10; ++frame) {
        SCOPED_TRACE(frame);
        streak->draw();
        const float p = streak->percent();
        ASSERT_TRUE(streak->headNode && streak->tailNode);
        // Full until half way, then linear down to 0. At p = 0.7 it is (1 - 2 * 0.2) * 255 = 153.
        // The comparison allows a difference of 1 because the cast drops the fraction, and
        // rounding in p can tip it across a whole number.
        const int opacity = p > 0.5f ? static_cast<int>((1.0f - 2.0f * (p - 0.5f)) * 255.0f) : 255;
        EXPECT_NEAR(streak->headNode->opacity(), std::max(opacity, 0), 1);
        EXPECT_EQ(streak->tailNode->opacity(), streak->headNode->opacity());
        // The head runs along the stroke; the tail is 20 long until the head is farther than that.
        EXPECT_NEAR(streak->headNode->position().x, 50 + 100 * p, 1e-3f);
        // The tail's basic length is four line widths, 4 * 5 = 20. At frame 2 the head is 20 away
        // and the scale is still 1; at frame 5 it is 50 away and the scale is 50 / 20 = 2.5.
        EXPECT_FLOAT_EQ(streak->tailNode->scaleX(), 100 * p > 20 ? 100 * p / 20 : 1.0f);
        // At frame 5 the head is at x = 100 and the streak is still opaque, so plain red can be
        // expected. The frame has to be rendered by step() before its pixels are read.
        if (frame == 5) {
            step();
            dumpFrame("animation_sword_streak");
            EXPECT_TRUE(pixelNear(100, 100, eng::Color4B(255, 0, 0, 255))) << "the head";
            EXPECT_TRUE(pixelNear(60, 100, eng::Color4B(255, 0, 0, 255), 40)) << "the tail reaches back";
        }
    }
    EXPECT_TRUE(streak->finished);
    EXPECT_EQ(streak->headNode->opacity(), 0);
    // The stroke runs straight right, so its angle is 0 and the negated rotation is minus zero,
    // which compares equal to plain 0.
    EXPECT_EQ(streak->tailNode->rotation(), -0.0f);
    EXPECT_EQ(streak->headNode->parent(), layer);
    // A negative order puts the pictures beneath siblings left at the default 0.
    EXPECT_EQ(streak->headNode->localZOrder(), -1);
    eng::VectorNode* head = streak->headNode.get();
    // The extra reference keeps the head node alive after the streak is gone, so its parent can
    // still be asked for. It is given back at the end.
    head->retain();
    streak.reset();
    step();
    EXPECT_FALSE(head->parent()) << "a streak takes its pictures with it";
    head->release();
}

TEST_F(Animations, TheTailPointsBackAlongTheStroke) {
    ForwardRefPtr<SwordSliceAnimation> streak = SwordSliceAnimation::create();
    streak->parentNode = layer;
    streak->lineWidth = 2.0f;
    streak->startPoint = Vec2(0, 0);
    streak->endPoint = Vec2(0, 50);
    // One step long, so the first draw already brings the head to the end of the stroke.
    streak->initWithDuration(kStep, kStep);
    streak->draw();
    // A node's rotation runs clockwise in degrees, so the stroke's counter-clockwise 90 is
    // negated.
    EXPECT_FLOAT_EQ(streak->tailNode->rotation(), -90.0f) << "a stroke straight up: the tail turned to point down";
}

TEST_F(Animations, TheHerosDashFacesTheWayItRunsAndHidesWhenItEnds) {
    eng::Node* hero = eng::Node::create();
    layer->addChild(hero);
    // Hidden beforehand, so that the first draw has to be what shows the hero. The second case
    // starts hidden as well, since the end of the first dash hid it again.
    hero->setVisible(false);
    struct Case {
        Vec2 from, to;
        // The picture is mirrored with -1 when the stroke runs left and left at 1 when it runs
        // right; the climb from 50 to 80 in the second case plays no part.
        float scaleX;
    } cases[] = {{{200, 50}, {100, 50}, -1.0f}, {{100, 50}, {200, 80}, 1.0f}};
    for (const Case& c : cases) {
        ForwardRefPtr<HeroSliceAnimation> dash = HeroSliceAnimation::create();
        dash->heroNode = hero;
        dash->startPoint = c.from;
        dash->endPoint = c.to;
        dash->initWithDuration(4 * kStep, kStep);
        dash->draw();
        EXPECT_TRUE(hero->isVisible());
        EXPECT_EQ(hero->scaleX(), c.scaleX);
        // After one of four frames a quarter of the way is done: 200 to 175 in the first case, 100
        // to 125 in the second.
        EXPECT_NEAR(hero->position().x, c.from.x + 0.25f * (c.to.x - c.from.x), 1e-3f);
        dash.reset();
        step();  // the autorelease pool lets it go
        EXPECT_FALSE(hero->isVisible());
    }
}

TEST_F(Animations, ACutRopeFallsAPointAFrameAndFadesOverItsTwelveFrames) {
    ForwardRefPtr<CuttableRopeRepresentation> rope = CuttableRopeRepresentation::create();
    ASSERT_TRUE(rope->init(Vec2(100, 200), Vec2(200, 200), 588.6f, 120, 10, 4.0f, Utils::ColorManagerColor{1, 1, 1, 1},
                           Utils::ColorManagerColor{1, 1, 1, 1}, layer));
    // The rope gets its lines and is drawn once before setRope, which takes the snapshot that
    // falls in its place.
    rope->updateLines();
    rope->draw();
    ForwardRefPtr<RopeAnimation> fall = RopeAnimation::create();
    fall->initWithDuration(0.2f, kStep);
    fall->fallStep = -0.75f;  // − the level scale
    fall->setRope(rope.get());
    ASSERT_TRUE(fall->snapshot);
    EXPECT_EQ(fall->snapshot->parent(), layer);
    // Taken before the first draw, because each draw moves the snapshot by fallStep: after twelve
    // frames it is 12 * 0.75 = 9 points lower.
    const float y0 = fall->snapshot->position().y;
    for (int frame = 1; frame <= 12; ++frame) {
        fall->draw();
        EXPECT_FLOAT_EQ(fall->snapshot->position().y, y0 - 0.75f * frame);
        // The fade is linear and the fraction is dropped: at frame 3, 0.75 * 255 = 191.25 becomes
        // 191, and at frame 12 it reaches 0.
        EXPECT_EQ(fall->snapshot->opacity(), static_cast<int>((1.0f - frame / 12.0f) * 255.0f)) << frame;
        EXPECT_EQ(fall->finished, frame == 12);
    }
    EXPECT_FALSE(fall->rope) << "the rope is let go after its frame";
    eng::Node* snapshot = fall->snapshot.get();
    snapshot->retain();
    fall.reset();
    step();
    EXPECT_FALSE(snapshot->parent());
    snapshot->release();
}

TEST_F(Animations, AFireStreakFeedsItsTrailUntilTheTrailIsGone) {
    FireAnimationManager fire;
    // The streaks made here are autoreleased: they go before the manager their handles name.
    eng::AutoreleasePool::Scope streaks;
    fire.setOpenGLView(layer);
    fire.createFireBufferAndTextureWithRadius(10.0f);
    fire.fireType = 1;
    // Builds a five-frame streak with a trail of its own. The manager takes ownership of the trail
    // and the streak keeps only a handle, which can outlive what it names, so it is checked with
    // isValid() before use.
    auto make = [&] {
        ForwardRefPtr<FireSliceAnimation> streak = FireSliceAnimation::create();
        streak->lineWidth = 12.0f;
        streak->startPoint = Vec2(20, 20);
        streak->endPoint = Vec2(200, 20);
        streak->initWithDuration(5 * kStep, kStep);
        auto trail = std::make_unique<FireAnimation>();
        trail->firstColor = Utils::ColorManagerColor{1, 0.5f, 0, 1};
        trail->secondColor = Utils::ColorManagerColor{1, 1, 0, 1};
        streak->fireAnimation = fire.addFireAnimation(std::move(trail));
        return streak;
    };
    ForwardRefPtr<FireSliceAnimation> streak = make();
    ASSERT_TRUE(streak->fireAnimation.isValid());
    streak->draw();
    EXPECT_FALSE(streak->fireAnimation.get()->elements.empty()) << "a burst at the head";
    // Ended, the streak lets its trail go: the manager drops it once its flames have burnt out.
    streak.reset();
    // The trail is still listed here, as its flames are burning; the assertion also guards the
    // front() call that follows.
    ASSERT_EQ(fire.animations.size(), 1u);
    EXPECT_TRUE(fire.animations.front()->removeWhenEmpty);
    // The bound of 200 draws makes a trail that fails to burn out show up in the next check
    // instead of looping for ever.
    for (int i = 0; i < 200 && !fire.animations.empty(); ++i) fire.draw();
    EXPECT_TRUE(fire.animations.empty());

    // A manager reset while a streak runs: its handle goes stale and it draws nothing more.
    streak = make();
    streak->draw();
    fire.reset();
    EXPECT_FALSE(streak->fireAnimation.isValid());
    // Drawing with a stale handle must neither touch the dropped trail nor add a new one to the
    // manager.
    streak->draw();
    EXPECT_TRUE(fire.animations.empty());
    streak.reset();
}

// The step is the count modulo the number of key colours: with three keys, 2 gives 2, 3 wraps to 0
// and 7 gives 1. A ramp made from two end colours, an empty list and a null gradient give 0, so
// there is no division by zero.
TEST(StreakParticleColours, TheStepRunsThroughTheKeyColoursAndIsZeroWithoutThem) {
    Utils::GradientManager list, ramp;
    const Utils::ColorManagerColor keys[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    list.initWithColorStructs(keys, 3);
    ramp.initWithStartColorStruct(keys[0], keys[2], 10);
    Utils::GradientManager empty;
    // The array is passed with a count of 0, which leaves a gradient that was set up but has no
    // colours.
    empty.initWithColorStructs(keys, 0);
    struct Case {
        const Utils::GradientManager* gradient;
        int count, step;
    } cases[] = {{&list, 0, 0}, {&list, 2, 2}, {&list, 3, 0}, {&list, 7, 1}, {&ramp, 7, 0}, {&empty, 5, 0},
                 {nullptr, 5, 0}};
    for (const Case& c : cases) EXPECT_EQ(ParticleSliceAnimation::colourStep(c.gradient, c.count), c.step) << c.count;
}

// The fixture is itself the delegate of both managers and decides what particle each one gets by
// comparing the manager's address. A manager added here needs its own branch, or it receives the
// plain kind.
class ParticleStreaks : public Animations, public ParticleManagerDelegate {
  protected:
    ForwardRefPtr<ParticleAnimation> createAnimation(ParticleManager* manager) override {
        if (manager == &blood) return GameViewBloodParticleAnimation::create();
        return GameViewParticleAnimation::create();
    }
    void SetUp() override {
        Animations::SetUp();
        // The delegates are set before a streak runs, because the managers call them to make each
        // particle.
        sparks.delegate = this;
        blood.delegate = this;
        sparks.createParticleBufferWithSize(4, layer);
        blood.createRoundParticleBufferWithSize(4, layer);
    }
    ParticleManager sparks, blood;
};

TEST_F(ParticleStreaks, FourParticlesAFrameInTheGradientsColoursOrThePlainOne) {
    Utils::GradientManager gradient;
    const Utils::ColorManagerColor keys[2] = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    gradient.initWithColorStructs(keys, 2);
    ForwardRefPtr<ParticleSliceAnimation> streak = ParticleSliceAnimation::create();
    streak->parentNode = layer;
    streak->lineWidth = 2.0f;
    streak->startPoint = Vec2(0, 100);
    streak->endPoint = Vec2(100, 100);
    streak->initWithDuration(4 * kStep, kStep);
    streak->particleManager = &sparks;
    // Two keys, so the four particles of a frame alternate: counts 0 and 2 are red, 1 and 3 are
    // blue.
    streak->particleGradient = &gradient;
    streak->particleSpeedFactor = 0.5f;
    streak->draw();
    ASSERT_EQ(sparks.animations.size(), 4u);
    EXPECT_EQ(streak->particleCount, 4);
    for (size_t i = 0; i < 4; ++i) {
        ParticleAnimation& p = *sparks.animations[i];
        // After one of four frames the head is a quarter along the 100-point stroke, at x = 25,
        // and the whole burst starts from there.
        EXPECT_EQ(p.startPosition, Vec2(25, 100));
        EXPECT_EQ(p.speedFactor, 0.5f);
        EXPECT_EQ(p.scaleFactor, 0.7f);
        EXPECT_EQ(p.sprite->color(), i % 2 == 0 ? eng::Color3B(255, 0, 0) : eng::Color3B(0, 0, 255));
    }
    // Without a gradient: the plain colour.
    streak->particleGradient = nullptr;
    streak->particleColor = Utils::ColorManagerColor{0, 1, 0, 1};
    streak->draw();
    ASSERT_EQ(sparks.animations.size(), 8u);
    // The second burst is appended after the first, at indices 4 to 7, so the last entry belongs
    // to the frame drawn without a gradient.
    EXPECT_EQ(sparks.animations[7]->sprite->color(), eng::Color3B(0, 255, 0));
}

TEST_F(ParticleStreaks, BloodDropsAreLargeAndFlyAlongTheStroke) {
    ForwardRefPtr<BloodParticleSliceAnimation> streak = BloodParticleSliceAnimation::create();
    streak->parentNode = layer;
    streak->startPoint = Vec2(100, 0);
    streak->endPoint = Vec2(100, 100);
    streak->initWithDuration(4 * kStep, kStep);
    streak->particleManager = &blood;
    streak->draw();
    ASSERT_EQ(blood.animations.size(), 4u);
    for (const auto& p : blood.animations) {
        // The manager stores base pointers; the cast shows that the delegate was asked and chose
        // the blood kind for this manager.
        auto* drop = dynamic_cast<GameViewBloodParticleAnimation*>(p.get());
        ASSERT_TRUE(drop);
        // The stroke runs from (100, 0) to (100, 100), so its angle is a quarter turn. The drop's
        // speed then lies wholly in the vertical part, and the horizontal part is only rounding
        // error.
        EXPECT_FLOAT_EQ(drop->direction, static_cast<float>(M_PI / 2));
        EXPECT_EQ(drop->scaleFactor, 2.5f);
        EXPECT_NEAR(drop->horizontalSpeed, 0.0f, 1e-5f) << "straight up the stroke";
        EXPECT_GE(drop->verticalSpeed, 2.0f);
    }
}

TEST(ViewParticles, EachKindStartsWithItsTablesValues) {
    // A fixed seed gives the same draws on each run; the 50 resets sample the random ranges, whose
    // bounds are checked below.
    eng::SharedRandom::seed(7);
    ForwardRefPtr<GameViewParticleAnimation> plain = GameViewParticleAnimation::create();
    ForwardRefPtr<GameViewBloodParticleAnimation> drop = GameViewBloodParticleAnimation::create();
    // The two pointers have different types, and a braced list in a for loop needs a single one,
    // hence the casts to the base.
    for (ParticleAnimation* p : {static_cast<ParticleAnimation*>(plain.get()), static_cast<ParticleAnimation*>(drop.get())}) {
        p->speedFactor = 2.0f;
        p->scaleFactor = 1.0f;
    }
    // Set before reset(), which splits the speed into its two parts along this direction.
    drop->direction = static_cast<float>(M_PI);
    for (int i = 0; i < 50; ++i) {
        plain->reset();
        drop->reset();
        // Speeds, gravity and the lowest speed times the speed factor 2.
        EXPECT_FLOAT_EQ(plain->gravity, 1.4f);
        EXPECT_FLOAT_EQ(plain->minimumVerticalSpeed, -8.0f);
        EXPECT_FLOAT_EQ(plain->rotationSpeed, -9.0f);
        EXPECT_FLOAT_EQ(plain->percentStep, -0.02f);
        // The sign is random, so the size is checked: 0.1 to 3.1 before the factor of 2 gives 0.2
        // to 6.2.
        EXPECT_GE(std::fabs(plain->horizontalSpeed), 0.2f);
        EXPECT_LT(std::fabs(plain->horizontalSpeed), 6.2f);
        EXPECT_GE(plain->verticalSpeed, 2.8f);
        EXPECT_LT(plain->verticalSpeed, 16.8f);
        EXPECT_GE(plain->scale, 1.0f);
        EXPECT_LT(plain->scale, 1.2f);
        EXPECT_FLOAT_EQ(drop->gravity, 0.6f);
        EXPECT_FLOAT_EQ(drop->minimumVerticalSpeed, -10.0f);
        EXPECT_EQ(drop->rotationSpeed, 0.0f);
        EXPECT_FLOAT_EQ(drop->percentStep, -0.02f);
        // Pointing left, the horizontal speed is -(3r + 2) * 2: -4 at r = 0, approaching but not
        // reaching -10 as r nears 1.
        EXPECT_LE(drop->horizontalSpeed, -4.0f) << "along its direction, at 3r + 2 before the factor";
        EXPECT_GT(drop->horizontalSpeed, -10.0f);
        // The float nearest to pi is not exactly pi, so its sine leaves a tiny vertical speed
        // instead of 0.
        EXPECT_NEAR(drop->verticalSpeed, 0.0f, 1e-4f);
        EXPECT_GE(drop->scale, 1.0f);
        EXPECT_LT(drop->scale, 1.5f);
    }
}

TEST(ViewParticles, APlainParticleDriftsLeftOrRightWithEvenChance) {
    eng::SharedRandom::seed(12345);
    ForwardRefPtr<GameViewParticleAnimation> p = GameViewParticleAnimation::create();
    p->speedFactor = 1.0f;
    int left = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        p->reset();
        if (p->horizontalSpeed < 0.0f) ++left;
    }
    // The bounds are 1800 and 2200 of 4000. An even chance has a standard deviation of about 32,
    // so 200 either way is over six of them. Multiplying before dividing keeps the integer
    // arithmetic exact.
    EXPECT_GT(left, n * 45 / 100);
    EXPECT_LT(left, n * 55 / 100);
}

// A kinematic body of one 10 × 10 piece at (100, 100) in a world of ratio 1, moved 1 point a
// frame (60 units a second).
class KinematicPaths : public ::testing::Test {
  protected:
    void SetUp() override {
        // Gravity is on, yet a kinematic body ignores it and moves only by the velocity it is
        // given, so the paths stay straight.
        world = AssignForwardRef(new Box2DWorld(b2Vec2(0, -9.81f)));
        // With a ratio of 1 a point equals a world unit, so the speeds and positions below need no
        // conversion.
        world->ratio = 1.0f;
        body = CuttableComposedShape::create();
        CuttablePolygon* piece = CuttablePolygon::create();
        piece->setAsBoxOfSize(eng::Size(10, 10));
        body->addShape(piece);
        // The descriptors and the position are filled in before addShape, which builds the Box2D
        // body from them.
        body->bodyDescriptor = Box2DBodyDescriptor::kinematicBody();
        body->fixtureDescriptor = AssignForwardRef(new Box2DFixtureDescriptor());
        body->position = Vec2(100, 100);
        ASSERT_TRUE(world->addShape(body.get()));
    }
    // The path's moves from points 0, (30, 0), (30, 40), out and back or one way.
    ForwardRefPtr<KinematicAnimation> path(bool andBack) {
        ForwardRefPtr<KinematicAnimation> a = KinematicAnimation::create();
        a->shape = body.get();
        a->world = world.get();
        a->speed = 60.0f;
        // After the first entry, each waypoint is an offset from the one before, not a position:
        // (30, 0) and then (0, 40) lead to (30, 40).
        a->waypoints = {{0, 0}, {30, 0}, {0, 40}};
        // The way back is the same moves negated in reverse order, so the offsets add up to zero
        // and the body ends where it began.
        if (andBack) a->waypoints.insert(a->waypoints.end(), {{0, -40}, {-30, 0}});
        body->kinematicAnimation = a;
        return a;
    }
    // Runs frames as the frame loop does (step, synchronise, path) and notes where the body is
    // each time it begins a new move.
    std::vector<Vec2> corners(KinematicAnimation& a, int frames) {
        std::vector<Vec2> seen;
        int index = a.waypointIndex;
        for (int i = 0; i < frames; ++i) {
            // The order matters: the step moves the Box2D body, synchronising copies its place to
            // the shape, and only then can update() see that a waypoint is reached.
            world->step();
            world->synchronizeShape(body.get());
            a.update();
            // The first frame is noted whatever the index does, so the list begins with the
            // starting point.
            if (a.waypointIndex != index || (i == 0)) seen.push_back(body->position);
            index = a.waypointIndex;
        }
        return seen;
    }
    // Members are destroyed in reverse order, so the shape lets go before the world that holds its
    // Box2D body.
    ForwardRefPtr<Box2DWorld> world;
    ForwardRefPtr<CuttableComposedShape> body;
};

::testing::AssertionResult near(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
    // The lengths are compared first, because the loop below indexes both lists by the same
    // number.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " corners, not " << expected.size();
    for (size_t i = 0; i < actual.size(); ++i) {
        // The positions are sums of many 1/60-second moves, so they are compared within a
        // thousandth of a point.
        if (std::fabs(actual[i].x - expected[i].x) > 1e-3f || std::fabs(actual[i].y - expected[i].y) > 1e-3f)
            return ::testing::AssertionFailure() << "corner " << i << " at (" << actual[i].x << ", " << actual[i].y
                                                 << ")";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(KinematicPaths, OutAndBackVisitsEveryPointAndComesRoundAgain) {
    ForwardRefPtr<KinematicAnimation> a = path(true);
    // The moves are 30, 40, 40 and 30 points long: corners on frames 1, 31, 71, 111, 141, 171.
    EXPECT_TRUE(near(corners(*a, 172), {{100, 100}, {130, 100}, {130, 140}, {130, 100}, {100, 100}, {130, 100}}));
    EXPECT_EQ(a->state, 1);
}

TEST_F(KinematicPaths, OneWayJumpsBackToItsStartAtTheEnd) {
    ForwardRefPtr<KinematicAnimation> a = path(false);
    // The moves of 30 and 40 put the corners on frames 1, 31, 71 and 101. At frame 71 the body is
    // set back to (100, 100) at once, so (130, 140) is not among the positions noted.
    EXPECT_TRUE(near(corners(*a, 102), {{100, 100}, {130, 100}, {100, 100}, {130, 100}}));
    EXPECT_TRUE(body->body->IsAwake());
    // Up the second move now.
    EXPECT_NEAR(body->body->GetLinearVelocity().x, 0.0f, 1e-3f);
    EXPECT_NEAR(body->body->GetLinearVelocity().y, 60.0f, 1e-3f);
}

TEST_F(KinematicPaths, APathOfOneEntryDoesNothing) {
    ForwardRefPtr<KinematicAnimation> a = KinematicAnimation::create();
    a->shape = body.get();
    a->world = world.get();
    // The speed is set, so the body's standing still comes from the path having no second entry to
    // move to.
    a->speed = 60.0f;
    a->waypoints = {{0, 0}};
    a->update();
    EXPECT_EQ(a->state, 0);
    EXPECT_EQ(body->body->GetLinearVelocity().x, 0.0f);
}

}  // namespace
