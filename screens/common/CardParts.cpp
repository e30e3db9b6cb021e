/*
 * Styles and builds small controls for card popups, taking texts, fonts and colours from the
 * shared managers. The builders return objects that the caller still has to place and add to a
 * parent, while the styling functions change a button that exists already and do nothing when
 * given null.
 */
#include "screens/common/CardParts.h"

#include "core/localization/LocalizationManager.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/text/Label.h"
#include "themes/manager/ThemeManager.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/buttons/TitleIconSpriteMaskedButtonWithBackground.h"
#include "ui/popup/PopupView.h"
#include "ui/views/BackgroundColorView.h"

#include <cstdio>

// Call it once the popup has its close button; before that it changes nothing.
void CardParts::whiteQuitDisc(PopupView* popup) {
    if (!popup || !popup->quitButton) return;
    if (BackgroundColorView* disc = popup->quitButton->getBackground()) {
        disc->fillColor = eng::Color4F(1, 1, 1, 1);
        disc->round = true;
        disc->update();
    }
}

void CardParts::paintCardButton(MaskedButtonWithBackground* button) {
    if (!button) return;
    button->setColors(eng::Color4F(1, 1, 1, 1), eng::Color4F(0, 0, 0, 1));
    button->setBackgroundColors(eng::Color4F(0, 0, 0, 1), ThemeManager::sharedInstance()->yellowColor);
}

TitleIconSpriteMaskedButtonWithBackground* CardParts::claimButton(const PopupView* popup, float width,
                                                                  float height) {
    TitleIconSpriteMaskedButtonWithBackground* button = TitleIconSpriteMaskedButtonWithBackground::create();
    if (!button) return nullptr;
    // `popup` is read without a test, so it must not be null here.
    button->cornerRadius = popup->innerCornerRadius;
    button->setType(IconSprite::IconViewTypeMovie, 0.3f);
    button->setText(LocalizationManager::sharedInstance()->getLocalizedString("reward.claim"),
                    SettingsManager::sharedInstance()->boldFontName, 0.3f * height, 0);
    paintCardButton(button);
    // The y given to setFrame is the top edge: with a height of 50, the button spans 0 to 50.
    button->setFrame(eng::Rect(0, height, width, height));
    button->setAnchorPoint(eng::Vec2(0, 0));
    return button;
}

eng::Label* CardParts::wrappedLabel(const std::string& text, const std::string& font, float size, float width) {
    // The zero height leaves the label's height open: text wraps at `width` and the overflow mode
    // fits the height to the lines. With the anchor at the bottom, extra lines grow upwards from
    // the label's position.
    eng::Label* label = ApplicationUtils::createLabel(text, font, size, eng::Size(width, 0),
                                                      eng::TextHAlignment::Center, eng::TextVAlignment::Top);
    if (!label) return nullptr;
    label->setOverflow(eng::Label::Overflow::ResizeHeight);
    label->setAnchorPoint(eng::Vec2(0.5f, 0));
    return label;
}

// Type 1 has a key outside the numbered pattern. An unlisted type such as 7 returns the plain text
// "powerups.7" without a lookup.
std::string CardParts::powerUpName(int powerUpType) {
    LocalizationManager* texts = LocalizationManager::sharedInstance();
    // Literal keys, so that the asset check can see every text this card shows.
    switch (powerUpType) {
        case 1: return texts->getLocalizedString("vip.popup.powerup");
        case 2: return texts->getLocalizedString("powerups.2");
        case 3: return texts->getLocalizedString("powerups.3");
        case 4: return texts->getLocalizedString("powerups.4");
        case 5: return texts->getLocalizedString("powerups.5");
        case 6: return texts->getLocalizedString("powerups.6");
        default: break;
    }
    // No text for this type: shown as a missing key is.
    return "powerups." + std::to_string(powerUpType);
}
