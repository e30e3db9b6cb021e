#include "app/exit/ExitView.h"

#include "app/common/PictureButton.h"
#include "core/localization/LocalizationManager.h"
#include "core/metrics/DeviceInfo.h"
#include "engine/core/Director.h"
#include "engine/text/Label.h"
#include "services/porting/LoadMessageAd.h"
#include "services/porting/QuarixSdk.h"
#include "ui/views/NodeWithTopPadding.h"

#include <string>

namespace {

// Centres of the buttons in the content container: x as a share of the screen width, y in points.
constexpr float kLeaveX = 0.2f;
constexpr float kStayX = 0.6f;
constexpr float kButtonsY = 100.0f;
// Captions sit this far above their button's centre.
constexpr float kCaptionLift = 5.0f;
// The title strip's bottom, and the room above it.
constexpr float kTitleY = 200.0f;
constexpr float kTopRoom = 40.0f;

// A caption in the title's style, centred at `centre`.
void addCaption(PopupView* popup, const std::string& text, const eng::Vec2& centre) {
    eng::Label* label = PopupTitle::createLabel(popup, text);
    if (!label) return;
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(centre);
    popup->contentNode->addChild(label);
}

}  // namespace

ExitView* ExitView::create() {
    return eng::createAutoreleased<ExitView>();
}

float ExitView::buttonScale(float width, float height) {
    return (height / width) / 1.775f * 0.5f;
}

bool ExitView::init() {
    if (!PopupView::init()) return false;
    LoadMessageAd::open();
    onTop = true;

    LocalizationManager* texts = LocalizationManager::sharedInstance();
    title = PopupTitle::create(this, texts->getLocalizedStringUpperCase("settings.exit", "game"));

    const eng::Size screen = DeviceInfo::getInstance()->visibleSize;
    const float k = buttonScale(screen.width, screen.height);
    const eng::Vec2 leave(kLeaveX * screen.width, kButtonsY);
    PictureButton::add(contentNode, "image/crlk_button.png", k, leave, [this] { leaveAction(); });
    addCaption(this, texts->getLocalizedStringUpperCase("settings.exit1", "game"),
               eng::Vec2(leave.x, leave.y + kCaptionLift));
    const eng::Vec2 stay(kStayX * screen.width, kButtonsY);
    PictureButton::add(contentNode, "image/jxyx_button.png", k, stay, [this] { quitAction(); });
    addCaption(this, texts->getLocalizedStringUpperCase("settings.exit2", "game"),
               eng::Vec2(stay.x, stay.y + kCaptionLift));

    createQuit();
    return true;
}

void ExitView::leaveAction() {
    QuarixSdk* bridge = QuarixSdk::sharedInstance();
    if (bridge->isSupportExit()) {
        bridge->openExitGame();
        return;
    }
    // Neither this popup nor the native ad is closed first: the director releases every scene at
    // its next loop turn and the program ends.
    eng::Director::instance()->end();
}

void ExitView::setTheme(Theme* newTheme) {
    PopupView::setTheme(newTheme);
}

float ExitView::layoutContent(float width) {
    const float t = title.layout(this, kTitleY, width);
    return smallMargin + t + kTitleY + kTopRoom;
}
