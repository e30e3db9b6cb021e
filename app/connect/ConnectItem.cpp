/*
 * Arranges one row with an icon at the left and wrapped text beside it, deriving the row's height
 * from the text.
 */
#include "app/connect/ConnectItem.h"

#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"

ConnectItem* ConnectItem::create() {
    return eng::createAutoreleased<ConnectItem>();
}

bool ConnectItem::init() {
    return initRow(18, 18);
}

void ConnectItem::createIcon(const std::string& picture) {
    replaceIcon(eng::Sprite::create(picture));
}

void ConnectItem::setTitleColor(const eng::Color4F& colour) {
    titleColor = colour;
}

float ConnectItem::layoutWithWidth(float width) {
    const float f = fontSize, p = padding;
    // With f = p = 18 and width 300, the label wraps at 224.4. The icon spans 18 to 39.6 and the
    // text 57.6 to 282, leaving one padding at each side and between them.
    const float h = makeLabel(width - 3 * p - 1.2f * f) + 2 * p;
    placeIcon(eng::Vec2(0.6f * f + p, h / 2));
    if (titleLabel) {
        titleLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
        titleLabel->setPosition(eng::Vec2(1.2f * f + 2 * p, h / 2));
    }
    cover(width, h);
    return h;
}
