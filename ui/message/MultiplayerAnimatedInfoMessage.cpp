/*
 * Plays a short banner over the running scene and then removes itself. `show` builds the banner,
 * its inner stripe and the text, lays them out at full size and starts three timed sequences that
 * run side by side. The last of them calls `hide`, which folds the banner, tells the listener and
 * detaches the node. The durations depend on each other, so changing one means checking the rest.
 */
#include "ui/message/MultiplayerAnimatedInfoMessage.h"

#include "core/colors/ColorManager.h"
#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/text/Label.h"
#include "themes/level/Theme.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/ViewUtils.h"

namespace {

float converted(float length) {
    return ScreenManager::sharedInstance()->convertFloat(length, 1);
}

eng::Color4B bytes(const eng::Color4F& c) {
    // The conversion truncates, so 0.5 becomes 127; components must lie in 0 to 1 to fit a byte.
    return {static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255), static_cast<uint8_t>(c.b * 255),
            static_cast<uint8_t>(c.a * 255)};
}

BackgroundColorView* filledView(const eng::Color4F& color) {
    BackgroundColorView* view = BackgroundColorView::create();
    if (view) view->fillColor = color;
    return view;
}

}  // namespace

MultiplayerAnimatedInfoMessage* MultiplayerAnimatedInfoMessage::create() {
    return eng::createAutoreleased<MultiplayerAnimatedInfoMessage>();
}

bool MultiplayerAnimatedInfoMessage::init() {
    return Node::init();
}

void MultiplayerAnimatedInfoMessage::show(const std::string& text, const Theme& theme) {
    eng::Scene* scene = eng::Director::instance()->runningScene();
    // With no scene `banner` stays null, so no timer starts and a later `hide` does nothing.
    if (!scene) return;
    const eng::Size screen = DeviceInfo::getInstance()->visibleSize;
    const float W = screen.width, H = screen.height, p = ViewUtils::completeBottomPadding();
    scene->addChild(this, 1000);
    setPosition({0, 0});
    setAnchorPoint({0, 0});
    setContentSize(screen);

    banner = filledView(theme.buttonColor);
    BackgroundColorView* stripe = filledView(Utils::ColorManager::colorForColorStruct(theme.backgroundColor));
    addChild(banner);
    // Stripe and label are children of the banner, so its vertical scaling opens and folds all
    // three together.
    banner->addChild(stripe);

    const float s = converted(25);
    eng::Label* label = ApplicationUtils::createLabel(
        ApplicationUtils::toUppercase(text), SettingsManager::sharedInstance()->boldFontName, s,
        {W * 0.8f, 0}, eng::TextHAlignment::Center, eng::TextVAlignment::Top);
    // The theme's text colour is used with its alpha forced to opaque.
    label->setTextColor(bytes({theme.menuTextColor.r, theme.menuTextColor.g, theme.menuTextColor.b, 1.0f}));
    label->setAnchorPoint({0.5f, 0.5f});
    banner->addChild(label);

    // The height follows the wrapped text: with s = 25 and a label 30 high, b is 67.5 and the
    // stripe 54, which leaves 6.75 of the banner's colour above and below it.
    const float b = s * 1.5f + label->contentSize().height;
    banner->setFrame(eng::Rect(0, 0, W, b));
    stripe->setFrame(eng::Rect(0, 0, W, b * 0.8f));
    banner->setAnchorPoint({0.5f, 0.5f});
    stripe->setAnchorPoint({0.5f, 0.5f});

    banner->setPosition({W * 0.5f, p + (H - p) * 0.5f});
    const eng::Vec2 stripeCentre{W * 0.5f, b * 0.5f};
    stripe->setPosition(stripeCentre);
    // The label starts one full width to the left. It is at most 0.8 W wide, so its right edge is
    // at or before -0.1 W, off the screen.
    label->setPosition({stripeCentre.x - W, stripeCentre.y});

    banner->setScaleY(0);
    banner->runAction(eng::ScaleTo::create(0.1f, 1.0f, 1.0f));
    // The text waits 0.15 s, which covers the banner's 0.1 s opening, then slides in for 0.15 s
    // and arrives at 0.3 s.
    label->runAction(eng::Sequence::create({eng::DelayTime::create(0.1f), eng::DelayTime::create(0.05f),
                                            eng::MoveTo::create(0.15f, stripeCentre)}));
    // The first delay matches that arrival and the second holds the message for 1 s, so `hide`
    // starts at 1.3 s and the node is gone at about 1.4 s.
    runAction(eng::Sequence::create({eng::DelayTime::create(0.3f), eng::DelayTime::create(1.0f),
                                     eng::CallFunc::create([this] { hide(); })}));
}

void MultiplayerAnimatedInfoMessage::hide() {
    if (!banner) return;
    banner->runAction(
        eng::Sequence::create({eng::ScaleTo::create(0.1f, 1.0f, 0.0f), eng::CallFunc::create([this] {
                                   // The listener is told before the removal, because detaching
                                   // may release the last reference to this node.
                                   if (hideListener) hideListener->infoMessageDidHide(this);
                                   removeFromParent();
                               })}));
}
