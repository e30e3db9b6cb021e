/*
 * Shows the skip button, opens the store and relays the store's reports to its own delegate. A
 * reported skip leaves its cost in pendingCost until giveBackSkip or keepSkip settles it. The
 * store is held from opening until it reports that it has hidden.
 */
#include "play/skip/SkipView.h"

#include "core/localization/LocalizationManager.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "play/skip/SkipHintStoreView.h"
#include "play/skip/SkipViewDelegate.h"
#include "services/publisher/VaroManager.h"
#include "themes/manager/ThemeManager.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"

SkipView* SkipView::create() {
    return eng::createAutoreleased<SkipView>();
}

SkipView::~SkipView() {
    // The store can outlive this view, so its pointer back is cleared.
    if (store) store->storeDelegate = nullptr;
}

bool SkipView::init() {
    if (!eng::Widget::init()) return false;
    margin = ScreenManager::sharedInstance()->convertFloat(5.0f, 1.0f);
    button = TextMaskedButtonWithBackground::create();
    if (!button) return false;
    button->clickCallback = [this](eng::Ref*) { skipAction(); };
    button->setBackgroundColors(eng::Color4F(0, 0, 0, 1), ThemeManager::sharedInstance()->yellowColor);
    button->setColors(eng::Color4F(1, 1, 1, 1));
    addChild(button);
    return true;
}

void SkipView::setFrame(const eng::Rect& frame) {
    FrameCompatible::setFrame(frame);
    setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    setPosition(frame.origin);
    setContentSize(frame.size);
    const float bw = bounds.size.width, bh = bounds.size.height;
    // With a view 60 high and a margin of 5, h is 50: the font is 27.5, the border 2.5, and the
    // width is the text plus 27. The text must be set before its size is asked for.
    const float h = bh - 2.0f * margin;
    button->cornerRadius = 0.2f * h;
    button->setText(LocalizationManager::sharedInstance()->getLocalizedStringUpperCase("skip.button"),
                    SettingsManager::sharedInstance()->boldFontName, 0.55f * h, -1.0f);
    const eng::Size text = button->requiredTextSize();
    const float g = 0.05f * h;
    const float width = 2.0f * (h - 0.55f * h) * 0.6f + text.width;
    button->setFrame(eng::Rect(bw - margin - width, bh - margin - g, width, h - 2.0f * g));
    button->addBorder(g, eng::Color4F(1, 1, 1, 1));
}

void SkipView::setDisabled(bool value) {
    disabled = value;
    button->setEnabled(!value);
}

float SkipView::buttonMinX() const {
    return button->position().x;
}

void SkipView::skipAction() {
    if (disabled) return;
    openStore();
    if (delegate) delegate->skipViewDidShowStore(this);
}

void SkipView::createSkipStore() {
    openStore();
}

SkipHintStoreView* SkipView::openStore() {
    SkipHintStoreView* made = SkipHintStoreView::create();
    if (!made) return nullptr;
    // Delegate, level and theme are set before show, so the store has them when it appears.
    made->storeDelegate = this;
    made->level = level;
    made->setTheme(theme);
    store = made;
    storeHold_ = made;
    made->show(nullptr);
    return made;
}

void SkipView::skipHintStoreViewDidHide(SkipHintStoreView* shown) {
    // A store replaced after a pack purchase may report late; ignoring it keeps the new store held
    // and the delegate untold.
    if (shown != store) return;
    store = nullptr;
    storeHold_.reset();
    if (delegate) delegate->skipViewDidHideStore(this);
}

void SkipView::skipHintStoreViewDidSkip(SkipHintStoreView* shown) {
    // Recorded before the delegate is called, so the delegate can settle the cost within that
    // call.
    pendingCost = shown ? shown->lastSkipCost : SkipHintStoreView::Cost::None;
    if (delegate) delegate->skipViewDidSkip(this);
    VaroManager::sharedInstance()->trackEvent("Skip Used");
}

void SkipView::skipHintStoreViewDidGetSkips(SkipHintStoreView* shown) {
    if (shown) shown->hide();
    // The fresh store shows the new count; the delegate knows of the store already.
    openStore();
}

void SkipView::giveBackSkip() {
    const SkipHintStoreView::Cost cost = pendingCost;
    // Cleared before the refund, so a second call gives nothing back.
    pendingCost = SkipHintStoreView::Cost::None;
    SkipHintStoreView::refund(cost);
}

void SkipView::keepSkip() {
    pendingCost = SkipHintStoreView::Cost::None;
}
