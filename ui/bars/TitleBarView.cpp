/*
 * Runs a title bar with a button at either end and coin and ticket counters in the middle,
 * optionally on a shop button. Counters are filled from the current user and refreshed by model
 * events, which pass through `showCount` to `layout`. `layout` is the one place that sets counter
 * fonts and positions; the dirty flags tell it which counters need measuring again. It does
 * nothing until `frameSet` is true, so controls may be added before the bar has a frame. Button
 * presses go to the delegate, and `coinAction` opens the shop through the factory.
 */
#include "ui/bars/TitleBarView.h"

#include "core/metrics/ScreenManager.h"
#include "core/sound/SoundManager.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "model/events/ModelEvents.h"
#include "model/records/UserDescriptor.h"
#include "model/world/WorldManager.h"
#include "themes/manager/ThemeManager.h"
#include "ui/bars/ShopViewFactory.h"
#include "ui/bars/TitleBarViewDelegate.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/buttons/MaskedButtonWithBackground.h"
#include "ui/counters/ElementCountView.h"
#include "ui/popup/PopupView.h"
#include "ui/views/BackgroundColorView.h"

#include <utility>
#include <vector>

namespace {

const char kCounterFont[] = "fonts/hanzi2.TTF";
// Tags the running shake of a counter.
const int kShakeTag = 0x5eac;
// The shake: each move's duration (seconds) and distance (in units of d).
struct ShakeMove {
    float duration;
    float by;
};
// The distances add up to zero: the counter visits -1, 1, -1, 1, -1, 1 and 0, within 0.3 seconds
// in total.
const ShakeMove kShakeMoves[] = {{0.025f, -1}, {0.05f, 2}, {0.05f, -2}, {0.05f, 2},
                                 {0.05f, -2},  {0.05f, 2}, {0.025f, -1}};

UserDescriptor* currentUser() {
    return WorldManager::sharedInstance()->user;
}

// Without a current user the count is 0, so the bar can be built before there is one.
int userCoins() {
    UserDescriptor* user = currentUser();
    return user ? user->coins : 0;
}

int userTickets() {
    UserDescriptor* user = currentUser();
    return user ? user->tickets : 0;
}

}  // namespace

ShopViewFactory* TitleBarView::shopViewFactory = nullptr;

TitleBarView* TitleBarView::create() {
    return eng::createAutoreleased<TitleBarView>();
}

// The listeners capture `this`, so they must not outlive the bar. A null dispatcher means that
// none was ever added.
TitleBarView::~TitleBarView() {
    if (!listenerDispatcher_) return;
    if (coinListener) listenerDispatcher_->removeEventListener(coinListener);
    if (ticketListener) listenerDispatcher_->removeEventListener(ticketListener);
}

bool TitleBarView::init() {
    if (!eng::Widget::init()) return false;
    textColor = eng::Color4F(0, 0, 0, 1);
    buttonColor = eng::Color4F(0, 0, 0, 1);
    return true;
}

float TitleBarView::barHeight() {
    return ScreenManager::sharedInstance()->convertFloatWithSmallScreenFactor(45);
}

// With the anchor at the top left, the frame's origin is the bar's upper left corner. The size
// must be set before `layout` reads it, and both fonts are marked dirty because their size follows
// the bar's height.
void TitleBarView::setFrame(const eng::Rect& frame) {
    FrameCompatible::setFrame(frame);
    setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    setPosition(frame.origin);
    setContentSize(frame.size);
    coinFontDirty = true;
    ticketFontDirty = true;
    const float s = barHeight();
    // The buttons are squares of the standard bar height, not of the frame's height; their y is
    // the top edge, so they stand on the bar's bottom.
    if (leftButton) leftButton->setFrame(eng::Rect(0, s, s, s));
    if (rightButton) rightButton->setFrame(eng::Rect(frame.size.width - s, s, s, s));
    layout();
}

// Takes the old button out and returns its replacement, or null, which the callers store so that
// no pointer to the removed button remains. The new button has no place yet; the next `setFrame`
// gives it one.
IconSpriteButtonWithHighlightedAlpha* TitleBarView::makeButton(IconSpriteButtonWithHighlightedAlpha* old,
                                                               IconSprite::IconViewType type, float scale,
                                                               bool left) {
    if (old) old->removeFromParent();
    IconSpriteButtonWithHighlightedAlpha* button = IconSpriteButtonWithHighlightedAlpha::create();
    if (!button) return nullptr;
    button->setType(type, scale);
    button->clickCallback = [this, left](eng::Ref*) { left ? leftButtonAction() : rightButtonAction(); };
    button->setColor(buttonColor);
    addChild(button);
    return button;
}

void TitleBarView::setLeftButtonIcon(IconSprite::IconViewType type, float scale) {
    leftButton = makeButton(leftButton, type, scale, true);
}

void TitleBarView::setRightButtonIcon(IconSprite::IconViewType type, float scale) {
    rightButton = makeButton(rightButton, type, scale, false);
}

void TitleBarView::leftButtonAction() {
    if (delegate) delegate->titleBarViewLeftButtonAction(this);
}

void TitleBarView::rightButtonAction() {
    if (delegate) delegate->titleBarViewRightButtonAction(this);
}

void TitleBarView::setLeftButtonHidden(bool hidden) {
    if (leftButton) leftButton->setVisible(!hidden);
}

void TitleBarView::setRightButtonHidden(bool hidden) {
    if (rightButton) rightButton->setVisible(!hidden);
}

// The colour is kept as well, for buttons made later by `makeButton`.
void TitleBarView::setButtonColor(const eng::Color4F& colour) {
    if (leftButton) leftButton->setColor(colour);
    if (rightButton) rightButton->setColor(colour);
    buttonColor = colour;
}

void TitleBarView::setTextColor(const eng::Color4F& colour) {
    if (coinCounter) coinCounter->setTextColor(colour);
    if (ticketCounter) ticketCounter->setTextColor(colour);
    textColor = colour;
}

// An old badge is removed before a new one is added, so switching it on twice still shows one.
// Without a button nothing changes. `badge` refers to the member, which ends up null when the
// badge is off.
void TitleBarView::setBadge(IconSpriteButtonWithHighlightedAlpha* button, BackgroundColorView*& badge, bool on) {
    if (!button) return;
    if (badge) {
        badge->removeFromParent();
        badge = nullptr;
    }
    if (on) badge = addBadgeToButton(button);
}

void TitleBarView::setLeftButtonBadge(bool on) {
    setBadge(leftButton, leftBadge, on);
}

void TitleBarView::setRightButtonBadge(bool on) {
    setBadge(rightButton, rightBadge, on);
}

// The badge is a child of the bar, not of the button, and is placed from the button's current
// frame; the button therefore needs its frame first, and the badge does not follow it later.
BackgroundColorView* TitleBarView::addBadgeToButton(IconSpriteButtonWithHighlightedAlpha* button) {
    if (!button) return nullptr;
    BackgroundColorView* badge = BackgroundColorView::create();
    if (!badge) return nullptr;
    badge->fillColor = ThemeManager::sharedInstance()->yellowColor;
    badge->round = true;
    addChild(badge);
    const float d = button->contentSize().height * 0.3f;
    badge->setFrame(eng::Rect(0, 0, d, d));
    badge->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Rect f = button->getFrame();
    // The frame's y is its top, so this is three quarters across and a quarter down. On a button
    // of 45 the badge is 13.5 wide and its centre lies 33.75 from the left and 11.25 below the
    // top.
    badge->setPosition(eng::Vec2(f.origin.x + 0.75f * f.size.width, f.origin.y - 0.25f * f.size.height));
    return badge;
}

// The shop button must come first: counters made after it become its children and take the white
// text colour.
void TitleBarView::addClosingControls(bool shopLook, bool tickets) {
    if (shopLook) addShopButton();
    addCoins();
    if (tickets) addTickets();
    setRightButtonIcon(IconSprite::IconViewTypeThinCross, 0.5f);
}

void TitleBarView::addShopButton() {
    const eng::Color4F white(1, 1, 1, 1);
    // Runs before the early return, so the text turns white again even if the shop button already
    // exists.
    setTextColor(white);
    if (shopButton) return;
    shopButton = eng::createAutoreleased<MaskedButtonWithBackground>();
    if (!shopButton) return;
    shopButton->setBackgroundColors(eng::Color4F(0, 0, 0, 1), eng::Color4F(0, 0, 0, 1));
    addChild(shopButton);
}

// Asked only when a counter is made, so a shop button added later does not take over existing
// counters.
eng::Node* TitleBarView::countParent() const {
    if (shopButton) return shopButton;
    return const_cast<TitleBarView*>(this);
}

// Leaves the font unset: the callers mark it dirty and `layout` sets it from the bar's height.
ElementCountView* TitleBarView::makeCounter(int type, int count) {
    ElementCountView* counter = ElementCountView::create();
    if (!counter) return nullptr;
    counter->setType(static_cast<ElementViewType>(type));
    counter->setTextColor(textColor);
    countParent()->addChild(counter);
    counter->setCountSimple(count);
    return counter;
}

void TitleBarView::addCoins() {
    // Also keeps a second call from registering a second listener.
    if (coinCounter) return;
    coinCounter = makeCounter(ElementViewTypeCoins, userCoins());
    if (!coinCounter) return;
    coinFontDirty = true;
    layout();
    listenerDispatcher_ = &ModelEvents::dispatcher();
    coinListener = listenerDispatcher_->addCustomEventListener(UserDescriptor::kCoinEvent,
                                                               [this](eng::EventCustom*) { updateCoinCount(); });
}

void TitleBarView::addTickets() {
    if (ticketCounter) return;
    ticketCounter = makeCounter(ElementViewTypeTickets, userTickets());
    if (!ticketCounter) return;
    ticketFontDirty = true;
    layout();
    // Both listeners live on one dispatcher, the one the first of them was added to.
    if (!listenerDispatcher_) listenerDispatcher_ = &ModelEvents::dispatcher();
    ticketListener = listenerDispatcher_->addCustomEventListener(
        UserDescriptor::kTicketEvent, [this](eng::EventCustom*) { updateTicketCount(); });
}

void TitleBarView::updateCoinCount() {
    showCount(coinCounter, coinFontDirty, userCoins());
}

void TitleBarView::updateTicketCount() {
    showCount(ticketCounter, ticketFontDirty, userTickets());
}

void TitleBarView::showCount(ElementCountView* counter, bool& fontDirty, int count) {
    if (!counter) return;
    counter->setCountSimple(count);
    // `layout` skips counters that are not dirty, and the new number can change the width, so it
    // has to be measured again.
    fontDirty = true;
    layout();
}

// The sound plays even without a counter or during a shake. A second shake is refused while one
// runs, since it would take a displaced position as its start. The swing is a fifth of the
// counter's height, 6 for a height of 30.
void TitleBarView::shake(ElementCountView* counter) {
    SoundManager::sharedInstance()->playNoCoin();
    if (!counter || counter->actionByTag(kShakeTag)) return;
    const float d = counter->contentSize().height * 0.2f;
    std::vector<eng::FiniteTimeAction*> moves;
    for (const ShakeMove& move : kShakeMoves)
        moves.push_back(eng::MoveBy::create(move.duration, eng::Vec2(move.by * d, 0)));
    // The moves add up to nothing; the last step puts back the exact start against rounding.
    const eng::Vec2 start = counter->position();
    moves.push_back(eng::CallFunc::create([counter, start] { counter->setPosition(start); }));
    eng::Sequence* sequence = eng::Sequence::create(moves);
    if (!sequence) return;
    sequence->setTag(kShakeTag);
    counter->runAction(sequence);
}

void TitleBarView::shakeCoins() {
    shake(coinCounter);
}

void TitleBarView::shakeTickets() {
    shake(ticketCounter);
}

// Without a factory, or if it returns null, the press only leaves a log line. The theme is set
// before the popup is shown.
void TitleBarView::coinAction() {
    if (!shopViewFactory) {
        eng::log("TitleBarView: the shop is not available");
        return;
    }
    PopupView* shop = shopViewFactory->createShopView();
    if (!shop) {
        eng::log("TitleBarView: the shop could not be built");
        return;
    }
    shop->setTheme(ThemeManager::sharedInstance()->themeForType(0));
    shop->show(nullptr);
}

void TitleBarView::layout() {
    if (!frameSet) return;
    const eng::Rect b = getBounds();
    const float h = b.size.height;
    // The flags are passed by pointer so that clearing one here changes the member. Fonts come
    // before the widths below, which depend on them.
    for (auto [counter, dirty] : {std::pair{coinCounter, &coinFontDirty}, {ticketCounter, &ticketFontDirty}}) {
        if (!counter || !*dirty) continue;
        *dirty = false;
        counter->setFont(kCounterFont, h * 0.5f);
        counter->update();
    }

    const float wc = coinCounter ? coinCounter->minimumSize().width : 0.0f;
    const float wt = ticketCounter ? ticketCounter->minimumSize().width : 0.0f;
    // A gap is needed only between two counters; one alone is simply centred.
    const float gap = coinCounter && ticketCounter ? h * 0.25f : 0.0f;
    const float total = wc + wt + gap;

    eng::Size area = b.size;
    if (shopButton) {
        // A factor just under one half gives the button nearly semicircular ends. For a bar height
        // of 40 and counters of 60 and 50, the gap is 10 and the total 120, so the button is 140 x
        // 28 with a radius of 13.72.
        shopButton->cornerRadius = h * 0.7f * 0.49f;
        shopButton->setFrame(eng::Rect(0, 0, total + 2 * (h * 0.25f), h * 0.7f));
        shopButton->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        shopButton->setPosition(eng::Vec2(b.size.width * 0.5f, h * 0.5f));
        // The counters are children of the shop button here, so they are placed within its size
        // instead of the bar's.
        area = shopButton->getBounds().size;
    }

    // Centres the counters as one group: in the 140 wide button the coins start at 10 and the
    // tickets at 80, ending at 130.
    float x = (area.width - total) * 0.5f;
    if (coinCounter) {
        // A shake in flight would carry the counter back to its old place.
        coinCounter->stopActionByTag(kShakeTag);
        coinCounter->setFrame(eng::Rect(x, area.height, wc, area.height));
        x += wc + gap;
    }
    if (ticketCounter) {
        ticketCounter->stopActionByTag(kShakeTag);
        ticketCounter->setFrame(eng::Rect(x, area.height, wt, area.height));
    }
}
