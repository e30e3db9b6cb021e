/*
 * Holds the parts that list rows have in common and leaves their arrangement to the derived class.
 * The derived init calls initRow once; its layout then calls makeLabel to learn the text's height,
 * places icon and label from that, and ends with cover. Titles and title colours are only stored,
 * and show when the next label is made.
 */
#include "app/common/ListRow.h"

#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/buttons/MaskedButtonWithBackground.h"

bool ListRow::initRow(float fontPoints, float paddingPoints) {
    if (!eng::Node::init()) return false;
    setAnchorPoint(eng::Vec2(0, 0));
    button = eng::createAutoreleased<MaskedButtonWithBackground>();
    if (!button) return false;
    // Added before the icon and label, so these are drawn over the button's background. The
    // setters use the button unchecked and need initRow to have succeeded.
    addChild(button);
    fontName = SettingsManager::sharedInstance()->fontName;
    ScreenManager* screen = ScreenManager::sharedInstance();
    fontSize = screen->convertFloatWithSmallScreenFactor(fontPoints);
    padding = screen->convertFloatWithSmallScreenFactor(paddingPoints);
    iconScale = 1.0f;
    return true;
}

void ListRow::setNormalColor(const eng::Color4F& normal, const eng::Color4F& pressed) {
    button->setBackgroundColors(normal, pressed);
}

void ListRow::setTitle(const std::string& text) {
    title = text;
}

void ListRow::addTarget(Target target) {
    button->clickCallback = std::move(target);
}

void ListRow::replaceIcon(eng::Sprite* sprite) {
    if (icon) icon->removeFromParent();
    icon = sprite;
    // The new icon has no size or place of its own in the row until the next placeIcon.
    if (icon) addChild(icon);
}

void ListRow::placeIcon(const eng::Vec2& centre) {
    if (!icon) return;
    // Both sides get this length whatever the picture's proportions: font size 20 at scale 1 gives
    // 24 × 24.
    const float side = 1.2f * fontSize * iconScale;
    icon->setContentSize(eng::Size(side, side));
    icon->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    icon->setPosition(centre);
}

float ListRow::makeLabel(float width) {
    if (titleLabel) titleLabel->removeFromParent();
    // Overwrites the old pointer even with null, so a layout must test titleLabel before placing
    // it.
    titleLabel = ApplicationUtils::createLabel(title, fontName, fontSize, eng::Size(width, 0), alignment,
                                               eng::TextVAlignment::Top);
    if (!titleLabel) return 0.0f;
    titleLabel->setOverflow(eng::Label::Overflow::ResizeHeight);
    titleLabel->setTextColor(ButtonLabels::bytes(titleColor));
    addChild(titleLabel);
    return titleLabel->contentSize().height;
}

void ListRow::cover(float width, float height) {
    setContentSize(eng::Size(width, height));
    button->setFrame(eng::Rect(0, height, width, height));
}
