/*
 * Takes the power-up button from a tap to a spent power-up. A tap the delegate allows opens a
 * store that has this view as both its popup delegate and its store delegate, so the player's
 * choice and the store's closing come back here and are passed on. The stock is kept in the world
 * manager's records, not in a field: the badge is rebuilt from them whenever it must change.
 * Taking a power-up from the store only arms it through the delegate; the record goes down later,
 * in `apply`.
 */
#include "play/powerup/PowerUpView.h"

#include "core/sound/SoundManager.h"
#include "core/utils/ApplicationUtils.h"
#include "core/views/IconSprite.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "engine/text/Label.h"
#include "model/world/WorldManager.h"
#include "play/powerup/PowerUpStoreView.h"
#include "play/powerup/PowerUpViewDelegate.h"
#include "play/stores/StoreCard.h"
#include "services/porting/QuarixSdk.h"
#include "ui/buttons/SpriteMaskedButtonWithBackground.h"
#include "ui/views/BackgroundColorView.h"

#include <cstdio>

namespace {

const char* const kKatanaPicture = "PowerUps/golden_katana_powerups_button.png";
const char* const kStarPicture = "PowerUps/golden_shuriken_powerups_button.png";
constexpr float kPulseSeconds = 0.18f;

// A record in hand also proves that the world manager exists, which is why `apply` can use the
// instance again without a test.
PowerUpDescriptor* recordOf(PowerUpType type) {
    WorldManager* world = WorldManager::existingInstance();
    return world ? world->powerUpForType(type) : nullptr;
}

}  // namespace

PowerUpView* PowerUpView::create() {
    return eng::createAutoreleased<PowerUpView>();
}

PowerUpView::~PowerUpView() {
    // Others may still hold the store after this view has gone, so both of its ways back are cut,
    // not just the reference dropped.
    if (store_) {
        store_->delegate = nullptr;
        store_->storeDelegate = nullptr;
    }
}

bool PowerUpView::init() {
    if (!eng::Widget::init()) return false;
    button = SpriteMaskedButtonWithBackground::create();
    if (!button) return false;
    button->setSprite(kKatanaPicture, 1.0f);
    button->clickCallback = [this](eng::Ref*) { buttonAction(); };
    // Scripted runs tap it by name ("powerUp.button").
    setName("powerUp");
    button->setName("button");
    addChild(button);
    return true;
}

int PowerUpView::stockOf(PowerUpType type) {
    PowerUpDescriptor* record = recordOf(type);
    return record ? record->count : 0;
}

// A type other than the two golden ones is stored but leaves the picture as it was; before the
// first such call that is the katana set in `init`.
void PowerUpView::setSingleType(PowerUpType newType) {
    if (newType == type) return;
    type = newType;
    if (type == PowerUpTypeGoldenKatana) {
        button->setSprite(kKatanaPicture, 1.0f);
    } else if (type == PowerUpTypeGoldenShuriken) {
        button->setSprite(kStarPicture, 1.0f);
    }
    button->updateSprite();
}

void PowerUpView::setFrame(const eng::Rect& frame) {
    FrameCompatible::setFrame(frame);
    // With the anchor at the top left, `frame.origin` names the view's top-left corner and the
    // view extends downwards from it.
    setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    setPosition(frame.origin);
    setContentSize(frame.size);
    const float h = bounds.size.height;
    // Corner and border scale with the height: 100 units give a radius of 22 and a border of 5.
    button->cornerRadius = 0.22f * h;
    button->setFrame(getInvertedBounds());
    button->addBorder(0.05f * h, eng::Color4F(1, 1, 1, 1));
    button->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // Plain values on purpose: the button's place does not follow the screen.
    const bool xiaomi = QuarixSdk::sharedInstance()->getChannel() == "xiaomi";
    button->setPosition(eng::Vec2(50.0f, xiaomi ? 290.0f : 240.0f));
}

// Replaces the badge instead of editing it, since a count and a plus sign need different content
// and a different side. If the new badge cannot be made, `badge` stays null and the next call
// starts afresh.
void PowerUpView::updateBadge() {
    if (badge) badge->removeFromParent();
    badge = BackgroundColorView::create();
    if (!badge) return;
    const float bw = bounds.size.width, bh = bounds.size.height;
    const int c = stockOf(type);
    badge->round = true;
    badge->fillColor = eng::Color4F(0, 0, 0, 1);
    button->addChild(badge, 10);
    eng::Node* content = nullptr;
    float d = 0.0f;
    if (c >= 1) {
        // An int needs at most 11 characters and the terminator, so 16 always hold it.
        char digits[16];
        std::snprintf(digits, sizeof digits, "%i", c);
        eng::Label* label = ApplicationUtils::createLabel(digits, "fonts/hanzi2.TTF", 0.3f * bw, eng::Size(0, 0),
                                                          eng::TextHAlignment::Center,
                                                          eng::TextVAlignment::Center);
        if (label) label->setTextColor(eng::Color4B(255, 255, 255, 255));
        d = StoreCard::badgeSide(label, c);
        content = label;
    } else {
        // For a button 100 wide the empty-stock badge is 38 across and its plus sign 26.6.
        d = 0.38f * bw;
        eng::Sprite* plus = IconSprite::iconWithType(IconSprite::IconViewTypeAdd);
        if (plus) plus->setContentSize(eng::Size(0.7f * d, 0.7f * d));
        content = plus;
    }
    badge->setFrame(eng::Rect(0, 0, d, d));
    // Anchor and position come after the frame so that they have the last word: the badge is
    // centred near the button's top-left corner, at (10, 90) for a view of 100 by 100.
    badge->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    badge->setPosition(eng::Vec2(0.1f * bw, 0.9f * bh));
    if (content) {
        content->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        content->setPosition(eng::Vec2(0.5f * d, 0.5f * d));
        badge->addChild(content);
    }
}

void PowerUpView::apply(PowerUpType spent) {
    PowerUpDescriptor* record = recordOf(spent);
    if (!record) return;
    // The new count is set, then saved, then shown; `updateBadge` reads the record again, and for
    // `type`, whichever type was spent.
    record->setCount(record->count - 1);
    WorldManager::existingInstance()->persistPowerUpDescriptor(record);
    updateBadge();
}

void PowerUpView::startAnimation() {
    // Ending the old pulse first keeps a single one on the button; with two, `pulse` could stop
    // only the later. One beat lasts 0.36 seconds.
    stopAnimation();
    pulse = button->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::ScaleTo::create(kPulseSeconds, 1.1f), eng::ScaleTo::create(kPulseSeconds, 0.99f)})));
}

void PowerUpView::stopAnimation() {
    if (!pulse) return;
    button->stopAction(pulse);
    pulse = nullptr;
}

void PowerUpView::buttonAction() {
    if (!delegate || !delegate->powerUpViewCanBeUsed(this)) return;
    stopAnimation();
    // The delegate hears of the popup before the store is made, so each early way out below must
    // report it hidden again, or the level would stay still.
    delegate->powerUpViewDidShowPopup(this);
    PowerUpStoreView* made = PowerUpStoreView::create();
    if (!made) {
        // No store to wait for: the level goes on.
        delegate->powerUpViewDidHidePopup(this);
        return;
    }
    made->delegate = this;
    made->storeDelegate = this;
    made->setTheme(theme);
    made->level = level;
    made->type = type;
    // The reference is taken before `show`, so `popupViewDidHide` can recognise this store from
    // the moment it is up.
    store_ = made;
    made->show(nullptr);
    if (!made->parent()) {
        // Nowhere to show it (no running scene): the level goes on.
        store_.reset();
        delegate->powerUpViewDidHidePopup(this);
    }
}

// Only the store held now is let go, but the delegate is told about whichever popup has hidden.
void PowerUpView::popupViewDidHide(PopupView* popup) {
    if (popup == store_.get()) store_.reset();
    if (delegate) delegate->powerUpViewDidHidePopup(this);
}

void PowerUpView::powerUpStoreViewUse(PowerUpStoreView*, PowerUpType used) {
    SoundManager::sharedInstance()->playGood();
    if (!delegate) return;
    updateBadge();
    delegate->powerUpViewUse(this, used);
}
