/*
 * Builds a home tile in one layout pass and keeps its counter, badge and lock overlay in step with
 * the model afterwards. Fields, counter and lock are set first; setFrame then makes the mask, lets
 * the subclass fill it and creates the overlay if the lock asked for one. Later changes arrive
 * through updateCount and updateContentLock, the latter also being called when the overlay reports
 * an unlock. Opening the lock takes the overlay away and arms the badge, which stays until its key
 * is stored as viewed.
 */
#include "app/home/ModeView.h"

#include "app/home/ModeViewNewBadge.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "engine/base/Log.h"
#include "engine/draw2d/Sprite.h"
#include "engine/platform/SettingsStore.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "ui/locks/LockedContentLayer.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"
#include "ui/views/SpriteWithRatio.h"

namespace {

constexpr int kCountZOrder = 20;
constexpr int kLockZOrder = 50;
constexpr int kBadgeZOrder = 100;
const char kCountFont[] = "fonts/hanzi2.TTF";

float converted(float points) {
    return ScreenManager::sharedInstance()->convertFloat(points, 1.0f);
}

}  // namespace

ModeView::~ModeView() = default;

bool ModeView::init() {
    if (!eng::Widget::init()) return false;
    setTouchEnabled(true);
    newBadge = ModeViewNewBadge::create();
    if (!newBadge) return false;
    newBadge->setVisible(false);
    addChild(newBadge, kBadgeZOrder);
    return true;
}

void ModeView::setVisible(bool visible) {
    (void)visible;
}

void ModeView::setFrame(const eng::Rect& frame) {
    FrameCompatible::setFrame(frame);
    // Anchoring at the top left lets the frame's origin serve directly as the position.
    setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    setPosition(frame.origin);
    setContentSize(frame.size);
    const float width = frame.size.width, height = frame.size.height;

    // The mask has to exist before the picture and createElements, because both put their nodes
    // into its masked node.
    mask = MaskedView::create();
    if (mask) {
        mask->round(getInvertedBounds(), converted(16), MaskedView::AllCorners);
        addChild(mask, 0);
    }

    // The badge has no size until it is prepared, so this comes before the placing. A 40 × 20
    // badge on a 300 × 200 tile is centred at (270, 193) and rises 3 above the top edge; being a
    // child of the tile and not of the mask, it is not clipped there.
    newBadge->prepareForFontSize(converted(13));
    const eng::Size badge = newBadge->contentSize();
    newBadge->setPosition(eng::Vec2(width - 0.75f * badge.width, height - 0.35f * badge.height));

    if (!pictureName.empty() && mask) {
        eng::Sprite* picture = eng::Sprite::create(pictureName);
        if (!picture) picture = eng::Sprite::create();
        if (picture) {
            mask->getMaskedNode()->addChild(picture);
            // Covered by width, or by height when the width leaves it short: never letterboxed.
            SpriteWithRatio::fitSpriteInRect(picture, mask->getBounds(), true);
            // A 2:1 picture on a 300 × 200 tile becomes 300 × 150 by width, which is too low, so
            // it is fitted again by height to 400 × 200.
            if (picture->contentSize().height < height)
                SpriteWithRatio::fitSpriteInRect(picture, mask->getBounds(), false);
        }
    }

    createElements();
    layoutCount();

    // An overlay asked for before the frame is made here, where the tile's height is known for its
    // text size. createLockLayer just binds it to the lock, so the styling is added before the
    // overlay gets its frame.
    if (lockLayerPending) {
        lockLayerPending = false;
        createLockLayer();
        if (lockLayer) {
            lockLayer->cornerRadius = converted(16);
            lockLayer->textConfiguration.fontName = SettingsManager::sharedInstance()->boldFontName;
            lockLayer->numberConfiguration.fontName = kCountFont;
            lockLayer->textConfiguration.fontSize = 0.2f * height;
            lockLayer->setFrame(getInvertedBounds());
        }
    }
}

void ModeView::lockedContentLayerIsUnlockedFromOutside(LockedContentLayer* layer) {
    (void)layer;
    // The lock is read again instead of trusting the call: if it is still closed the overlay is
    // refreshed, otherwise the overlay that is calling gets removed.
    updateContentLock();
}

void ModeView::addCount(ElementViewType type) {
    if (countView) return;
    countView = ElementCountView::create();
    if (!countView) return;
    countView->setType(type);
    countView->setTextColor(eng::Color4F(0, 0, 0, 1));
    countView->addBackground();
    if (BackgroundColorView* background = countView->getBackground())
        background->fillColor = eng::Color4F(1, 1, 1, 0.6f);
    addChild(countView, kCountZOrder);
    showCount();
}

void ModeView::updateCount() {
    showCount();
}

void ModeView::showCount() {
    if (countView) {
        // The cast drops the fraction, so 0.9 counts as 0 and hides the counter.
        const int count = static_cast<int>(getCount());
        countView->setCountSimple(count);
        countView->setVisible(count > 0);
        if (count > 0 && frameSet) layoutCount();
    }
    if (lockLayer) lockLayer->update();
}

void ModeView::setContentLocked(ContentLockedDescriptor* lock) {
    contentLock = lock;
    updateContentLock();
}

void ModeView::updateContentLock() {
    // A missing lock counts as open and removes the overlay, but it does not arm the badge.
    if (contentLock && !contentLock->unLocked()) {
        if (lockLayer) {
            lockLayer->update();
        } else {
            lockLayerPending = true;
        }
        return;
    }
    lockLayerPending = false;
    removeLockLayer();
    if (contentLock && !badgeKey.empty()) showNewBadge(badgeKey);
}

void ModeView::removeLockLayer() {
    if (!lockLayer) return;
    // The overlay may be the one telling us (its listener is running): it goes at the frame's end.
    LockedContentLayer* layer = lockLayer;
    lockLayer = nullptr;
    // The parent may hold the last reference, so the extra one must be taken before the removal.
    layer->retain();
    layer->removeFromParent();
    layer->autorelease();
}

void ModeView::showNewBadge(const std::string& key) {
    activeBadgeKey = key;
    // A key that was not stored yet reads as false, so the badge shows.
    newBadge->setVisible(!eng::SettingsStore::shared().getBool(key, false));
}

void ModeView::markBadgeAsViewed() {
    newBadge->setVisible(false);
    if (!activeBadgeKey.empty()) eng::SettingsStore::shared().setBool(activeBadgeKey, true);
}

void ModeView::createLockLayer() {
    lockLayerPending = false;
    if (lockLayer) return;
    lockLayer = LockedContentLayer::create();
    if (!lockLayer) {
        eng::log("ModeView: the lock overlay could not be made");
        return;
    }
    lockLayer->delegate = this;
    lockLayer->setContentLocked(contentLock);
    addChild(lockLayer, kLockZOrder);
}

void ModeView::addBorder(float width, const eng::Color4F& colour) {
    // There is no mask before setFrame, so an earlier call adds no border.
    if (mask) mask->addBorder(width, colour);
}
