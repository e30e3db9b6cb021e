/*
 * Plays claimed rewards one after the other above the running scene. Control passes along a chain
 * of action callbacks: the dim's fade-in starts the rays, each tile's end starts the next tile,
 * and running out of rewards starts the fade-out, which removes the node. `index` is the shared
 * position in the reward list and moves on only when a tile is finished or could not be made. The
 * creator fills `rewards` between `create` and `show`.
 */
#include "minigames/operations/RewardClaimAnimation.h"

#include "core/metrics/DeviceInfo.h"
#include "core/sound/SoundManager.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/RenderTarget.h"
#include "minigames/operations/OperationRewardView.h"
#include "ui/views/SpriteWithRatio.h"
#include "ui/views/ViewUtils.h"

#include <cmath>

namespace {

constexpr int kRayCount = 14;
constexpr uint8_t kDimOpacity = 200;
constexpr uint8_t kRayOpacity = 120;
constexpr float kTileRatio = 1.45f;

}  // namespace

RewardClaimAnimation* RewardClaimAnimation::create() {
    return eng::createAutoreleased<RewardClaimAnimation>();
}

RewardClaimAnimation::~RewardClaimAnimation() {
    rewards.clear();
}

bool RewardClaimAnimation::init() {
    if (!eng::Widget::init()) return false;
    const eng::Size screen = DeviceInfo::getInstance()->visibleSize;
    setPosition(eng::Vec2(0, 0));
    setAnchorPoint(eng::Vec2(0, 0));
    setContentSize(screen);
    // The layer starts invisible; `show` fades it to 200 of 255, about 78 percent black.
    dimLayer = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 255), screen.width, screen.height);
    if (dimLayer) {
        dimLayer->setOpacity(0);
        addChild(dimLayer);
    }
    // Without a running scene `init` still succeeds, but the node then has no parent.
    if (eng::Scene* scene = eng::Director::instance()->runningScene()) scene->addChild(this, 10000);
    return true;
}

void RewardClaimAnimation::show() {
    inputBlock_.set(true);
    if (!dimLayer) {
        animateRewards();
        return;
    }
    dimLayer->runAction(eng::Sequence::create(
        {eng::FadeTo::create(kDimSeconds, kDimOpacity), eng::CallFunc::create([this] { animateRewards(); })}));
}

void RewardClaimAnimation::animateRewards() {
    index = 0;
    const eng::Size size = contentSize();
    tileWidth = 0.34f * size.width;
    // The side of the ray picture, rounded down to a whole number. For a width of 400 the tile is
    // 136 wide and the side is 380.
    const float s = std::floor(2.8f * tileWidth);
    eng::Node* drawing = eng::Node::create();
    drawing->setContentSize(eng::Size(s, s));
    for (int i = 0; i < kRayCount; ++i) {
        eng::Sprite* ray = eng::Sprite::create("VIP/vip_ray.png");
        if (!ray) break;
        SpriteWithRatio::fitSpriteWidth(ray, s / 2);
        ray->setColor(eng::Color3B(255, 255, 255));
        ray->setOpacity(kRayOpacity);
        // Each ray is held at the middle of its left edge and placed in the centre, so the
        // rotation fans the rays out, 360 / 14 or about 25.7 degrees apart.
        ray->setAnchorPoint(eng::Vec2(0, 0.5f));
        ray->setPosition(eng::Vec2(s / 2, s / 2));
        ray->setRotation(static_cast<float>(i) * 360.0f / kRayCount);
        drawing->addChild(ray);
    }
    // The rays are flattened into one sprite, so that turning the ring means rotating a single
    // node.
    raySprite = eng::RenderTarget::snapshot(drawing, eng::Size(s, s));
    if (raySprite) {
        raySprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        const float bottom = ViewUtils::completeBottomPadding();
        // Centred in the area above the bottom padding: a height of 800 with a padding of 60 gives
        // y = 60 + 370 = 430.
        raySprite->setPosition(eng::Vec2(size.width / 2, bottom + (size.height - bottom) / 2));
        addChild(raySprite);
        schedule([this](float) { raySprite->setRotation(raySprite->rotation() + 1.0f); }, kRayUpdateKey);
    }
    animateNextReward();
}

void RewardClaimAnimation::animateNextReward() {
    // An empty list ends here at once, so the dim fades straight out again.
    if (index >= static_cast<int>(rewards.size())) {
        hide();
        return;
    }
    SoundManager::sharedInstance()->playIAP();
    OperationRewardView* view = OperationRewardView::create();
    if (!view) {
        ++index;
        animateNextReward();
        return;
    }
    view->achievement = rewards[static_cast<size_t>(index)];
    view->labelColor = eng::Color4B(255, 255, 255, 255);
    view->setFrame(eng::Rect(0, 0, tileWidth, kTileRatio * tileWidth));
    addChild(view);
    // Puts the anchor one tile width above the bottom edge. That point, not the tile's middle,
    // sits on the ring's centre, and the tile grows out of it.
    view->setAnchorPoint(eng::Vec2(0.5f, 1.0f / kTileRatio));
    view->setPosition(raySprite ? raySprite->position() : eng::Vec2(contentSize().width / 2, contentSize().height / 2));
    view->setScale(0.01f);
    tile = view;
    view->runAction(eng::Sequence::create({eng::ScaleTo::create(kGrowSeconds, 1.0f), eng::DelayTime::create(kStaySeconds),
                                           eng::CallFunc::create([this, view] {
                                               // `tile` is cleared before the removal so that it
                                               // never points at a view that is gone. The view is
                                               // not used after that, and the next tile starts only
                                               // once this one has left.
                                               if (tile == view) tile = nullptr;
                                               view->removeFromParent();
                                               ++index;
                                               animateNextReward();
                                           })}));
}

void RewardClaimAnimation::hide() {
    // The scheduled turn uses `raySprite` without a null check, so it has to stop before the
    // sprite is removed and cleared.
    unschedule(kRayUpdateKey);
    if (raySprite) {
        raySprite->removeFromParent();
        raySprite = nullptr;
    }
    auto finish = [this] {
        inputBlock_.set(false);
        // Comes last because the removal may release the animation itself.
        removeFromParent();
    };
    if (!dimLayer) {
        finish();
        return;
    }
    dimLayer->runAction(eng::Sequence::create({eng::FadeTo::create(kDimSeconds, 0), eng::CallFunc::create(finish)}));
}

void RewardClaimAnimation::onExit() {
    // Removed before the sequence ended (a scene change, an owner clearing the scene).
    inputBlock_.set(false);
    eng::Widget::onExit();
}
