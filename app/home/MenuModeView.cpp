/*
 * Makes the whole tile one button whose tap runs the owner's action. The click listener is hooked
 * up in init and reads the action at tap time, so the owner may set or change it later. The title
 * and its centring flag are read once, when the base class's setFrame calls createElements after
 * making the mask, so they must be set before the frame.
 */
#include "app/home/MenuModeView.h"

#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/text/Label.h"
#include "ui/views/MaskedView.h"

MenuModeView* MenuModeView::create() {
    return eng::createAutoreleased<MenuModeView>();
}

bool MenuModeView::init() {
    if (!ModeView::init()) return false;
    addClickEventListener([this](eng::Ref* sender) { OnButtonClicked(sender); });
    return true;
}

void MenuModeView::createElements() {
    if (title.empty() || !mask) return;
    const float size = ScreenManager::sharedInstance()->convertFloatWithSmallScreenRatio(14, 20);
    titleLabel = ApplicationUtils::createLabel(
        ApplicationUtils::toUppercase(title), SettingsManager::sharedInstance()->boldFontName, size,
        eng::Size(0, 0), eng::TextHAlignment::Center, eng::TextVAlignment::Top);
    if (!titleLabel) return;
    titleLabel->enableShadow(eng::Color4B(0, 0, 0, 160), eng::Size(0, -0.1f * size), 0);
    titleLabel->setTextColor(eng::Color4B(255, 255, 255, 255));
    mask->getMaskedNode()->addChild(titleLabel, 2);
    titleLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const float width = contentSize().width, height = contentSize().height;
    // The anchor is the label's middle, so a 20-high title near the top has its centre 16 below
    // the tile's edge and its own top 6 below it.
    titleLabel->setPosition(centredTitle
                                ? eng::Vec2(width / 2, height / 2)
                                : eng::Vec2(width / 2, height - 0.8f * titleLabel->contentSize().height));
}

void MenuModeView::OnButtonClicked(eng::Ref* sender) {
    if (!clickAction) return;
    markBadgeAsViewed();
    // A copy: the action may replace itself or release the tile's owner.
    ClickAction action = clickAction;
    action(sender);
}
