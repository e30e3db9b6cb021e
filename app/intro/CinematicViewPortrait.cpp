/*
 * Lays out a card from top to bottom: a rounded square with fill, character and optional shade,
 * then the name, then a victory count if there is one. All measures are fractions of the square's
 * side, and the node's height is settled first because the rows are placed downwards from it. The
 * fields are read during layout, so a later change to them shows after another call.
 */
#include "app/intro/CinematicViewPortrait.h"

#include "app/common/DrawnPictures.h"
#include "core/colors/ColorManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/counters/ElementCountView.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"

CinematicViewPortrait* CinematicViewPortrait::create() {
    return eng::createAutoreleased<CinematicViewPortrait>();
}

bool CinematicViewPortrait::init() {
    return Node::init();
}

void CinematicViewPortrait::layout(float s) {
    // Dropping the old children lets layout run again without stacking a second card on the first.
    removeAllChildren();
    const float nameSize = 0.15f * s;
    const float countSize = 0.1f * s;
    // For s = 100 the name row adds 18 and the count row 12, so the card is 118 high without a
    // count and 130 with one.
    float height = nameSize * 1.2f + s;
    const bool counted = count >= 1;
    if (counted) height += countSize * 1.2f;
    setContentSize(eng::Size(s, height));
    setAnchorPoint(eng::Vec2(0, 1));

    // The square, its top-left corner at (0, height).
    MaskedView* square = MaskedView::create();
    if (square) {
        square->round(eng::Rect(0, height, s, s), 0.2f * s, MaskedView::AllCorners);
        if (BackgroundColorView* fill = BackgroundColorView::create()) {
            fill->fillColor = Utils::ColorManager::colorForColorStruct(backgroundColor);
            // Inside the mask the square has its own coordinates, with its top at s and not at the
            // card's height.
            fill->setFrame(eng::Rect(0, s, s, s));
            square->getMaskedNode()->addChild(fill, -1);
        }
        if (character) square->getMaskedNode()->addChild(DrawnPictures::portrait(character, s, mirrored));
        if (overlay) {
            if (BackgroundColorView* shade = BackgroundColorView::create()) {
                // The shade's opacity is fixed at 0.8; the alpha in overlayColor is not used. Its
                // z-order 1 puts it over the portrait, while the fill at -1 lies behind.
                shade->fillColor = eng::Color4F(overlayColor.r, overlayColor.g, overlayColor.b, 0.8f);
                shade->setFrame(eng::Rect(0, s, s, s));
                square->getMaskedNode()->addChild(shade, 1);
            }
        }
        addChild(square);
    }

    // With s = 100 and a count, the name's top is at 130 - 103 = 27 and the count's top at 27 - 17
    // = 10.
    const float nameTop = height - (0.03f * s + s);
    if (eng::Label* label =
            ApplicationUtils::createLabel(name, "sans-serif-black", nameSize, eng::Size(0, 0),
                                          eng::TextHAlignment::Center, eng::TextVAlignment::Top)) {
        label->setTextColor(ButtonLabels::bytes(textColor));
        label->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
        label->setPosition(eng::Vec2(s / 2, nameTop));
        addChild(label);
    }
    if (counted) {
        if (ElementCountView* victories = ElementCountView::create()) {
            victories->setType(ElementViewTypeVictory);
            victories->setFont("fonts/hanzi2.TTF", countSize);
            victories->setTextColor(textColor);
            victories->setCountSimple(count);
            victories->update();
            // The size is asked for after type, font and count are set and updated, since it
            // decides how the counter is centred.
            const eng::Size size = victories->minimumSize();
            const float countTop = nameTop - (0.15f * s + 0.02f * s);
            victories->setFrame(eng::Rect(s / 2 - size.width / 2, countTop, size.width, size.height));
            addChild(victories);
        }
    }
}
