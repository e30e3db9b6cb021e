// The golden katana's stroke: the world frozen behind a spinning golden ray while the golden hero
// flies in, the cut 0.65 s after touch-up with a gold flash, everything back 0.25 s later.
#include "play/view/GameView.h"

#include "core/input/InteractionsManager.h"
#include "core/sound/SoundManager.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/RenderTarget.h"
#include "ui/views/SpriteWithRatio.h"

namespace {

// The stroke runs as a chain of three steps, each queued by the one before through an action on
// the view. completeSliceGoldenKatana freezes physics, holds back input and sends in the ray and
// the golden hero; goldenStrike lets the world go and makes the cut; endGoldenKatana clears up.
// What the first step takes, namely the input blocks, the ray sprite and its scheduled spin, the
// last one gives back.
constexpr int kRayCount = 22;
constexpr int kRayZ = 400;
constexpr float kFlyInSeconds = 0.25f;
constexpr float kHoldSeconds = 0.4f;
constexpr float kFlyOutSeconds = 0.25f;
// Half of kFlyOutSeconds, so the ray has faded out before endGoldenKatana removes it.
constexpr float kRayFadeOutSeconds = 0.125f;
constexpr uint8_t kRayOpacity = 140;
constexpr float kRayDegreesPerSecond = 70.0f;
const char* const kRayKey = "dailyRay";

}  // namespace

void GameView::completeSliceGoldenKatana() {
    // Runs before the freeze, because drawGame steps the world only while physicsFrozen is false.
    drawGame();
    physicsFrozen = true;
    // In state 1 the hero has already vanished, so no second vanishing animation is added. While
    // physics is frozen drawGame leaves the state alone.
    if (heroVanishState == 0 || heroVanishState == 2) {
        heroVanishState = 1;
        addDisappearingAnimation(true, true);
    }
    InteractionsManager::sharedInstance()->beginIgnoringInteractionEvents();
    // Counts the blocks begun here, so that releaseGoldenBlocks ends exactly as many.
    ++goldenBlocksHeld_;
    SoundManager::sharedInstance()->playSliceGoldenKanata();

    const float W = visibleSize.width;
    if (goldenRaySprite) goldenRaySprite->removeFromParent();
    goldenRaySprite = nullptr;
    ForwardRefPtr<OpenGL2TextureImage> rays = OpenGL2TextureImage::create();
    if (rays) {
        // From the centre to a corner is about 1.41 W, so rays 2 W long reach past every edge of
        // the picture.
        rays->width = static_cast<int>(2.0f * W);
        rays->height = static_cast<int>(2.0f * W);
        if (ForwardRefPtr<Utils::UCGContext> context = rays->getContextToDrawTexture()) {
            const eng::Vec2 centre(0.5f * rays->width, 0.5f * rays->height);
            for (int i = 0; i < kRayCount; ++i) {
                eng::Sprite* ray = eng::Sprite::create("VIP/vip_ray.png");
                if (!ray) continue;
                SpriteWithRatio::fitSpriteWidth(ray, 2.0f * W);
                ray->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
                ray->setPosition(centre);
                // The angle is 360 / 22, which spaces the rays evenly: the last, i = 21, lies at
                // about 343.6 degrees. It has to change along with kRayCount.
                ray->setRotation(static_cast<float>(i) * 16.363636f);
                context->getDrawable()->addChild(ray);
            }
            rays->createTexture();
        }
    }
    if (rays && rays->renderTarget) {
        goldenRaySprite = eng::Sprite::createWithTexture(rays->renderTarget->texture());
        goldenRaySprite->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
        goldenRaySprite->setContentSize(eng::Size(static_cast<float>(rays->width), static_cast<float>(rays->height)));
        interfaceLayer->addChild(goldenRaySprite, kRayZ);
        goldenRaySprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        goldenRaySprite->setPosition(levelOrigin);
        goldenRaySprite->setCascadeOpacityEnabled(true);
        goldenRaySprite->setOpacity(0);
    }

    const bool goingRight = strokeStart.x < strokeEnd.x;
    // Hides the member `hero` for the rest of this method. It stays 0 by 0 when there is no golden
    // picture.
    eng::Size hero(0.0f, 0.0f);
    if (goldenHeroContext) {
        hero = goldenHeroContext->contentSize();
        goldenHeroContext->stopAllActions();
        goldenHeroContext->setScaleX(goingRight ? 1.0f : -1.0f);
        goldenHeroContext->setPosition(goingRight ? eng::Vec2(-0.5f * hero.width, -0.5f * hero.height)
                                                  : eng::Vec2(W + 0.5f * hero.width, -0.5f * hero.height));
        goldenHeroContext->setVisible(true);
        // createGoldenHeroPicture asked for the current sword's picture first and the golden
        // katana second.
        if (goldenHeroWeaponSprites.size() > 0 && goldenHeroWeaponSprites[0]) goldenHeroWeaponSprites[0]->setVisible(false);
        if (goldenHeroWeaponSprites.size() > 1 && goldenHeroWeaponSprites[1]) goldenHeroWeaponSprites[1]->setVisible(true);
        if (goldenTrailSprite) goldenTrailSprite->setVisible(false);
    }
    schedule(
        [this](float dt) {
            // Scaling by dt keeps the speed at any frame rate: a frame of 0.1 s turns the ray by 7
            // degrees.
            if (goldenRaySprite) goldenRaySprite->setRotation(goldenRaySprite->rotation() - kRayDegreesPerSecond * dt);
        },
        kRayKey);

    // The steps run from an action of the view itself: off the stage they wait with it.
    auto strike = [this, goingRight, hero] { goldenStrike(goingRight, hero.width); };
    if (goldenHeroContext) {
        goldenHeroContext->runAction(eng::MoveTo::create(
            kFlyInSeconds, eng::Vec2(levelOrigin.x, levelOrigin.y - 0.1f * hero.height)));
    }
    // Runs on the view, not on the hero or the ray, so the cut still comes when either picture
    // could not be made.
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kFlyInSeconds + kHoldSeconds), eng::CallFunc::create(strike)}));
    if (goldenRaySprite) goldenRaySprite->runAction(eng::FadeTo::create(kFlyInSeconds, kRayOpacity));
}

// Clears the freeze before cutting, so the next drawGame steps the world again. The hero leaves on
// the side it was heading for, at its present height.
void GameView::goldenStrike(bool goingRight, float heroWidth) {
    physicsFrozen = false;
    completeSlice();
    playFlash(0.25f, eng::Color4F(1.0f, 192.0f / 255.0f, 0.0f, 1.0f));
    const float W = visibleSize.width;
    if (goldenHeroContext) {
        goldenHeroContext->runAction(eng::MoveTo::create(
            kFlyOutSeconds, eng::Vec2(goingRight ? W + 0.5f * heroWidth : -0.5f * heroWidth,
                                      goldenHeroContext->position().y)));
    }
    if (goldenRaySprite) goldenRaySprite->runAction(eng::FadeTo::create(kRayFadeOutSeconds, 0));
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kFlyOutSeconds), eng::CallFunc::create([this] { endGoldenKatana(); })}));
}

void GameView::endGoldenKatana() {
    if (goldenHeroContext) goldenHeroContext->setVisible(false);
    releaseGoldenBlocks();
    if (goldenRaySprite) goldenRaySprite->removeFromParent();
    goldenRaySprite = nullptr;
    unschedule(kRayKey);
    if (hero) hero->revertSword();
}

// Counts down to zero, so a repeated call, or one with no stroke running, ends nothing.
void GameView::releaseGoldenBlocks() {
    for (; goldenBlocksHeld_ > 0; --goldenBlocksHeld_) {
        InteractionsManager::sharedInstance()->endIgnoringInteractionEvents();
    }
}
