/*
 * Builds the coloured parts of a store card from a theme. coloursOf() picks three colours, which
 * the caller hands to addButton(); that measures its label first, derives the button's height from
 * it and then places label and mark inside. countBadge() serves addButton() for stored items and
 * reports its side, because the text must be wrapped to the width the badge leaves free.
 */
#include "play/stores/StoreCard.h"

#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "core/views/IconSprite.h"
#include "engine/text/Label.h"
#include "play/elements/ColourBytes.h"
#include "themes/character/CharacterTheme.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "ui/buttons/MaskedButtonWithBackground.h"
#include "ui/popup/PopupView.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/NodeWithTopPadding.h"

#include <algorithm>
#include <cstdio>

namespace {

eng::Color4B bytes(const eng::Color4F& c) {
    return eng::Color4B(colourByte(c.r), colourByte(c.g), colourByte(c.b), colourByte(c.a));
}

}  // namespace

StoreCard::Colours StoreCard::coloursOf(const Theme* theme) {
    // These defaults also serve a theme without a character, which replaces the first two colours
    // and keeps the yellow accent.
    Colours colours{eng::Color4F(0, 0, 0, 1), eng::Color4F(1, 1, 1, 1),
                    ThemeManager::sharedInstance()->yellowColor};
    if (!theme) return colours;
    colours.menuText = theme->menuTextColor;
    colours.buttonForeground = theme->buttonColor;
    if (theme->character) {
        const Utils::ColorManagerColor& blood = theme->character->savedBloodColor;
        colours.accent = eng::Color4F(blood.red, blood.green, blood.blue, blood.alpha);
    }
    return colours;
}

// A 12 by 20 label gives 22 for a count of 7 and 27 for a count of 12; the larger factor keeps the
// corners of a wider number inside the circle. Without a label the side is 0.
float StoreCard::badgeSide(const eng::Label* label, int count) {
    const eng::Size size = label ? label->contentSize() : eng::Size(0, 0);
    return std::max(size.width, size.height) * (count > 9 ? 1.35f : 1.1f);
}

eng::Node* StoreCard::countBadge(int count, float fontSize, const eng::Color4F& fill, const eng::Color4F& text,
                                 float* side) {
    BackgroundColorView* badge = BackgroundColorView::create();
    if (!badge) return nullptr;
    // Sixteen bytes hold any 32-bit int: the longest, -2147483648, takes 11 characters and the
    // terminator.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%i", count);
    eng::Label* label = ApplicationUtils::createLabel(digits, "fonts/hanzi2.TTF", fontSize, eng::Size(0, 0),
                                                      eng::TextHAlignment::Center, eng::TextVAlignment::Center);
    const float d = badgeSide(label, count);
    badge->round = true;
    badge->fillColor = fill;
    badge->setFrame(eng::Rect(0, 0, d, d));
    badge->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    if (label) {
        label->setTextColor(bytes(text));
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        label->setPosition(eng::Vec2(0.5f * d, 0.5f * d));
        badge->addChild(label);
    }
    // Written only when a badge was made, so the caller must set its variable beforehand, as
    // addButton() does with 0.
    if (side) *side = d;
    return badge;
}

// The popup must exist, since its corner radius and content node are used without a test. When the
// button cannot be made, the result holds a null button and height 0, and nothing is added to the
// popup.
StoreCard::Button StoreCard::addButton(PopupView* popup, const Colours& colours, float width, int count,
                                       const std::string& text, bool videoTextCentred,
                                       std::function<void()> action) {
    Button made;
    MaskedButtonWithBackground* button = eng::createAutoreleased<MaskedButtonWithBackground>();
    if (!button) return made;
    ScreenManager* screen = ScreenManager::sharedInstance();
    // The one value serves as text size and as the side of the movie icon, so the icon stands as
    // high as the font size.
    const float a = screen->convertFloatWithSmallScreenFactor(20.0f);
    const float p = screen->convertFloatWithSmallScreenFactor(16.0f);
    const float h50 = screen->convertFloatWithSmallScreenFactor(50.0f);
    const std::string& font = SettingsManager::sharedInstance()->fontName;
    button->cornerRadius = popup->innerCornerRadius;
    button->setColors(colours.buttonForeground);
    button->setBackgroundColors(colours.menuText, colours.accent);
    button->clickCallback = [action = std::move(action)](eng::Ref*) {
        if (action) action();
    };
    popup->contentNode->addChild(button);

    eng::Node* mark = nullptr;
    float markSide = 0.0f;
    eng::Label* label = nullptr;
    float height = 0.0f;
    if (count > 0) {
        mark = countBadge(count, screen->convertFloatWithSmallScreenFactor(18.0f), colours.buttonForeground,
                          colours.menuText, &markSide);
        // With width 300, padding 16 and a badge of 22, the text gets 300 - 32 - 27.5 = 240.5; the
        // extra quarter of the badge's side is the gap between the two.
        label = ApplicationUtils::createLabel(text, font, a, eng::Size(width - 2 * p - 1.25f * markSide, 0),
                                              eng::TextHAlignment::Center, eng::TextVAlignment::Center);
        height = std::max(h50, 2 * p + (label ? label->contentSize().height : 0.0f));
    } else {
        eng::Sprite* movie = IconSprite::iconWithType(IconSprite::IconViewTypeMovie);
        if (movie) {
            movie->setContentSize(eng::Size(a, a));
            IconSprite::updateSpriteColor(colours.buttonForeground, movie);
            // The icon hangs from its right edge, while the badge hangs from its left; the placing
            // below depends on this difference.
            movie->setAnchorPoint(eng::Vec2(1.0f, 0.5f));
        }
        mark = movie;
        // Three paddings go off: left edge, gap and right edge. With width 300, padding 16 and an
        // icon of 20, the text runs from 16 to 248 and the icon from 264 to 284.
        label = ApplicationUtils::createLabel(
            text, font, a, eng::Size(width - 3 * p - a, 0),
            videoTextCentred ? eng::TextHAlignment::Center : eng::TextHAlignment::Left, eng::TextVAlignment::Center);
        height = 2 * p + (label ? label->contentSize().height : 0.0f);
    }
    button->setFrame(eng::Rect(0, 0, width, height));
    button->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    if (label) {
        label->setTextColor(bytes(colours.buttonForeground));
        label->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
        label->setPosition(eng::Vec2(p, 0.5f * height));
        button->addChild(label, 1);
    }
    if (mark) {
        // Both marks end one padding short of the right edge: a badge of 22 in a width of 300
        // starts at 262 and ends at 284.
        mark->setPosition(count > 0 ? eng::Vec2(width - p - markSide, 0.5f * height)
                                    : eng::Vec2(width - p, 0.5f * height));
        button->addChild(mark, 1);
    }
    made.button = button;
    made.height = height;
    return made;
}
