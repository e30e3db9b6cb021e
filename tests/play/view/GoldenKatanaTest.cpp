// The armed golden katana's stroke on the manual clock: the frozen world and blocked input, the
// spinning rays, the golden hero's flight, the cut at 0.65 s that only the golden katana makes,
// the end at 0.9 s, and a view taken off the stage mid-effect.
#include "LevelStoresFixture.h"
#include "StrokeFixture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/draw2d/Sprite.h"
#include "engine/event/EventDispatcher.h"
#include "play/powerup/PowerUpView.h"

#include <cmath>
#include <filesystem>
#include <vector>

namespace {

using namespace stores_test;
using stroke_test::bodyElement;
using stroke_test::box;

class GoldenKatana : public LevelStoresOf<440, 570> {
  protected:
    void SetUp() override {
        LevelStoresOf::SetUp();
        view->showPowerUpButton = true;
        view->par = 2;
        view->updateButtonVisibility();
        // The hero, and a body only the golden katana cuts.
        load(R"({"poly": [{"t": 0, "ki": true, "ce": [-150, -100], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 0}, )" +
             bodyElement(1, Vec2(60, 0), {box(-30, -60, 30, 60)}, R"("sc": false)") + "]}");
        katana.count = 2;
        view->powerUpViewUse(view->powerUpView, PowerUpTypeGoldenKatana);
    }
    void TearDown() override {
        eng::AutoreleasePool::current().drain();
        LevelStoresOf::TearDown();
    }
    // A stroke in level points: down, two moves, up.
    void stroke(Vec2 a, Vec2 b) {
        const Vec2 va = viewPoint(a), vb = viewPoint(b);
        eng::EventDispatcher* touches = eng::EventDispatcher::instance();
        touches->touchBegan(view->convertToWorldSpace(va));
        touches->touchMoved(view->convertToWorldSpace((va + vb) * 0.5f));
        touches->touchMoved(view->convertToWorldSpace(vb));
        touches->touchEnded(view->convertToWorldSpace(vb));
    }
    size_t bodyCount() const {
        size_t n = 0;
        for (Shapes::Shape* shape : view->world->shapes) n += dynamic_cast<CuttableComposedShape*>(shape) != nullptr;
        return n;
    }
    int blocks() const { return InteractionsManager::sharedInstance()->ignoreCount; }
};

TEST_F(GoldenKatana, TheEffectRunsItsTimelineAndTheStrokeCutsWhatOnlyTheKatanaMay) {
    const size_t bodies = bodyCount();
    const float W = 440;
    stroke(Vec2(0, 0), Vec2(140, 0));
    // At touch-up: one frame stepped, then frozen, input blocked, the rays at 0.
    EXPECT_TRUE(view->physicsFrozen);
    EXPECT_EQ(blocks(), 1);
    EXPECT_EQ(view->touchState, 1);
    ASSERT_TRUE(view->goldenRaySprite);
    EXPECT_EQ(view->goldenRaySprite->parent(), view->interfaceLayer);
    EXPECT_EQ(view->goldenRaySprite->contentSize(), eng::Size(2 * W, 2 * W));
    EXPECT_EQ(view->goldenRaySprite->position(), view->levelOrigin);
    EXPECT_EQ(view->goldenRaySprite->opacity(), 0);
    EXPECT_TRUE(view->isScheduled("dailyRay"));
    ASSERT_TRUE(view->goldenHeroContext);
    const eng::Size hero = view->goldenHeroContext->contentSize();
    EXPECT_TRUE(view->goldenHeroContext->isVisible());
    EXPECT_EQ(view->goldenHeroContext->scaleX(), 1.0f);
    EXPECT_EQ(view->goldenHeroContext->position(), Vec2(-0.5f * hero.width, -0.5f * hero.height));
    EXPECT_EQ(bodyCount(), bodies);
    // A touch now starts nothing.
    eng::EventDispatcher::instance()->touchBegan(view->convertToWorldSpace(viewPoint(Vec2(-100, 100))));
    EXPECT_EQ(view->touchState, 1);

    step(15);  // 0.25 s: the hero in, the rays at 140, turned 70° a second against the engine's sense
    EXPECT_EQ(view->goldenRaySprite->opacity(), 140);
    EXPECT_NEAR(view->goldenRaySprite->rotation(), -70.0f * 15 / 60, 0.5f);
    EXPECT_EQ(view->goldenHeroContext->position(),
              Vec2(view->levelOrigin.x, view->levelOrigin.y - 0.1f * hero.height));
    EXPECT_TRUE(view->physicsFrozen);
    EXPECT_EQ(katana.count, 2);

    step(25);  // past 0.65 s: the cut
    EXPECT_FALSE(view->physicsFrozen);
    EXPECT_EQ(view->touchState, 0);
    EXPECT_GT(bodyCount(), bodies);  // the body only the golden katana cuts is in two
    EXPECT_EQ(view->activePowerUp, 0);
    EXPECT_EQ(katana.count, 1);
    EXPECT_EQ(storedCount(PowerUpTypeGoldenKatana), 1);
    EXPECT_EQ(view->strokesUsed, 0);  // the stroke did not count against the limit
    EXPECT_EQ(blocks(), 1);

    step(16);  // past 0.9 s: all back
    EXPECT_FALSE(view->goldenHeroContext->isVisible());
    EXPECT_EQ(view->goldenHeroContext->position().x, W + 0.5f * hero.width);
    EXPECT_FALSE(view->goldenRaySprite);
    EXPECT_FALSE(view->isScheduled("dailyRay"));
    EXPECT_EQ(blocks(), 0);
    ASSERT_TRUE(view->hero);
    ASSERT_EQ(view->hero->swordTextures.size(), 2u);
    EXPECT_EQ(view->hero->currentSword.get(), view->hero->swordTextures.at(0));
}

TEST_F(GoldenKatana, AStrokeFromRightToLeftMirrorsTheHeroAndAShortOneRunsTheWholeEffect) {
    stroke(Vec2(140, 100), Vec2(139.5f, 100));  // shorter than the minimum
    ASSERT_TRUE(view->goldenHeroContext);
    const eng::Size hero = view->goldenHeroContext->contentSize();
    EXPECT_EQ(view->goldenHeroContext->scaleX(), -1.0f);
    EXPECT_EQ(view->goldenHeroContext->position(), Vec2(440 + 0.5f * hero.width, -0.5f * hero.height));
    step(56);
    EXPECT_EQ(view->goldenHeroContext->position().x, -0.5f * hero.width);
    EXPECT_EQ(blocks(), 0);
    // Nothing cut, nothing counted: still armed, the mask still shown.
    EXPECT_EQ(view->activePowerUp, PowerUpTypeGoldenKatana);
    EXPECT_EQ(katana.count, 2);
    EXPECT_TRUE(view->focusMask->isVisible());
}

// Without a stroke limit the golden stroke adds a life icon and the power-up stays armed.
TEST_F(GoldenKatana, WithoutAStrokeLimitTheStockNeverFalls) {
    view->par = 0;
    load(R"({"poly": [{"t": 0, "ki": true, "ce": [-150, -100], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 0}, )" +
         bodyElement(1, Vec2(60, 0), {box(-30, -60, 30, 60)}, R"("sc": false)") + "]}");
    view->powerUpViewUse(view->powerUpView, PowerUpTypeGoldenKatana);
    const int lives = view->livesLeft();
    stroke(Vec2(0, 0), Vec2(140, 0));
    step(60);
    EXPECT_EQ(katana.count, 2);
    EXPECT_EQ(view->activePowerUp, PowerUpTypeGoldenKatana);
    EXPECT_EQ(view->livesLeft(), lives + 1);
}

// The ray picture, drawn alone at half size on a black screen: 22 copies of the ray turned about
// the picture's centre, 360 ÷ 22 degrees apart, on a 2W × 2W texture.
TEST_F(GoldenKatana, TheRayPictureHoldsTwentyTwoRaysEvenlyApart) {
    // A ray of the test's own, found before the game's: a thin gold band, fitted to 2W long and
    // 2W ÷ 50 wide.
    useOwnResourceRoot();
    std::filesystem::create_directories(tempPath("VIP"));
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("VIP/vip_ray.png"), 200, 4, Color4B(255, 192, 0, 255)));
    stroke(Vec2(0, 0), Vec2(140, 0));
    ASSERT_TRUE(view->goldenRaySprite);
    eng::Texture* rays = view->goldenRaySprite->texture();
    ASSERT_TRUE(rays);
    const float W = 440;
    EXPECT_EQ(rays->pixelsWide(), static_cast<int>(2 * W));
    EXPECT_EQ(rays->pixelsHigh(), static_cast<int>(2 * W));

    view->setVisible(false);
    eng::Sprite* picture = eng::Sprite::createWithTexture(rays);
    ASSERT_TRUE(picture);
    picture->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
    picture->setScale(0.5f);
    const Vec2 centre(220, 285);
    picture->setPosition(centre);
    scene()->addChild(picture);
    director()->drawScene();
    dumpFrame("golden_katana_rays");

    // Around a circle of radius 150 about the centre, one run of gold per ray; the walk starts
    // half a spacing past the first ray, between two rays.
    const float pi = static_cast<float>(M_PI);
    const float first = pi / 22;
    auto goldAt = [&](float a) {
        const Color4B p =
            pixel(static_cast<int>(centre.x + 150 * std::cos(a)), static_cast<int>(centre.y + 150 * std::sin(a)));
        return p.r > 200 && p.g > 150 && p.b < 60;
    };
    std::vector<float> starts;
    // Between two rays, the black screen.
    EXPECT_TRUE(pixelNear(static_cast<int>(centre.x + 150 * std::cos(first)),
                          static_cast<int>(centre.y + 150 * std::sin(first)), Color4B(0, 0, 0, 255), 8));
    bool previous = goldAt(first);
    const int samples = 3600;
    for (int i = 1; i <= samples; ++i) {
        const float degrees = 360.0f * static_cast<float>(i) / samples;
        const bool gold = goldAt(first + degrees * pi / 180);
        if (gold && !previous) starts.push_back(degrees);
        previous = gold;
    }
    ASSERT_EQ(starts.size(), 22u);
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 360.0f / 22, 0.5f) << i;
    picture->removeFromParent();
    view->setVisible(true);
}

// Mend: off the stage mid-effect the view gives up the block it raised and its ray callback; the
// steps still pending no longer lower the counter.
TEST_F(GoldenKatana, AViewTakenOffTheStageMidEffectReleasesItsBlock) {
    stroke(Vec2(0, 0), Vec2(140, 0));
    InteractionsManager::sharedInstance()->beginIgnoringInteractionEvents();  // someone else's block
    ASSERT_EQ(blocks(), 2);
    step(30);
    ForwardRefPtr<GameView> held = view;
    view->removeFromParent();
    EXPECT_EQ(blocks(), 1);
    EXPECT_FALSE(view->isScheduled("dailyRay"));
    scene()->addChild(view.get());
    step(40);
    EXPECT_EQ(blocks(), 1);
    InteractionsManager::sharedInstance()->endIgnoringInteractionEvents();
}

}  // namespace
