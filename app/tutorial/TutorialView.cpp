/*
 * Looks up a mechanic's text and picture in one table and builds the card from them. `setType`
 * only stores strings; the label, picture and button are made in `layoutContent`, so the type and
 * theme have to be set before a layout to show in it. Each layout discards the previous nodes and
 * builds new ones, which makes repeated calls possible.
 */
#include "app/tutorial/TutorialView.h"

#include "app/common/LoadMessageAd.h"
#include "core/colors/ColorManager.h"
#include "core/localization/LocalizationManager.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "themes/character/CharacterTheme.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/views/MaskedView.h"
#include "ui/views/NodeWithTopPadding.h"

#include <cmath>

namespace {

constexpr float kCardScale = 0.75f;

// The strings are literals that live as long as the program, so `textKey` and `picture` can hand
// out the raw pointers.
struct TypeEntry {
    TutorialType type;
    const char* key;
    const char* picture;
};

constexpr TypeEntry kTypes[] = {
    {TutorialTypeShoot, "tutorial.shoot", "Misc/tutorial_shoot.png"},
    {TutorialTypeGrenade, "tutorial.grenade", "Misc/tutorial_grenade.png"},
    {TutorialTypeHostage, "tutorial.hostage", "Misc/tutorial_hostage.png"},
    {TutorialTypeMission, "tutorial.mission", "Misc/tutorial_mission.png"},
    {TutorialTypeBackfire, "tutorial.backfire", "Misc/tutorial_backfire.png"},
    {TutorialTypeOperation, "operation.tutorial", "hitlist_default.png"},
};

// Null for `TutorialTypeNone` and for any value without a table row; the callers turn that into
// empty strings.
const TypeEntry* entryFor(TutorialType type) {
    // Iterating by reference matters: the address returned must be that of the table's element,
    // not of a loop copy.
    for (const TypeEntry& entry : kTypes)
        if (entry.type == type) return &entry;
    return nullptr;
}

float smallScreenLength(float length) {
    return ScreenManager::sharedInstance()->convertFloatWithSmallScreenFactor(length);
}

}  // namespace

TutorialView* TutorialView::create() {
    return eng::createAutoreleased<TutorialView>();
}

bool TutorialView::init() {
    if (!PopupView::init()) return false;
    LoadMessageAd::open();
    onTop = true;
    return true;
}

const char* TutorialView::textKey(TutorialType type) {
    const TypeEntry* entry = entryFor(type);
    return entry ? entry->key : "";
}

const char* TutorialView::picture(TutorialType type) {
    const TypeEntry* entry = entryFor(type);
    return entry ? entry->picture : "";
}

// The text is localised here, not at layout, so a later language change needs another `setType`. A
// type outside the table clears what an earlier one left.
void TutorialView::setType(TutorialType newType) {
    type = newType;
    const TypeEntry* entry = entryFor(newType);
    text = entry ? LocalizationManager::sharedInstance()->getLocalizedStringUpperCase(entry->key, "") : "";
    pictureName = entry ? entry->picture : "";
}

float TutorialView::layoutContent(float width) {
    // Both lengths follow the screen's small-screen factor, and the font sizes derive from `bh`,
    // so text and button shrink together.
    const float bh = std::round(smallScreenLength(50));
    const float pad = smallScreenLength(10);
    SettingsManager* settings = SettingsManager::sharedInstance();
    // Colours are read only during layout; without a theme the text falls back to opaque black.
    const eng::Color4F textColour = theme ? theme->menuTextColor : eng::Color4F(0, 0, 0, 1);

    // A second layout would otherwise stack new nodes over the old. The pointers are cleared
    // because removal may free the nodes, and a failed creation below must leave null, not a stale
    // address.
    for (eng::Node* old : {static_cast<eng::Node*>(label), static_cast<eng::Node*>(pictureSprite),
                           static_cast<eng::Node*>(okButton)})
        if (old) old->removeFromParent();
    label = nullptr;
    pictureSprite = nullptr;
    okButton = nullptr;

    // The width is fixed to leave `pad` on both sides, while the height follows the wrapped text.
    // It is measured before the picture is placed, since the picture sits above it.
    label = ApplicationUtils::createLabel(text, settings->fontName, 0.35f * bh, eng::Size(width - 2 * pad, 0),
                                          eng::TextHAlignment::Center, eng::TextVAlignment::Top);
    float labelHeight = 0.0f;
    if (label) {
        label->setOverflow(eng::Label::Overflow::ResizeHeight);
        label->setTextColor(ButtonLabels::bytes(textColour));
        // Anchored at its bottom centre, so longer text grows upwards.
        label->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        label->setPosition(eng::Vec2(width / 2, bh + pad));
        contentNode->addChild(label);
        labelHeight = label->contentSize().height;
    }

    // A missing picture is an empty sprite of the same square (one log line).
    pictureSprite = eng::Sprite::create(pictureName);
    if (!pictureSprite) pictureSprite = eng::Sprite::create();
    if (pictureSprite) {
        // The picture is forced into a square as wide as the card, whatever its own proportions.
        pictureSprite->setContentSize(eng::Size(width, width));
        pictureSprite->setAnchorPoint(eng::Vec2(0, 0));
        pictureSprite->setPosition(eng::Vec2(0, bh + 2 * pad + labelHeight));
        contentNode->addChild(pictureSprite);
    }

    okButton = TextMaskedButtonWithBackground::create();
    if (okButton) {
        okButton->setText(LocalizationManager::sharedInstance()->getLocalizedString("tutorial.ok", ""),
                          settings->boldFontName, 0.45f * bh, 0);
        okButton->setColors(textColour);
        // The character is optional within a theme, so both pointers are checked before its blood
        // colour is read.
        const eng::Color4F blood =
            theme && theme->character
                ? Utils::ColorManager::colorForColorStruct(theme->character->savedBloodColor)
                : eng::Color4F(0, 0, 0, 1);
        okButton->setBackgroundColors(blood, ThemeManager::sharedInstance()->yellowColor);
        okButton->setFrame(eng::Rect(0, bh, width, bh));
        okButton->clickCallback = [this](eng::Ref*) { hide(); };
        contentNode->addChild(okButton);
    }

    panel->setScale(kCardScale);
    // The height is in unscaled units; the panel's scale comes on top. With `bh` 40, `pad` 8, a
    // label 60 high and width 300 it is 40 + 16 + 60 + 300 = 416, drawn 312 high. A missing label
    // counts as 0, but both paddings remain.
    return bh + 2 * pad + labelHeight + width;
}
