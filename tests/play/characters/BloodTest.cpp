// A character's blood: the budget each new emitter draws from, the frames an emitter sprays in
// and when it is dropped, where and which way its drops leave, and their colours.
#include "core/colors/ColorByte.h"
#include "core/colors/ColorManager.h"
#include "core/colors/GradientManager.h"
#include "core/effects/ParticleManager.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/testkit/EngineFixture.h"
#include "play/animations/GameViewBloodParticleAnimation.h"
#include "play/characters/KillablePart.h"
#include "play/characters/KillablePartBlood.h"
#include "play/characters/Victim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Blood drops for a manager of its own.
class Drops : public ParticleManagerDelegate {
  public:
    ForwardRefPtr<ParticleAnimation> createAnimation(ParticleManager*) override {
        return GameViewBloodParticleAnimation::create();
    }
};

// One part of one victim, bleeding into a manager on the running scene.
class Blood : public eng::testkit::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        victim = Victim::create();
        victim->relativeArea = 1.25f;
        part = KillablePart::create();
        victim->addPart(part.get());
        manager.delegate = &drops;
        manager.createRoundParticleBufferWithSize(4.0f, scene());
    }
    void TearDown() override {
        part.reset();
        victim.reset();
        EngineFixture::TearDown();
    }
    // One frame of the part's emitters: the drops it made.
    size_t frame() {
        const size_t before = manager.animations.size();
        part->addBloodParticles(&manager, 0.5f);
        return manager.animations.size() - before;
    }
    KillablePartBlood* bleed(int amount) {
        ForwardRefPtr<KillablePartBlood> blood = KillablePartBlood::create();
        part->addbloodPart(blood.get(), amount);
        return blood.get();
    }

    Drops drops;
    ParticleManager manager;
    ForwardRefPtr<Victim> victim;
    ForwardRefPtr<KillablePart> part;
};

TEST_F(Blood, TwentyOneHitsOf140DrawOnTheBudgetThenEveryEmitterGetsTheSmallBleed) {
    EXPECT_EQ(victim->bloodBudget, 3000);
    for (int hit = 1; hit <= 24; ++hit) {
        SCOPED_TRACE(hit);
        KillablePartBlood* blood = bleed(140);
        if (hit <= 21) {
            EXPECT_EQ(blood->totalFrames, 140);
            EXPECT_EQ(blood->burstFrames, 92);
            EXPECT_EQ(victim->bloodBudget, 3000 - 140 * hit);
        } else {
            EXPECT_EQ(blood->totalFrames, 25);
            EXPECT_EQ(blood->burstFrames, 16);
            EXPECT_EQ(victim->bloodBudget, 25) << "the budget stays at 25";
        }
    }
    EXPECT_EQ(part->bloods.size(), 24u);
    // An amount that spends the budget exactly is still granted.
    victim->bloodBudget = 100;
    KillablePartBlood* last = bleed(100);
    EXPECT_EQ(last->totalFrames, 100);
    EXPECT_EQ(last->burstFrames, 66);
    EXPECT_EQ(victim->bloodBudget, 0);
}

TEST_F(Blood, AnEmitterSpraysThroughItsBurstThenOnlyOnAFourthFrameBelowItsTotalAndIsDroppedAtItsFirstPause) {
    struct Case {
        int burst, total;
        int lastFrame;  // the last frame it sprays in; it is dropped in the next
    } cases[] = {
        {92, 140, 92},  // 140 units: frame 92 is a multiple of 4 below 140
        {16, 25, 16},   // the small bleed
        {99, 150, 98},  // the defaults: 99 is no multiple of 4
        {8, 8, 7},      // frame 8 is a multiple of 4, but not below the total
        {91, 140, 90},  // 91 is none either: the total never counts again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.burst);
        part->bloods.clear();
        ForwardRefPtr<KillablePartBlood> blood = KillablePartBlood::create();
        blood->burstFrames = c.burst;
        blood->totalFrames = c.total;
        part->bloods.pushBack(blood.get());
        for (int f = 1; f <= c.lastFrame; ++f) ASSERT_EQ(frame(), 1u) << "frame " << f;
        EXPECT_EQ(part->bloods.size(), 1u);
        EXPECT_EQ(frame(), 0u);
        EXPECT_TRUE(part->bloods.empty()) << "dropped at its first frame without a drop";
        EXPECT_TRUE(part->finishedBloods.empty());
        EXPECT_EQ(blood->framesEmitted, c.lastFrame + 1);
    }
}

TEST_F(Blood, DropsLeaveFromTheTurnedOffsetAlongTheTurnedAngleSizedByTheVictim) {
    part->position = eng::Vec2(100, 50);
    part->rotation = static_cast<float>(M_PI / 2);
    KillablePartBlood* blood = bleed(140);
    blood->emitOffset = eng::Vec2(10, 0);
    blood->emitAngle = 0.25f;
    ASSERT_EQ(frame(), 1u);
    auto* drop = dynamic_cast<GameViewBloodParticleAnimation*>(manager.animations.back().get());
    ASSERT_TRUE(drop);
    EXPECT_NEAR(drop->startPosition.x, 100.0f, 1e-4);
    EXPECT_NEAR(drop->startPosition.y, 60.0f, 1e-4);
    EXPECT_FLOAT_EQ(drop->direction, 0.25f + static_cast<float>(M_PI / 2));
    EXPECT_EQ(drop->speedFactor, 0.5f);
    EXPECT_EQ(drop->scaleFactor, 1.25f);
    // Without a gradient: the blood colour 1C2EDA.
    EXPECT_EQ(drop->sprite->color(), eng::Color3B(0x1C, 0x2E, 0xDA));
}

TEST_F(Blood, AGradientsStepsRunFromZeroToItsKeyColourCountAndStartOver) {
    const Utils::ColorManagerColor rainbow[] = {
        Utils::ColorManager::colorStructForHex("ff0000"), Utils::ColorManager::colorStructForHex("ffa500"),
        Utils::ColorManager::colorStructForHex("ffff00"), Utils::ColorManager::colorStructForHex("00ff00"),
        Utils::ColorManager::colorStructForHex("0000ff")};
    Utils::GradientManager gradient;
    gradient.initWithColorStructs(rainbow, 5);
    victim->bloodGradient = &gradient;
    KillablePartBlood* blood = bleed(140);
    // Steps 0 to 5 (5 gives key colour 0, so it shows twice in a row), then 0 again.
    const int steps[] = {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0};
    for (int s : steps) {
        SCOPED_TRACE(s);
        ASSERT_EQ(frame(), 1u);
        const Utils::ColorManagerColor& key = rainbow[s % 5];
        EXPECT_EQ(
            manager.animations.back()->sprite->color(),
            eng::Color3B(Utils::colorByte(key.red), Utils::colorByte(key.green), Utils::colorByte(key.blue)));
    }
    EXPECT_EQ(blood->colorStep, 1);
}

TEST_F(Blood, APartLeavesItsVictimWhenItGoesAndACopyJoinsTheSameVictim) {
    ForwardRefPtr<KillablePart> copy = part->copyWithoutShapes();
    ASSERT_TRUE(copy);
    part->isHead = true;
    part->collisionIndex = 4;
    ForwardRefPtr<KillablePart> second = part->copyWithoutShapes();
    EXPECT_EQ(victim->parts.size(), 3u);
    EXPECT_EQ(second->ownerVictim, victim);
    EXPECT_TRUE(second->isHead);
    EXPECT_EQ(second->collisionIndex, 4);
    EXPECT_TRUE(second->drawnByOwner);
    part.reset();
    copy.reset();
    step();  // the autoreleased references go at the end of the frame
    ASSERT_EQ(victim->parts.size(), 1u);
    EXPECT_EQ(victim->parts[0], second.get());
}

}  // namespace
