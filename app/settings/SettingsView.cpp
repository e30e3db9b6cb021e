/*
 * Builds the settings rows, sends their taps through one handler and mirrors the settings manager
 * in their ticks. A switch tap inverts the manager's flag, reports the new value, then rereads the
 * flags of all the switches, so the manager stays the one source of truth. Rows are made once in
 * `init`; `setTheme` colours and `layoutContent` stacks whichever of them exist, skipping null
 * ones. Heights are counted from the card's bottom upwards.
 */
#include "app/settings/SettingsView.h"

#include "app/common/PictureButton.h"
#include "app/connect/ConnectView.h"
#include "app/settings/SettingsONOFFItem.h"
#include "core/colors/ColorManager.h"
#include "core/haptics/HapticManager.h"
#include "core/localization/LocalizationManager.h"
#include "core/metrics/DeviceInfo.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "model/world/WorldManager.h"
#include "services/porting/LoadMessageAd.h"
#include "services/porting/QuarixSdk.h"
#include "services/publisher/VaroManager.h"
#include "themes/level/Theme.h"
#include "ui/buttons/MaskedButtonWithBackground.h"
#include "ui/views/NodeWithTopPadding.h"

namespace {

// The picture links sit in the band under the blood row.
constexpr float kLinksBand = 70.0f;
constexpr float kLinksCentreY = 50.0f;
constexpr float kLinksScale = 1.8f;

// The rows `addONOFFItem` makes are switch rows.
SettingsONOFFItem* asSwitch(SettingsItem* row) {
    // The cast is unchecked, so pass only rows from `addONOFFItem`. Null stays null, which is how
    // a row that could not be made ends up as an absent one.
    return static_cast<SettingsONOFFItem*>(row);
}

// Compares addresses only. An absent row matches no sender, so `buttonAction` can test optional
// rows without a check of its own.
bool sameButton(eng::Ref* sender, const SettingsItem* row) {
    return row && sender == static_cast<eng::Ref*>(row->button);
}

}  // namespace

std::function<bool()> SettingsView::consentRulesApply;

SettingsView* SettingsView::create() {
    return eng::createAutoreleased<SettingsView>();
}

// The override is static and therefore shared by all settings views. It is read during `init`, so
// it has to be set before `create`.
bool SettingsView::askConsentRulesApply() const {
    if (consentRulesApply) return consentRulesApply();
    return VaroManager::sharedInstance()->isGDPRApplicable();
}

// The base goes first, so a failed popup opens no ad. `updateButtons` must follow the making of
// the rows: they start unticked and would otherwise all look off.
bool SettingsView::init() {
    if (!PopupView::init()) return false;
    LoadMessageAd::open();
    onTop = true;

    LocalizationManager* texts = LocalizationManager::sharedInstance();
    title = PopupTitle::create(this, texts->getLocalizedStringUpperCase("settings.title", "game"));

    musicItem = asSwitch(addONOFFItem(texts->getLocalizedStringUpperCase("settings.music", "game")));
    soundsItem = asSwitch(addONOFFItem(texts->getLocalizedStringUpperCase("settings.sounds", "game")));
    // Asked of the Java side at every build: the device may change its answer.
    if (HapticManager::hapticIsAvailable())
        hapticItem = asSwitch(addONOFFItem(texts->getLocalizedStringUpperCase("settings.haptic")));
    bloodItem = asSwitch(addONOFFItem(texts->getLocalizedStringUpperCase("settings.blood")));

    if (askConsentRulesApply()) {
        // A plain row, without a tick: its text keeps its own letter case and is centred. If it
        // cannot be made the popup still opens without it.
        gdprItem = SettingsItem::create();
        if (gdprItem) {
            contentNode->addChild(gdprItem);
            gdprItem->addTarget([this](eng::Ref* sender) { buttonAction(sender); });
            gdprItem->setTitle(texts->getLocalizedString("general.privacy", "general"));
            gdprItem->alignment = eng::TextHAlignment::Center;
        }
    }

    // The links are placed once, by fractions of the visible screen width rather than the card
    // width given to `layoutContent`. With a visible width of 400 their centres lie at x = 92 and
    // x = 228.
    const float W = DeviceInfo::getInstance()->visibleSize.width;
    PictureButton::add(contentNode, "image/ui_yhxy.png", kLinksScale, eng::Vec2(0.23f * W, kLinksCentreY),
                       [] { QuarixSdk::sharedInstance()->openUserAgreement(); });
    PictureButton::add(contentNode, "image/ui_yszc.png", kLinksScale, eng::Vec2(0.57f * W, kLinksCentreY),
                       [] { QuarixSdk::sharedInstance()->openProtocol(); });

    updateButtons();
    createQuit();
    return true;
}

SettingsItem* SettingsView::addONOFFItem(const std::string& text) {
    SettingsONOFFItem* row = SettingsONOFFItem::create();
    if (!row) return nullptr;
    contentNode->addChild(row);
    // The callback holds a plain pointer to this view, so the row must not deliver taps after the
    // view is gone.
    row->addTarget([this](eng::Ref* sender) { buttonAction(sender); });
    row->setTitle(ApplicationUtils::toAsciiUppercase(text));
    return row;
}

void SettingsView::buttonAction(eng::Ref* sender) {
    SettingsManager* settings = SettingsManager::sharedInstance();
    // Settings are stored as "disabled" flags, while the event reports "enabled", hence the
    // negation. The flag is inverted before it is read: with sounds on, a tap makes
    // `soundsDisabled` true and reports false.
    if (sameButton(sender, soundsItem)) {
        settings->invertSoundsDisabled();
        trackOption("sounds", !settings->soundsDisabled);
    } else if (sameButton(sender, musicItem)) {
        settings->invertMusicDisabled();
        trackOption("music", !settings->musicDisabled);
    } else if (sameButton(sender, hapticItem)) {
        settings->invertHapicDisabled();
        trackOption("haptic", !settings->hapticDisabled);
    } else if (sameButton(sender, bloodItem)) {
        settings->invertBloodDisabled();
        trackOption("blood", !settings->bloodDisabled);
    } else {
        if (sameButton(sender, gdprItem)) {
            VaroManager::sharedInstance()->showGDPRSettings();
        } else if (sameButton(sender, noActionItem)) {
            // A row without an action.
        } else if (sameButton(sender, mediationDebuggerItem)) {
            showSDKs();
        } else if (sameButton(sender, connectItem)) {
            if (ConnectView* page = ConnectView::create()) {
                page->setTheme(theme);
                page->show(nullptr);
            }
        }
        // These rows change no switch setting, so they leave before the ticks are refreshed.
        return;
    }
    updateButtons();
}

// Reads the flags afresh instead of toggling the ticks, so a row cannot drift from the stored
// setting, however often this is called.
void SettingsView::updateButtons() {
    const SettingsManager* settings = SettingsManager::sharedInstance();
    if (soundsItem) soundsItem->setOn(!settings->soundsDisabled);
    if (musicItem) musicItem->setOn(!settings->musicDisabled);
    if (hapticItem) hapticItem->setOn(!settings->hapticDisabled);
    if (bloodItem) bloodItem->setOn(!settings->bloodDisabled);
}

void SettingsView::showSDKs() {
    ++tapCount;
    // The counter is incremented first and not reset here, so taps 5, 10 and 15 on the same view
    // open the debugger.
    if (tapCount % 5 == 0) VaroManager::sharedInstance()->showMediationDebugger();
}

void SettingsView::trackOption(const std::string& name, bool value) {
    eng::ValueMap option{{"optionName", eng::Value(name)}, {"changeValue", eng::Value(value)}};
    // The world's parameters are fetched for each event, so they describe the moment of the tap.
    // `option` is moved from and must not be used afterwards.
    eng::ValueMap parameters = ApplicationUtils::mergeValueMaps(
        WorldManager::sharedInstance()->globalEventParameters(), std::move(option));
    VaroManager::sharedInstance()->trackEvent("options", std::move(parameters), 4);
}

void SettingsView::setTheme(Theme* newTheme) {
    // The base call has to come first, because the code below reads the member `theme`, not the
    // parameter. While that member is null the rows keep the colours they have.
    PopupView::setTheme(newTheme);
    if (!theme) return;
    const eng::Color4F pressed = Utils::ColorManager::colorForColorStruct(theme->backgroundColor);
    // The casts give the braced list a single element type; with mixed pointer types it would not
    // compile. A new row has to be added here to be coloured.
    for (SettingsItem* row : {static_cast<SettingsItem*>(soundsItem), static_cast<SettingsItem*>(musicItem),
                              static_cast<SettingsItem*>(hapticItem), static_cast<SettingsItem*>(bloodItem),
                              mediationDebuggerItem, noActionItem, gdprItem}) {
        if (!row) continue;
        row->button->setBackgroundColors(theme->buttonColor, pressed);
        row->setTitleColor(theme->menuTextColor);
    }
    // Kept out of the loop because its normal colour is the theme's highlight colour.
    if (connectItem) {
        connectItem->button->setBackgroundColors(theme->highlightColor, pressed);
        connectItem->setTitleColor(theme->menuTextColor);
    }
}

// `y` is both the row's position and the running total, so the order of calls is the order on
// screen. A row 40 high placed at 70 with a margin of 10 leaves `y` at 120. A null row adds
// neither height nor margin, so no gap remains.
void SettingsView::placeRow(SettingsItem* row, float width, float& y) const {
    if (!row) return;
    const float height = row->layoutWithWidth(width);
    row->setPosition(eng::Vec2(0, y));
    y += height + smallMargin;
}

float SettingsView::layoutContent(float width) {
    // Starting above the links' band keeps the rows off the pictures. With four rows 40 high and a
    // margin of 10 the title is laid out at 70 + 4 * 50 = 270, or at 320 with an equally high
    // consent row.
    float y = kLinksBand;
    placeRow(bloodItem, width, y);
    placeRow(hapticItem, width, y);
    placeRow(soundsItem, width, y);
    placeRow(musicItem, width, y);
    // Where consent rules apply, their row sits above the switches and pushes the title up.
    placeRow(gdprItem, width, y);
    const float t = title.layout(this, y, width);
    // `y` already includes the margin after the last row; the one added here is a further margin
    // for the card's total height.
    return y + smallMargin + t;
}
