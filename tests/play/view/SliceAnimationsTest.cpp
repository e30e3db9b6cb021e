// The streak a stroke leaves, chosen by the golden katana or the current sword, its clock (a
// stroke's length × 0.45 ÷ the view's width, counted in frames) and the view's animation list.
#include "LevelViewFixture.h"

#include "play/animations/BloodParticleSliceAnimation.h"
#include "play/animations/FireSliceAnimation.h"
#include "play/animations/HeroSliceAnimation.h"
#include "play/animations/ParticleSliceAnimation.h"
#include "play/animations/SwordSliceAnimation.h"
#include "themes/manager/ThemeManager.h"

#include <typeinfo>

namespace {

using namespace level_test;

// A view 320 wide, so that a stroke's clock is easy to work out, with an empty level. The sword is
// set in a manager shared beyond this fixture, which is why it is saved in SetUp and put back in
// TearDown.
class SliceAnimations : public LevelViewOf<320, 568> {
  protected:
    void SetUp() override {
        LevelViewOf::SetUp();
        savedSword_ = ThemeManager::sharedInstance()->swordTheme;
        ThemeManager::sharedInstance()->swordTheme = swordOfIndex(0);
        // The theme is made and coloured before start() receives a plain pointer to it. The
        // fixture owns it, so it is still there while the base tears the view down.
        theme = markedTheme();
        theme->sliceColor = Utils::ColorManagerColor{0.25f, 0.5f, 0.75f, 1};
        start(theme.get());
        load(R"({"poly": []})");
    }
    void TearDown() override {
        ThemeManager::sharedInstance()->swordTheme = savedSword_;
        LevelViewOf::TearDown();
    }
    std::unique_ptr<Theme> theme;

  private:
    SwordTheme* savedSword_ = nullptr;
};

TEST_F(SliceAnimations, ATenPointStrokeFinishesOnItsFirstFrameAFullWidthOneLasts27) {
    // The reference held here keeps the streak readable after the view's list has let go of it.
    ForwardRefPtr<SliceAnimation> shortStreak = view->addSliceAnimation(Vec2(100, 300), Vec2(110, 300), false);
    ASSERT_TRUE(shortStreak);
    EXPECT_NEAR(shortStreak->totalSteps, 0.84375f, 1e-5f) << "10 × 0.45 ÷ 320 s at 60 steps a second";
    step();
    EXPECT_TRUE(shortStreak->finished);
    // One step of 0.84375 gives 1 / 0.84375 = 1.185. The value is not held at 1, which is why the
    // head is drawn beyond the end point.
    EXPECT_NEAR(shortStreak->percent(), 1.185f, 1e-3f);
    auto* comet = dynamic_cast<SwordSliceAnimation*>(shortStreak.get());
    ASSERT_TRUE(comet && comet->headNode);
    EXPECT_EQ(comet->headNode->opacity(), 0);
    EXPECT_GT(comet->headNode->position().x, 110.0f) << "drawn a little past the stroke's end";
    EXPECT_TRUE(view->animations.empty()) << "let go after the frame it finished on";

    // A stroke across the whole width takes 320 × 0.45 ÷ 320 = 0.45 s, which is 27 steps. The cap
    // of 100 in the loop keeps a streak that never finishes from hanging the test.
    view->addSliceAnimation(Vec2(0, 300), Vec2(320, 300), false);
    int frames = 0;
    while (!view->animations.empty() && frames < 100) {
        step();
        ++frames;
    }
    EXPECT_EQ(frames, 27);
}

TEST_F(SliceAnimations, TheGoldenKatanaOrTheSwordsNumberChoosesTheStreak) {
    const float fs = GameView::finalScale;
    enum Kind { Comet, Fire, Sparks, Blood };
    struct Case {
        int sword;
        bool golden;
        Kind kind;
        // In points before the view's scale, so the expected line width is this times finalScale.
        float width;
    } cases[] = {{0, true, Comet, 2.5f}, {1, true, Comet, 2.5f}, {0, false, Comet, 2.5f}, {1, false, Fire, 12},
                 {2, false, Fire, 12},   {3, false, Fire, 12},   {4, false, Sparks, 2.5f}, {5, false, Sparks, 2.5f},
                 {6, false, Fire, 12},   {7, false, Blood, 2.5f}, {8, false, Blood, 2.5f}, {9, false, Fire, 12},
                 {10, false, Blood, 2.5f}};
    // The same values as the sliceColor given to the theme in SetUp. Only the particle streaks
    // take this colour, while the comet takes the sword's own or, when golden, white.
    const eng::Color4F streakColour(0.25f, 0.5f, 0.75f, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sword) + (c.golden ? " golden" : ""));
        SwordTheme* sword = swordOfIndex(c.sword);
        ASSERT_TRUE(sword);
        ThemeManager::sharedInstance()->swordTheme = sword;
        // Counted before the stroke because no frame runs inside this loop, so the trails of
        // earlier fire cases are still in the manager. Each fire stroke must add exactly one.
        const size_t trails = view->sliceFireManager.animations.size();
        ForwardRefPtr<SliceAnimation> streak = view->addSliceAnimation(Vec2(10, 20), Vec2(200, 20), c.golden);
        ASSERT_TRUE(streak);
        EXPECT_EQ(view->animations.back(), streak.get());
        EXPECT_EQ(streak->parentNode, view->interfaceLayer);
        EXPECT_EQ(streak->startPoint, Vec2(10, 20));
        EXPECT_EQ(streak->endPoint, Vec2(200, 20));
        EXPECT_FLOAT_EQ(streak->lineWidth, c.width * fs);
        EXPECT_FLOAT_EQ(streak->stepLength, 1.0f / 60.0f);
        switch (c.kind) {
            case Comet:
                // typeid asks for the exact class, where a dynamic_cast would also accept a class
                // derived from it. The golden row for sword 1 shows that the katana wins over the
                // number, which alone would give fire.
                EXPECT_EQ(typeid(*streak), typeid(SwordSliceAnimation));
                EXPECT_EQ(streak->color, c.golden ? eng::Color4F(1, 1, 1, 1) : sword->slashColor);
                break;
            case Fire: {
                auto* fire = dynamic_cast<FireSliceAnimation*>(streak.get());
                ASSERT_TRUE(fire);
                ASSERT_TRUE(fire->fireAnimation.isValid());
                EXPECT_EQ(view->sliceFireManager.animations.size(), trails + 1);
                FireAnimation* trail = fire->fireAnimation.get();
                EXPECT_TRUE(sameColour(trail->firstColor, sword->firstFireColor));
                EXPECT_TRUE(sameColour(trail->secondColor, sword->secondFireColor));
                // A sword may have no gradient, and then there is nothing to compare.
                if (sword->gradient) EXPECT_EQ(trail->gradient.stepCount, sword->gradient->stepCount);
                break;
            }
            case Sparks: {
                EXPECT_EQ(typeid(*streak), typeid(ParticleSliceAnimation));
                auto* sparks = dynamic_cast<ParticleSliceAnimation*>(streak.get());
                ASSERT_TRUE(sparks);
                // Sparks and blood go to two different managers of the view, so the address tells
                // whether the streak feeds the right one.
                EXPECT_EQ(sparks->particleManager, &view->particleManager);
                EXPECT_EQ(sparks->particleGradient, sword->gradient.get());
                EXPECT_EQ(sparks->particleSpeedFactor, fs);
                EXPECT_EQ(sparks->color, streakColour) << "the theme's streak colour";
                // The particles take the sword's slash colour although the line itself takes the
                // theme's.
                EXPECT_EQ(sparks->particleColor.red, sword->slashColor.r);
                break;
            }
            case Blood: {
                auto* blood = dynamic_cast<BloodParticleSliceAnimation*>(streak.get());
                ASSERT_TRUE(blood);
                EXPECT_EQ(blood->particleManager, &view->bloodParticleManager);
                EXPECT_EQ(blood->particleGradient, sword->gradient.get());
                EXPECT_EQ(blood->color, streakColour);
                break;
            }
        }
    }
    // Every kind draws on the frame clock and goes when it is done.
    for (int i = 0; i < 40; ++i) step();
    dumpFrame("slice_animations");
    EXPECT_TRUE(view->animations.empty());
}

TEST_F(SliceAnimations, TheHerosDashRunsOnTheStreaksClockWithTheDashPicture) {
    ForwardRefPtr<OutAnimation> dash = view->addHeroSliceAnimation(Vec2(0, 100), Vec2(160, 100));
    auto* hero = dynamic_cast<HeroSliceAnimation*>(dash.get());
    ASSERT_TRUE(hero);
    // The dash does not make a node of its own but moves the one the view keeps, so that node must
    // be hidden again afterwards.
    EXPECT_EQ(hero->heroNode.get(), view->heroDashContext.get());
    // Half the view's width gives half of the 27 steps, 13.5.
    EXPECT_FLOAT_EQ(hero->totalSteps, 160 * 0.45f / 320 * 60);
    step();
    EXPECT_TRUE(view->heroDashContext->isVisible());
    // Drops the test's own reference, so that the dash has to finish and hide its picture without
    // the test keeping it alive. The 21 frames in all are more than the 14 it needs.
    dash.reset();
    step(20);
    EXPECT_FALSE(view->heroDashContext->isVisible()) << "hidden again once the dash is over";
}

}  // namespace
