/*
 * Covers a locked item with a veil and padlock, plus at most one extra part chosen by the lock's
 * kind: a count, a text or a price button. `setContentLocked` creates that part or records its
 * text, and `setFrame` applies fonts and colours, measures the part and places it with the
 * padlock, so the configurations must be filled in before `setFrame`. `update` later refreshes the
 * count alone. Buying spends coins and opens the lock; the unlock event then reaches the delegate
 * through the listener added in `init`, just as it does for an opening from elsewhere.
 */
#include "ui/locks/LockedContentLayer.h"

#include "core/metrics/ScreenManager.h"
#include "core/sound/SoundManager.h"
#include "core/utils/ApplicationUtils.h"
#include "core/views/IconSprite.h"
#include "engine/base/Log.h"
#include "engine/draw2d/Sprite.h"
#include "engine/event/EventDispatcher.h"
#include "engine/text/Label.h"
#include "model/events/ModelEvents.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/OnlineMiniGameDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "model/shop/BundleDescriptor.h"
#include "model/world/WorldManager.h"
#include "themes/manager/ThemeManager.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/buttons/CountMaskedButtonWithBackground.h"
#include "ui/counters/ElementCountView.h"
#include "ui/locks/LockedContentLayerDelegate.h"
#include "ui/views/BackgroundColorView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const eng::Color4F kWhite(1, 1, 1, 1);
const eng::Color4F kVeil(0, 0, 0, 0.6f);

// Lock kinds the overlay shows something for.
enum : int {
    kCoinsPurchase = 0,
    kStarTotal = 1,
    kDaily = 2,
    kShopBundle = 3,
    kGashapon = 4,
    kScratch = 5,
    kOnlineWins = 7,
    kExperience = 8,
};

// "%i%%" of ceil(xp × 100 / cost) in single precision (xp 1 of 300 shows "1%"); empty for a cost
// of 0 or less, which has no percentage.
std::string experiencePercentage(int xp, int cost) {
    if (cost <= 0) return std::string();
    // Rounding up makes any positive progress show at least "1%"; it also means 299 of 300 (99.67)
    // already shows "100%".
    const float percent = std::ceil(static_cast<float>(xp) * 100.0f / static_cast<float>(cost));
    // Converting a float outside the range of int is undefined behaviour. 2147483520 is the
    // largest float below 2^31, so both limits convert exactly.
    const int shown = static_cast<int>(std::clamp(percent, -2147483520.0f, 2147483520.0f));
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%i%%", shown);
    return buffer;
}

}  // namespace

LockedContentLayer* LockedContentLayer::create() {
    return eng::createAutoreleased<LockedContentLayer>();
}

LockedContentLayer::~LockedContentLayer() {
    // The listener's lambda captures `this`, so it must not outlive the overlay.
    if (unlockListener && listenerDispatcher_) listenerDispatcher_->removeEventListener(unlockListener);
}

bool LockedContentLayer::init() {
    if (!eng::Widget::init()) return false;
    setTouchEnabled(true);
    setSwallowTouches(true);

    listenerDispatcher_ = &ModelEvents::dispatcher();
    unlockListener = listenerDispatcher_->addCustomEventListener(
        ContentLockedDescriptor::kUnlockEvent, [this](eng::EventCustom* event) {
            // The event is raised for any lock, so its user data is compared by address with this
            // overlay's own. Before a lock is bound nothing matches, and the delegate is read at
            // event time, so it may be set after `init`.
            if (contentLocked && event->userData == contentLocked && delegate)
                delegate->lockedContentLayerIsUnlockedFromOutside(this);
        });

    textConfiguration.color = kWhite;

    backgroundView = BackgroundColorView::create();
    if (!backgroundView) return false;
    backgroundView->fillColor = kVeil;
    addChild(backgroundView);

    lockIcon = IconSprite::iconWithType(IconSprite::IconViewTypePadlock);
    if (!lockIcon) return false;
    IconSprite::updateSpriteColor(kWhite, lockIcon);
    addChild(lockIcon);
    return true;
}

// Each call adds new children without removing earlier ones, which is why an overlay is bound
// once. A null lock leaves just the veil and padlock.
void LockedContentLayer::setContentLocked(ContentLockedDescriptor* lock) {
    contentLocked = lock;
    if (!lock) return;
    switch (lock->unlockType) {
        case kCoinsPurchase:
            unlockButton = CountMaskedButtonWithBackground::create();
            if (unlockButton) {
                addChild(unlockButton);
                unlockButton->setBackgroundColors(eng::Color4F(0, 0, 0, 0),
                                                  ThemeManager::sharedInstance()->yellowColor);
                unlockButton->clickCallback = [this](eng::Ref* sender) { OnUnlockButtonClicked(sender); };
            }
            break;
        case kStarTotal:
        case kOnlineWins:
            countView = ElementCountView::create();
            if (countView) {
                addChild(countView);
                countView->setType(lock->unlockType == kStarTotal ? ElementViewTypeStar
                                                                  : ElementViewTypeVictory);
            }
            break;
        case kDaily:
        case kGashapon:
        case kScratch:
            showsText = true;
            // These kinds show the lock's own text in upper case; a bundle's name below keeps its
            // case.
            textConfiguration.text = ApplicationUtils::toUppercase(lock->text);
            break;
        case kShopBundle:
            showsText = true;
            textConfiguration.text = lock->bundle ? lock->bundle->name : std::string();
            break;
        case kExperience: {
            // Only the item experience buys next shows how far the player is.
            WorldManager* world = WorldManager::existingInstance();
            const UserDescriptor* user = world ? world->user : nullptr;
            // For any other experience item `showsText` stays false and the padlock stands alone.
            // The percentage is computed here and not in `update`, so later experience gains do
            // not change it.
            if (user && user->nextUnlockableIndex == lock->referenceID) {
                textConfiguration.text = experiencePercentage(user->xp, user->nextUnlockableCost);
                showsText = !textConfiguration.text.empty();
            }
            break;
        }
        default:
            break;
    }
    // Records the first count and total, so that `setFrame` has numbers to measure.
    update();
}

void LockedContentLayer::update() {
    if (!countView || !contentLocked) return;
    WorldManager* world = WorldManager::existingInstance();
    int count = 0;
    int total = contentLocked->target;
    switch (contentLocked->unlockType) {
        case kStarTotal:
            count = world ? world->numberOfSpecialComplete() : 0;
            break;
        case kOnlineWins:
            // A lock tied to one mini game counts the wins in that game; otherwise victories over
            // all online games count.
            if (contentLocked->onlineMiniGame) {
                count = contentLocked->onlineMiniGame->wins();
            } else {
                count = world ? world->numberOfOnlineVictories() : 0;
            }
            break;
        case kExperience:
            count = world && world->user ? world->user->xp : 0;
            total = world && world->user ? world->user->nextUnlockableCost : 0;
            break;
        default:
            break;
    }
    countView->setCountTotal(count, total);
    // Until the count view has a frame the numbers are only recorded, because its font comes from
    // `setFrame`, which does the first rebuild. After that, the label must be rebuilt and then
    // centred again, since "9/10" and "10/10" differ in width.
    if (countView->frameSet) {
        countView->update();
        countView->layout();
    }
}

void LockedContentLayer::OnUnlockButtonClicked(eng::Ref* sender) {
    (void)sender;
    if (!contentLocked || contentLocked->unlockType != kCoinsPurchase) return;
    WorldManager* world = WorldManager::existingInstance();
    UserDescriptor* user = world ? world->user : nullptr;
    // Nothing is spent and the delegate is not told, since this is not a lack of coins.
    if (!user) {
        eng::log("LockedContentLayer: no user record; the lock is not bought");
        return;
    }
    // The delegate may take the overlay away while it hears the opening: keep it to the frame's end
    // and work on locals.
    retain();
    ContentLockedDescriptor* lock = contentLocked;
    // The price is the lock's `target`, the same number `setFrame` puts on the button.
    if (user->spendCoins(lock->target)) {
        // The reduced balance is stored before the lock opens. Opening notifies the delegate at
        // once, so its code runs before the lock itself is stored.
        world->persistUserDescriptor(user);
        SoundManager::sharedInstance()->playIAP();
        lock->forceUnlocked(true);
        world->persistContentLockedDescriptor(lock);
    } else if (delegate) {
        delegate->lockedContentLayerNoCoins(this);
    }
    autorelease();
}

void LockedContentLayer::setFrame(const eng::Rect& frame) {
    FrameCompatible::setFrame(frame);
    // A frame's origin is its top-left corner, so the anchor is moved there and the origin can
    // serve as the position unchanged.
    setAnchorPoint(eng::Vec2(0, 1));
    setPosition(frame.origin);
    setContentSize(frame.size);
    const float W = frame.size.width;
    const float H = frame.size.height;
    const float fontSize = textConfiguration.fontSize;
    const eng::Color4F& colour = textConfiguration.color;

    backgroundView->cornerRadius = cornerRadius;
    backgroundView->setFrame(getInvertedBounds());

    float h = 0;
    if (countView) {
        // The count takes its font name from `numberConfiguration` but its size from
        // `textConfiguration`, as the price does below.
        countView->setFont(numberConfiguration.fontName, fontSize);
        countView->setTextColor(colour);
        // The font and colour are only recorded until this call, and the minimum size is measured
        // from the label it builds, so it must come before `minimumSize`.
        countView->update();
        const eng::Size minimum = countView->minimumSize();
        countView->setFrame(eng::Rect(0, 0, W, minimum.height));
        countView->setAnchorPoint(eng::Vec2(0.5f, 0));
        // h is the height of whatever stands under the padlock; it stays 0 when there is neither a
        // count nor a text.
        h = minimum.height;
    }

    // One label at any time: a new layout replaces the last one's.
    if (textLabel) {
        textLabel->removeFromParent();
        textLabel = nullptr;
    }
    if (showsText) {
        // Width W with height 0 lets the text wrap within the overlay, and its resulting height is
        // read back below.
        textLabel = ApplicationUtils::createLabel(textConfiguration.text, textConfiguration.fontName,
                                                  fontSize, eng::Size(W, 0), eng::TextHAlignment::Center,
                                                  eng::TextVAlignment::Top);
        if (textLabel) {
            textLabel->setTextColor(ButtonLabels::bytes(colour));
            addChild(textLabel);
            textLabel->setAnchorPoint(eng::Vec2(0.5f, 0));
            h = textLabel->contentSize().height;
        }
    }

    float buttonWidth = 0;
    if (unlockButton) {
        unlockButton->setColors(colour);
        unlockButton->setPrice(ElementViewTypeCoins, contentLocked ? contentLocked->target : 0,
                               numberConfiguration.fontName, fontSize);
        // Padding, height and radius all scale from c. For c = 20 the padding p is 4, the button
        // is 28 high with a radius of 13.72, just under half its height, and it is 16 wider than
        // its required width.
        const float c = unlockButton->prepareForWidth(-1);
        const float p = 0.2f * c;
        const float b = c + 2 * p;
        unlockButton->cornerRadius = 0.49f * b;
        buttonWidth = unlockButton->requiredWidth() + 4 * p;
        unlockButton->setFrame(eng::Rect(0, 0, buttonWidth, b));
        unlockButton->addBorder(ScreenManager::sharedInstance()->convertFloat(3, 1), colour);
    }

    // The padlock and the gap follow the font size: at 20 points the icon is 30 square and the gap
    // is 6.
    const float s = 1.5f * fontSize;
    const float g = 0.2f * s;
    lockIcon->setContentSize(eng::Size(s, s));

    if (unlockButton) {
        lockIcon->setAnchorPoint(eng::Vec2(0, 0.5f));
        unlockButton->setAnchorPoint(eng::Vec2(0, 0.5f));
        // Equal margins left and right of the row: W = 200, s = 30, g = 6 and a button 80 wide
        // give x = 42, so the icon spans 42 to 72 and the button 78 to 158.
        const float x = (W - s - buttonWidth - g) / 2;
        lockIcon->setPosition(eng::Vec2(x, H / 2));
        unlockButton->setPosition(eng::Vec2(x + g + s, H / 2));
    } else {
        lockIcon->setAnchorPoint(eng::Vec2(0.5f, 0));
        // The column is built upwards from y. With H = 120, s = 30, h = 24 and g = 6, y is 30: the
        // text spans 30 to 54 and the padlock 60 to 90, leaving 30 above it.
        const float y = (H - s - h - g) / 2;
        if (countView) {
            countView->setPosition(eng::Vec2(W / 2, y));
        } else if (textLabel) {
            textLabel->setPosition(eng::Vec2(W / 2, y));
        }
        lockIcon->setPosition(eng::Vec2(W / 2, y + h + g));
    }
}
