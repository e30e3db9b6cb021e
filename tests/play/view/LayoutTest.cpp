// The layout: once per view, the level scale from the screen and every size that follows from it,
// and the particle pools readied so that the first effects of a level make no particle.
#include "LevelViewFixture.h"

#include "play/animations/GameViewBloodParticleAnimation.h"
#include "play/animations/GameViewParticleAnimation.h"

#include <cmath>
#include <filesystem>
#include <map>

namespace {

using namespace level_test;

// Counts what its particle managers ask it for.
class CountingView : public GameView {
  public:
    // Counts the request before passing it on, so a request that yields no particle would be
    // counted too.
    ForwardRefPtr<ParticleAnimation> createAnimation(ParticleManager* manager) override {
        ++asked[manager];
        return GameView::createAnimation(manager);
    }
    std::map<ParticleManager*, int> asked;
};

// A narrow screen, 320 wide and 568 high, so that the width decides the level scale.
class Layout : public LevelViewOf<320, 568> {
  protected:
    // The fixture's view must be a CountingView, because counting() casts to it without a check.
    ForwardRefPtr<GameView> makeView() override { return eng::createAutoreleased<CountingView>(); }
    CountingView& counting() { return static_cast<CountingView&>(*view); }
    void SetUp() override {
        LevelViewOf::SetUp();
        useOwnResourceRoot();
        // The finger, 60 × 90 (points; a ratio of 2 : 3).
        std::filesystem::create_directories(tempPath("Misc"));
        // The picture has to be on disk before start() lays the view out, since the layout runs
        // once and takes the finger's size from it.
        ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("Misc/finger.png"), 60, 90, kWhitePx));
        theme = markedTheme();
    }
    std::unique_ptr<Theme> theme;
};

TEST_F(Layout, A320By568ScreenGivesEverySizeOfItsLevelScale) {
    start(theme.get());
    GameView& v = *view;
    EXPECT_EQ(v.levelTopPadding, 1.0f);
    EXPECT_EQ(v.levelBottomPadding, 1.0f);
    // The scale is the smaller of two ratios: the width gives 320 / 440 = 0.727, the height less
    // its two paddings 566 / 568 = 0.996.
    const float fs = 320.0f / 440.0f;  // below (568 − 2) / 568
    ASSERT_FLOAT_EQ(GameView::finalScale, fs);
    EXPECT_NEAR(GameView::finalScale, 0.72727f, 1e-5f);
    // Lengths follow the scale and areas its square: the shortest stroke is 2 × 0.727 = 1.4545,
    // and the smallest area is 100 × 0.5289 = 52.89.
    EXPECT_NEAR(std::sqrt(v.minStrokeLengthSquared), 1.4545f, 1e-4f);
    EXPECT_NEAR(v.minCuttableArea, 52.89f, 0.01f);
    EXPECT_EQ(v.levelOrigin, Vec2(160, 284));
    // The limits use the screen's longer side on both axes, from -568 to 2 × 568 = 1136, so the
    // room to the left and right does not depend on the width of 320.
    EXPECT_EQ(v.shapeLimitTop, 1136.0f);
    EXPECT_EQ(v.shapeLimitBottom, -568.0f);
    EXPECT_EQ(v.shapeLimitLeft, -568.0f);
    EXPECT_EQ(v.shapeLimitRight, 1136.0f);
    EXPECT_FLOAT_EQ(v.particleSize, 10 * fs);
    EXPECT_FLOAT_EQ(v.particleManager.particleSize, 10 * fs);
    EXPECT_FLOAT_EQ(v.bloodParticleSize, 2 * fs);
    // The manager's size is twice the view's own blood particle size: 4 against 2, each times the
    // scale.
    EXPECT_FLOAT_EQ(v.bloodParticleManager.particleSize, 4 * fs);
    EXPECT_EQ(v.particleManager.parentNode, v.particleLayer);
    EXPECT_FLOAT_EQ(v.pinSize, 10 * fs);
    EXPECT_FLOAT_EQ(v.ropeEndSize, 5 * fs);
    EXPECT_FLOAT_EQ(v.pinDotInset, 0.1f);
    struct Box {
        const char* name;
        Shapes::Polygon* shape;
        eng::Size size;
    } boxes[] = {{"pin", v.pinShape.get(), {10 * fs, 10 * fs}},
                 {"motor pin", v.motorPinShape.get(), {14 * fs, 14 * fs}},
                 {"rope end", v.ropeEndShape.get(), {5 * fs, 5 * fs}},
                 {"aim line", v.shootLinePolygon.get(), {568, 3 * fs}}};
    // Each shape is a rectangle centred across its own origin. The aim line takes its length of
    // 568 from the longer side unscaled, and only its thickness of 3 follows the scale.
    for (const Box& b : boxes) {
        const eng::Rect box = b.shape->containingBox();
        EXPECT_EQ(b.shape->vertices.size(), 4u) << b.name;
        EXPECT_FLOAT_EQ(box.size.width, b.size.width) << b.name;
        EXPECT_FLOAT_EQ(box.size.height, b.size.height) << b.name;
        EXPECT_FLOAT_EQ(box.midX(), 0.0f) << b.name;
    }
    EXPECT_EQ(v.shootLineLength, 568.0f);
    // The blade guide lines keep 10 and 18 at every scale.
    EXPECT_EQ(v.bladeLine->lineWidth, 10.0f);
    EXPECT_EQ(v.bladeLine->dashLength, 18.0f);
    EXPECT_EQ(v.tutorialLine->lineWidth, 10.0f);
    EXPECT_EQ(v.tutorialLine->dashLength, 18.0f);
    ASSERT_TRUE(v.tutorialFinger);
    EXPECT_EQ(v.tutorialFinger->parent(), v.interfaceLayer);
    EXPECT_EQ(v.tutorialFinger->localZOrder(), 100);
    EXPECT_FALSE(v.tutorialFinger->isVisible());
    // The 60 × 90 file is shown 30 × 45 times the scale, about 21.8 × 32.7, which keeps its ratio
    // of 2 : 3.
    EXPECT_FLOAT_EQ(v.tutorialFinger->contentSize().width, 30 * fs);
    EXPECT_FLOAT_EQ(v.tutorialFinger->contentSize().height, 45 * fs);
    EXPECT_EQ(v.tutorialFinger->anchorPoint(), Vec2(0.45f, 0.85f));
    EXPECT_TRUE(v.bulletTrailSprite);
    EXPECT_TRUE(v.texturesNeedRebuild);
    EXPECT_EQ(v.shotFireManager.fireType, 2);
    EXPECT_FLOAT_EQ(v.explosionFireManager.textureRadius, 100 * fs);
    EXPECT_FLOAT_EQ(v.shotFireManager.textureRadius, 100 * fs);
}

TEST_F(Layout, ASecondLayoutChangesNothing) {
    start(theme.get());
    eng::Sprite* finger = view->tutorialFinger;
    eng::SpriteBatch* particles = view->particleManager.batchNode.get();
    // A scale set since then stays: the layout does not run again.
    GameView::finalScale = 0.5f;
    // finalScale is shared by the whole class, so a layout that ran again would overwrite the 0.5
    // with 0.727. The kept pointers show in the same way that no second finger or particle batch
    // is made.
    view->layout();
    EXPECT_EQ(GameView::finalScale, 0.5f);
    EXPECT_EQ(view->tutorialFinger, finger);
    EXPECT_EQ(view->particleManager.batchNode.get(), particles);
    EXPECT_EQ(view->interfaceLayer->childrenCount(), 9u)
        << "the line node, the life label, one finger, the reset bar, the restart, quit and help buttons "
           "and the skip and power-up views";
}

TEST_F(Layout, EachPoolHoldsTwentyReadyParticlesAskedOnceEach) {
    start(theme.get());
    CountingView& v = counting();
    EXPECT_EQ(v.asked[&v.particleManager], 20);
    EXPECT_EQ(v.asked[&v.bloodParticleManager], 20);
    // The sizes are asserted first because the loops below would pass on an empty pool without
    // checking anything.
    ASSERT_EQ(v.particleManager.availableAnimations.size(), 20u);
    ASSERT_EQ(v.bloodParticleManager.availableAnimations.size(), 20u);
    for (const auto& p : v.particleManager.availableAnimations)
        EXPECT_TRUE(dynamic_cast<GameViewParticleAnimation*>(p.get()));
    for (const auto& p : v.bloodParticleManager.availableAnimations)
        EXPECT_TRUE(dynamic_cast<GameViewBloodParticleAnimation*>(p.get()));

    // A level starts with them; its first twenty effects of each kind take them.
    load(R"({"poly": []})");
    // Nothing hands a particle back during the loop, so twenty requests drain each pool exactly.
    // The counts must still be 20 afterwards, which means that no particle was made while the
    // level ran.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(v.particleManager.getAnimationOfColor(Utils::ColorManagerColor{1, 1, 1, 1}));
        ASSERT_TRUE(v.bloodParticleManager.getAnimationOfColor(Utils::ColorManagerColor{1, 0, 0, 1}));
    }
    EXPECT_EQ(v.asked[&v.particleManager], 20);
    EXPECT_EQ(v.asked[&v.bloodParticleManager], 20);
    // With the pool empty the manager has to ask the view again, so the count rises by one.
    v.particleManager.getAnimationOfColor(Utils::ColorManagerColor{1, 1, 1, 1});
    EXPECT_EQ(v.asked[&v.particleManager], 21) << "the twenty-first is made";

    ParticleManager other;
    // The qualified call goes past the counting override. The view tells its pools apart by the
    // manager's address, and for one that is neither of its own it returns null.
    EXPECT_FALSE(v.GameView::createAnimation(&other)) << "no particle for a manager not the view's";
}

}  // namespace
