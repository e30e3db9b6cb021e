// Particle motion and the particle pool, on the headless engine.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "core/effects/ParticleAnimation.h"
#include "core/effects/ParticleManager.h"
#include "engine/base/SharedRandom.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/draw2d/SpriteBatch.h"
#include "engine/testkit/EngineFixture.h"

namespace {

// Motion given by fields, so each case states its own numbers.
struct Motion {
    // By default a particle stays put and does not spin, but the negative life step still runs it
    // out, so a test sets just the fields it is about.
    float gravity = 0, verticalSpeed = 0, minimumVerticalSpeed = 0, horizontalSpeed = 0;
    float rotationSpeed = 0, percentStep = -0.02f, scale = 1;
};

// Feeds the numbers of `motion` into the hooks that reset() goes through. The hooks copy the plain
// values; the speed and scale factors are applied outside them, by the base class.
class TestParticle : public ParticleAnimation {
  public:
    // Copies the motion without starting the particle. The hooks read `motion` when reset() runs,
    // so it can still be replaced between make() and the first reset, as start() in the pool
    // fixture does.
    static ForwardRefPtr<TestParticle> make(const Motion& motion) {
        ForwardRefPtr<TestParticle> p = eng::createAutoreleased<TestParticle>();
        p->motion = motion;
        return p;
    }
    void initializeJump() override {
        // Counts restarts, which lets a test tell a real reset from a particle whose fields merely
        // look fresh.
        ++jumps;
        gravity = motion.gravity;
        verticalSpeed = motion.verticalSpeed;
        minimumVerticalSpeed = motion.minimumVerticalSpeed;
        horizontalSpeed = motion.horizontalSpeed;
    }
    void initializePercent() override { percentStep = motion.percentStep; }
    void initializeRotation() override { rotationSpeed = motion.rotationSpeed; }
    // Returns the scale instead of storing it, unlike the other hooks; the scale factor is
    // multiplied in afterwards, so 2 with a factor of 1.5 ends up as 3.
    float initializeScale() override { return motion.scale; }

    Motion motion;
    int jumps = 0;
};

class Particles : public eng::testkit::EngineFixture {
  protected:
    // A particle with a plain sprite of its own, standing alone.
    ForwardRefPtr<TestParticle> standalone(const Motion& motion, float speedFactor = 1,
                                           float scaleFactor = 1) {
        // The caller still has to set startPosition, if it matters, and call reset() before the
        // first step(). The sprite is set by hand because no manager is there to supply one.
        auto p = TestParticle::make(motion);
        p->sprite = eng::Sprite::create();
        p->speedFactor = speedFactor;
        p->scaleFactor = scaleFactor;
        return p;
    }
};

TEST_F(Particles, LifeRunsOutOnTheExpectedStep) {
    struct Case {
        float percentStep;
        int finishingStep;
    };
    // -0.02 leaves a small positive remainder after fifty single-precision additions.
    const Case cases[] = {{-0.02f, 51}, {-0.25f, 4}, {-0.5f, 2}, {-1.0f, 1}, {-0.1f, 10}};
    for (const Case& c : cases) {
        Motion m;
        m.percentStep = c.percentStep;
        auto p = standalone(m);
        p->reset();
        int steps = 0;
        // The cap turns a particle that never finishes into a failed expectation with 1000 steps
        // instead of a hanging test.
        while (!p->finished && steps < 1000) {
            p->step();
            ++steps;
        }
        EXPECT_EQ(steps, c.finishingStep) << "percent step " << c.percentStep;
    }
}

TEST_F(Particles, NotANumberPercentFinishes) {
    Motion m;
    // Every ordered comparison with NaN is false, so a plain "percent <= 0" check would keep such
    // a particle alive for ever. It has to finish on its first step.
    m.percentStep = std::numeric_limits<float>::quiet_NaN();
    auto p = standalone(m);
    p->reset();
    p->step();
    EXPECT_TRUE(p->finished);
}

TEST_F(Particles, RisesUnderGravityThenFallsAtTerminalSpeed) {
    struct Case {
        const char* what;
        Motion motion;
        float speedFactor;
    };
    Motion direct;
    direct.gravity = 0.7f;
    direct.minimumVerticalSpeed = -4.0f;
    direct.verticalSpeed = 5.0f;
    direct.horizontalSpeed = 1.5f;
    // Sixteen steps use up just 0.016 of the life, so the particle is still running when the last
    // rise is measured.
    direct.percentStep = -0.001f;
    Motion halved = direct;  // the speed factor of 2 doubles it back
    halved.gravity = 0.35f;
    halved.minimumVerticalSpeed = -2.0f;
    halved.verticalSpeed = 2.5f;
    halved.horizontalSpeed = 0.75f;
    const Case cases[] = {{"as given", direct, 1.0f}, {"through the speed factor", halved, 2.0f}};
    // The first rise is the full starting speed, so a step moves the particle before gravity
    // lowers the speed. From then on each rise is 0.7 less, until -3.4 would become -4.1 and is
    // held at the minimum of -4.
    const std::vector<float> rises = {5.0f,  4.3f,  3.6f,  2.9f,  2.2f,  1.5f,  0.8f,  0.1f,
                                      -0.6f, -1.3f, -2.0f, -2.7f, -3.4f, -4.0f, -4.0f, -4.0f};
    for (const Case& c : cases) {
        auto p = standalone(c.motion, c.speedFactor);
        p->startPosition = eng::Vec2(100, 50);
        p->reset();
        for (size_t i = 0; i < rises.size(); ++i) {
            // Measuring the change per step checks the speed itself; the tolerances absorb the
            // rounding of coordinates that are much larger than the moves.
            eng::Vec2 before = p->sprite->position();
            p->step();
            eng::Vec2 after = p->sprite->position();
            EXPECT_NEAR(after.y - before.y, rises[i], 1e-4) << c.what << ", step " << i + 1;
            EXPECT_NEAR(after.x - before.x, 1.5f, 1e-5) << c.what << ", step " << i + 1;
        }
    }
}

TEST_F(Particles, ResetRestartsFromTheStartWithFactorsApplied) {
    Motion m;
    m.rotationSpeed = 10;
    m.percentStep = -0.25f;
    m.scale = 2;
    m.verticalSpeed = 3;
    // The two factors differ so that a mix-up shows: scale is 2 × 1.5 = 3 and speed 3 × 3 = 9,
    // while swapped factors would give 6 and 4.5.
    auto p = standalone(m, /*speedFactor=*/3, /*scaleFactor=*/1.5f);
    p->startPosition = eng::Vec2(7, 9);
    p->reset();
    EXPECT_EQ(p->jumps, 1);
    EXPECT_FLOAT_EQ(p->scale, 3.0f);
    EXPECT_FLOAT_EQ(p->verticalSpeed, 9.0f);
    // Neither the spin nor the life step goes through the speed factor.
    EXPECT_FLOAT_EQ(p->rotationSpeed, 10.0f);
    EXPECT_FLOAT_EQ(p->percentStep, -0.25f);

    p->step();
    // One step leaves percent at 1 - 0.25 = 0.75, and the sprite is drawn at percent times scale,
    // 2.25, so a particle shrinks as it ages.
    EXPECT_FLOAT_EQ(p->sprite->scaleX(), 0.75f * 3.0f);
    EXPECT_FLOAT_EQ(p->sprite->scaleY(), 0.75f * 3.0f);
    // The rotation speed is subtracted, so a positive speed turns the sprite towards negative
    // angles: -10 here and -20 after the second step.
    EXPECT_FLOAT_EQ(p->sprite->rotation(), -10.0f);
    p->step();

    p->reset();
    EXPECT_EQ(p->jumps, 2);
    EXPECT_FALSE(p->finished);
    EXPECT_FLOAT_EQ(p->percent, 1.0f);
    EXPECT_EQ(p->sprite->position(), eng::Vec2(7, 9));
    // The rotation carries over into the next life.
    EXPECT_FLOAT_EQ(p->sprite->rotation(), -20.0f);
}

TEST_F(Particles, RandomPercentIsAWholeThousandthBelowOneAndRepeatsAfterReseeding) {
    eng::SharedRandom::seed(42);
    std::vector<float> first;
    for (int i = 0; i < 2000; ++i) first.push_back(ParticleAnimation::randomPercent());
    float lowest = 1, highest = 0;
    for (float u : first) {
        lowest = std::min(lowest, u);
        highest = std::max(highest, u);
        // Most thousandths have no exact float, so the product is compared with the nearest whole
        // number within a tolerance.
        EXPECT_NEAR(u * 1000.0f, std::round(u * 1000.0f), 1e-3);
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 0.999f);
    EXPECT_LT(lowest, 0.01f);  // the range is used, not a constant
    EXPECT_GT(highest, 0.99f);
    // Seeding again with the same number restarts the shared sequence. The values come from the
    // same arithmetic, so they must match exactly, not just nearly.
    eng::SharedRandom::seed(42);
    for (float u : first) ASSERT_EQ(ParticleAnimation::randomPercent(), u);
}

// ---- The pool ------------------------------------------------------------------------------------

class CountingDelegate : public ParticleManagerDelegate {
  public:
    // Builds a particle without a sprite; the manager attaches one from its batch. The motion is
    // copied as it stands at the time of the call, so later changes to the delegate do not reach
    // particles already made.
    ForwardRefPtr<ParticleAnimation> createAnimation(ParticleManager* manager) override {
        ++calls;
        lastManager = manager;
        return TestParticle::make(motion).get();
    }
    Motion motion;
    int calls = 0;
    ParticleManager* lastManager = nullptr;
};

class ParticlePool : public Particles {
  protected:
    // The scene gets its size before the buffer is made, because the batch takes its content size
    // from the parent. The delegate is in place before a test can ask for a particle.
    void SetUp() override {
        Particles::SetUp();
        scene()->setContentSize({float(frameWidth()), float(frameHeight())});
        manager.delegate = &delegate;
        manager.createParticleBufferWithSize(10, scene());
    }
    void TearDown() override {
        // The buffer goes first, while the scene it hangs under is still set up by the base
        // fixture.
        manager.clearParticleBuffer();
        Particles::TearDown();
    }

    // Runs a particle of `colour` that lives `steps` draws.
    ForwardRefPtr<ParticleAnimation> start(int steps, eng::Vec2 at = {},
                                           Utils::ColorManagerColor colour = {1, 1, 1, 1}) {
        // Life starts at 1, so 2 draws need a step of -0.5 and 10 draws a step of -0.1.
        delegate.motion.percentStep = -1.0f / static_cast<float>(steps);
        auto p = manager.getAnimationOfColor(colour);
        // A particle from the pool still carries the motion it was made with, so the current one
        // is copied in. The cast holds because the delegate makes nothing but TestParticle.
        static_cast<TestParticle*>(p.get())->motion = delegate.motion;
        p->startPosition = at;
        p->speedFactor = 1;
        p->scaleFactor = 1;
        // Adding restarts the particle from its fields, so the motion, start position and factors
        // must all be set before this call.
        manager.addAnimation(p);
        return p;
    }

    // Declared before the manager, which points to it, so that it is destroyed after the manager.
    CountingDelegate delegate;
    ParticleManager manager;
};

TEST_F(ParticlePool, BufferIsABatchUnderTheParentSizedLikeIt) {
    ASSERT_TRUE(manager.batchNode);
    EXPECT_EQ(manager.batchNode->parent(), scene());
    EXPECT_EQ(manager.batchNode->contentSize(), scene()->contentSize());
    EXPECT_FLOAT_EQ(manager.particleSize, 10.0f);
    EXPECT_EQ(manager.parentNode, scene());
}

TEST_F(ParticlePool, EmptyPoolAsksTheDelegateOnceFullPoolHandsOutItsOldest) {
    auto made = manager.getAnimationOfColor({1, 0, 0, 1});
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_EQ(delegate.lastManager, &manager);
    ASSERT_TRUE(made && made->sprite);
    EXPECT_EQ(made->sprite->parent(), manager.batchNode.get());

    // Asks the delegate even though idle particles may exist, and leaves the new one hidden in the
    // pool, which is why the calls go from 1 to 3.
    auto older = manager.createAvailableAnimation();
    auto newer = manager.createAvailableAnimation();
    EXPECT_EQ(delegate.calls, 3);
    EXPECT_FALSE(older->sprite->isVisible());

    // Whatever colour is asked for, the oldest idle particle comes out and is tinted anew.
    auto taken = manager.getAnimationOfColor({0, 0, 1, 1});
    EXPECT_EQ(taken, older);
    EXPECT_EQ(delegate.calls, 3);
    // The first particle was handed out and never returned, so once the older one is taken just
    // the newer is idle.
    ASSERT_EQ(manager.availableAnimations.size(), 1u);
    EXPECT_EQ(manager.availableAnimations.front(), newer);
    EXPECT_TRUE(taken->sprite->isVisible());
    EXPECT_EQ(taken->sprite->color(), eng::Color3B(0, 0, 255));
}

TEST_F(ParticlePool, TintTruncatesAndIgnoresAlpha) {
    struct Case {
        Utils::ColorManagerColor colour;
        eng::Color3B tint;
    };
    // Each channel is multiplied by 255 and cut off, not rounded: 0.5 gives 127.5 and so 127,
    // 0.999 gives 254.7 and so 254.
    const Case cases[] = {
        {{0.5f, 1.0f, 0.0f, 1.0f}, {127, 255, 0}},
        {{0.999f, 0.1f, 0.2f, 0.0f}, {254, 25, 51}},  // alpha 0 still shows the particle
        {{1.5f, -0.5f, 0.25f, 0.5f}, {255, 0, 63}},   // out of range held to a byte
    };
    for (const Case& c : cases) {
        auto p = manager.getAnimationOfColor(c.colour);
        EXPECT_EQ(p->sprite->color(), c.tint);
        EXPECT_EQ(p->sprite->opacity(), 255);
        EXPECT_TRUE(p->sprite->isVisible());
        // Returning the particle makes the next case reuse it, and the opacity of 3 is left on it
        // deliberately: the next request must set it back to 255.
        manager.availableAnimations.push_back(p);
        p->sprite->setOpacity(3);
    }
}

TEST_F(ParticlePool, FinishedParticleIsPooledWithinTheDrawAndHandedOutAgain) {
    // With a step of -0.5 the first draw leaves percent at 0.5 and the second brings it to zero,
    // while the other particle still has about 0.8.
    auto shortLived = start(2);
    auto longLived = start(10);
    manager.draw();
    EXPECT_EQ(manager.animations.size(), 2u);
    EXPECT_TRUE(manager.availableAnimations.empty());
    manager.draw();
    ASSERT_EQ(manager.animations.size(), 1u);
    EXPECT_EQ(manager.animations.front(), longLived);
    ASSERT_EQ(manager.availableAnimations.size(), 1u);
    EXPECT_EQ(manager.availableAnimations.front(), shortLived);
    EXPECT_FALSE(shortLived->sprite->isVisible());
    // Finished particles pass through this list on their way to the pool, and it is empty again by
    // the time draw() returns.
    EXPECT_TRUE(manager.finishedAnimations.empty());

    int calls = delegate.calls;
    auto again = manager.getAnimationOfColor({0, 1, 0, 1});
    EXPECT_EQ(again, shortLived);
    EXPECT_EQ(delegate.calls, calls);
}

// A reserve counts the running particles with the idle ones, makes only what is missing, hidden in
// the batch, and then serves, runs and pools that many without asking the delegate again, in any
// colour; a smaller reserve later makes nothing and drops nothing.
TEST_F(ParticlePool, AReservedPoolServesItsWholeSizeWithoutMakingMore) {
    // One particle is already running, so the reserve of 12 makes 11 more. Its 30 draws outlast
    // the 12 made below, which keeps it at the front of the running list to the end.
    auto running = start(30);
    ASSERT_EQ(delegate.calls, 1);
    manager.reserve(12);
    EXPECT_EQ(delegate.calls, 12);
    EXPECT_EQ(manager.animations.size() + manager.availableAnimations.size(), 12u);
    EXPECT_EQ(manager.batchNode->children().size(), 12u);
    for (const auto& idle : manager.availableAnimations) EXPECT_FALSE(idle->sprite->isVisible());
    // Room is set aside in both lists up front, so all twelve can run, or finish in the same draw,
    // without the vectors growing.
    EXPECT_GE(manager.animations.capacity(), 12u);
    EXPECT_GE(manager.finishedAnimations.capacity(), 12u);

    for (int round = 0; round < 3; ++round) {
        // Takes all 11 idle particles, with lives of 3 and 4 draws in turn. The four draws that
        // follow finish them all, so the next round finds the pool full again.
        for (int i = 0; i < 11; ++i) start(3 + i % 2, {}, {round * 0.3f, 0, 1, 1});
        for (int i = 0; i < 4; ++i) manager.draw();
    }
    EXPECT_EQ(delegate.calls, 12);
    EXPECT_EQ(manager.animations.size() + manager.availableAnimations.size(), 12u);

    manager.reserve(5);
    EXPECT_EQ(delegate.calls, 12);
    EXPECT_EQ(manager.animations.size() + manager.availableAnimations.size(), 12u);
    EXPECT_EQ(manager.animations.front(), running);
}

TEST_F(ParticlePool, AddAnimationRestartsARunningParticle) {
    delegate.motion.verticalSpeed = 2;
    auto p = start(10, {30, 40});
    manager.draw();
    manager.draw();
    // Two draws at speed 2 without gravity lift it from 40 to 44.
    EXPECT_EQ(p->sprite->position(), eng::Vec2(30, 44));
    p->startPosition = {60, 70};
    manager.availableAnimations.clear();
    // Taken off the running list first, so that adding it again does not list it twice; the local
    // pointer keeps it alive meanwhile.
    manager.animations.clear();
    manager.addAnimation(p);
    EXPECT_EQ(p->sprite->position(), eng::Vec2(60, 70));
    EXPECT_FLOAT_EQ(p->percent, 1.0f);
    EXPECT_EQ(static_cast<TestParticle*>(p.get())->jumps, 2);
}

TEST_F(ParticlePool, ClearAnimationsAppendsRunningParticlesToThePoolInOrder) {
    auto a = start(10), b = start(10), c = start(10);
    // Made after the three have started; made earlier, it would have been handed out to the first
    // of them.
    auto idle = manager.createAvailableAnimation();
    manager.draw();
    manager.clearAnimations();
    EXPECT_TRUE(manager.animations.empty());
    ASSERT_EQ(manager.availableAnimations.size(), 4u);
    // The three follow the idle one, in running order.
    std::vector<ForwardRefPtr<ParticleAnimation>> expected = {a, b, c};
    EXPECT_EQ(manager.availableAnimations[0], idle);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(manager.availableAnimations[i + 1], expected[i]) << i;
        EXPECT_FALSE(expected[i]->sprite->isVisible());
    }
    // Drawing with nothing running changes nothing.
    manager.draw();
    EXPECT_EQ(manager.availableAnimations.size(), 4u);
}

// A very small screen (108 × 192) asks for particles under a pixel: they get a one-pixel texture
// without a word; a size that is no size gets one line, not the texture's refusal besides.
TEST_F(Particles, BufferSizesUnderAPixelAndNoSize) {
    struct Case {
        float size;
        bool made;
        std::string line;
    };
    // An empty line stands for no log output at all, so the sizes below one pixel are also checked
    // for silence.
    const Case cases[] = {
        {0.98f, true, ""},
        {0.2f, true, ""},
        {1.0f, true, ""},
        {0.0f, false, "ParticleManager: no particle texture of size 0"},
        {-3.0f, false, "ParticleManager: no particle texture of size -3"},
        {std::nanf(""), false, "ParticleManager: no particle texture of size nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        logs().clear();
        // A new manager for each case starts without a batch, so a batch found afterwards was made
        // by this size. It needs no delegate, as no particle is requested.
        ParticleManager manager;
        manager.createRoundParticleBufferWithSize(c.size, scene());
        EXPECT_EQ(manager.batchNode != nullptr, c.made);
        EXPECT_EQ(logs().lines(), c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line});
        manager.clearParticleBuffer();
    }
}

TEST_F(ParticlePool, NewBufferDropsEveryParticleHeldOnesKeepTheOldBatch) {
    auto held = start(10);
    manager.createAvailableAnimation();
    eng::SpriteBatch* oldBatch = manager.batchNode.get();
    // Keeps the old batch alive past its replacement. Otherwise the pointer checks below could
    // read a destroyed object, or the new batch could turn up at the same address.
    ForwardRefPtr<eng::SpriteBatch> keepOld = oldBatch;
    manager.createRoundParticleBufferWithSize(4, scene());
    EXPECT_TRUE(manager.animations.empty());
    EXPECT_TRUE(manager.availableAnimations.empty());
    EXPECT_NE(manager.batchNode.get(), oldBatch);
    EXPECT_EQ(oldBatch->parent(), nullptr);
    EXPECT_EQ(held->sprite->parent(), oldBatch);
    EXPECT_FLOAT_EQ(manager.particleSize, 4.0f);
}

TEST_F(ParticlePool, ParticlesShowInTheirColourAndVanishWhenDone) {
    manager.createRoundParticleBufferWithSize(20, scene());
    start(3, {60, 120}, {1, 0, 0, 1});
    start(30, {160, 120}, {0, 1, 0, 1});
    // Alpha 0 must not hide this one: it is expected in full, with 0.5 cut off to 127.
    start(30, {260, 120}, {0.5f, 0.5f, 1, 0});
    manager.draw();  // percent 2/3 and 29/30: discs of about 13 and 19 points
    // This is the fixture's step, not a particle's: draw() ages the particles and updates their
    // sprites, and the pixels are read after the frame that follows.
    step();
    dumpFrame("particles_first_frame");
    EXPECT_TRUE(pixelNear(60, 120, {255, 0, 0, 255}, 3));
    EXPECT_TRUE(pixelNear(160, 120, {0, 255, 0, 255}, 3));
    EXPECT_TRUE(pixelNear(260, 120, {127, 127, 255, 255}, 3));
    EXPECT_TRUE(pixelNear(60, 140, {0, 0, 0, 255}, 3));   // outside the small disc
    // The point is 8 across and 8 up from the centre, about 11.3 away. That is beyond the disc's
    // radius of about 9.7, yet each offset alone lies within it, so a square would cover the
    // point.
    EXPECT_TRUE(pixelNear(168, 128, {0, 0, 0, 255}, 3));  // a disc: inside its box, outside the disc
    manager.draw();
    manager.draw();  // the red one finished
    step();
    dumpFrame("particles_after_three_draws");
    EXPECT_TRUE(pixelNear(60, 120, {0, 0, 0, 255}, 3));
    // Green still has 27/30 of its life, a disc of about 18 points, so its centre stays covered.
    EXPECT_TRUE(pixelNear(160, 120, {0, 255, 0, 255}, 3));
}

}  // namespace
