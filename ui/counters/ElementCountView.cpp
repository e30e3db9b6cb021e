/*
 * Shows an icon and a short count side by side, centred together in a frame. The font, theme and
 * count setters only store values; `update` then replaces the label and icon with new ones made
 * from them, and `setFrame` positions the pair. The order is therefore setters, `update`,
 * `setFrame`: new children have no place until the layout runs, and the `setFrame` without
 * arguments measures the children that `update` made.
 */
#include "ui/counters/ElementCountView.h"

#include "core/drawing/UCGContext.h"
#include "core/graphics/OpenGL2TextureImage.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/views/BackgroundColorView.h"

#include <cstdio>

namespace {

// The picture of a kind, or null for the kinds drawn or left empty.
const char* pictureOfType(ElementViewType type) {
    switch (type) {
        case ElementViewTypeCoins:
            return "Misc/coins.png";
        case ElementViewTypeTicket:
            return "Misc/ticket.png";
        case ElementViewTypeTickets:
            return "Misc/tickets.png";
        case ElementViewTypeVictory:
            return "Misc/victory.png";
        case ElementViewTypeRefresh:
            return "IconViewTypeRefreshMedium.png";
        case ElementViewTypeExperience:
            return "Misc/xp_icon.png";
        default:
            return nullptr;
    }
}

// A five-pointed star with rounded tips drawn once into an s × s texture: filled with `fill`, or
// (gold) filled in the star yellow and outlined in black. Null when s is under one pixel.
eng::Sprite* starIcon(float s, bool gold, const eng::Color4F& fill) {
    // The texture side is cut to whole pixels, so an s of 12.75 gives 12; `createIcon` later sets
    // the sprite's size to the exact s.
    const int side = static_cast<int>(s);
    if (side < 1) return nullptr;
    OpenGL2TextureImage* image = OpenGL2TextureImage::create();
    if (!image) return nullptr;
    image->width = side;
    image->height = side;
    ForwardRefPtr<Utils::UCGContext> context = image->getContextToDrawTexture();
    if (!context) return nullptr;
    const eng::Vec2 centre(s / 2, s / 2);
    Utils::UCGContextSetFillColorWithColor(context.get(),
                                           gold ? ThemeManager::sharedInstance()->yellowColor : fill);
    ThemeManager::drawStarInContext(context.get(), centre, s / 2, 5, true, false);
    // The outline is a second pass over the same star, drawn after the fill so that the fill does
    // not cover its inner half.
    if (gold) {
        Utils::UCGContextSetLineWidth(context.get(), 0.09f * s);
        Utils::UCGContextSetStrokeColorWithColor(context.get(), eng::Color4F(0, 0, 0, 1));
        ThemeManager::drawStarInContext(context.get(), centre, s / 2, 5, true, true);
    }
    // Must follow all the drawing; a missing render target afterwards means there is no texture to
    // show.
    image->createTexture();
    if (!image->renderTarget) return nullptr;
    // The texture holds the drawing bottom row first; the star is drawn tip down for that.
    eng::Sprite* sprite = eng::Sprite::createWithTexture(image->renderTarget->texture());
    // Treats the texture's colours as already multiplied by their alpha; plain alpha blending
    // would multiply them again and darken the soft edges.
    if (sprite) sprite->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
    return sprite;
}

// The longest result, two negative ten-digit numbers around a slash, is 23 characters and fits the
// buffer. Patterns with one number leave `b` unused, which `snprintf` permits.
std::string format(const char* pattern, int a, int b = 0) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

}  // namespace

ElementCountView* ElementCountView::create() {
    return eng::createAutoreleased<ElementCountView>();
}

bool ElementCountView::init() {
    if (!eng::Node::init()) return false;
    text = "0";
    textAlignment = eng::TextHAlignment::Center;
    return true;
}

void ElementCountView::setFont(const std::string& name, float size) {
    fontName = name;
    fontSize = size;
}

// A null theme is stored but leaves the text colour as it was. The colour also fills the plain
// star and tints two pictures, so a change shows after the next `update`.
void ElementCountView::setTheme(Theme* theme) {
    this->theme = theme;
    if (theme) textColor = theme->menuTextColor;
}

void ElementCountView::setCount(int count) {
    text = format("x%i", count);
}

void ElementCountView::setCountSimple(int count) {
    text = format("%i", count);
}

void ElementCountView::setCountReward(int count) {
    text = format("+%i", count);
}

void ElementCountView::setCountTotal(int count, int total) {
    text = format("%i/%i", count, total);
}

void ElementCountView::update() {
    createLabel();
    createIcon();
}

// Takes the previous label out first, so repeated updates do not pile up children. If the new one
// cannot be made, `minimumSize` counts it as empty and `layout` places nothing.
void ElementCountView::createLabel() {
    if (label) {
        label->removeFromParent();
        label = nullptr;
    }
    label = ApplicationUtils::createLabel(text, fontName, fontSize, eng::Size(0, 0),
                                          eng::TextHAlignment::Left, eng::TextVAlignment::Top);
    if (!label) return;
    label->setTextColor(ButtonLabels::bytes(textColor));
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    addChild(label);
}

void ElementCountView::createIcon() {
    if (icon) {
        icon->removeFromParent();
        icon = nullptr;
    }
    // The icon follows the font: size 20 gives a side of 17 and a gap of 4.25.
    const float s = 0.85f * fontSize;
    iconGap = 0.25f * s;
    if (type == ElementViewTypeStar || type == ElementViewTypeGoldStar) {
        icon = starIcon(s, type == ElementViewTypeGoldStar, textColor);
    } else if (const char* picture = pictureOfType(type)) {
        icon = eng::Sprite::create(picture);
        if (icon && (type == ElementViewTypeRefresh || type == ElementViewTypeExperience))
            icon->setColor(ButtonLabels::rgbBytes(textColor));
    }
    // An empty sprite stands in for kinds without a picture and for failed ones. It keeps the
    // icon's width, and `layout` needs a non-null icon to place the label at all.
    if (!icon) icon = eng::Sprite::create();
    if (!icon) return;
    icon->setContentSize(eng::Size(s, s));
    icon->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    addChild(icon);
}

// A label of 30 by 24 with an icon of 17 and a gap of 4.25 gives 51.25 by 24. The height is the
// label's alone.
eng::Size ElementCountView::minimumSize() const {
    const eng::Size labelSize = label ? label->contentSize() : eng::Size();
    const float iconWidth = icon ? icon->contentSize().width : 0.0f;
    return eng::Size(labelSize.width + iconWidth + iconGap, labelSize.height);
}

void ElementCountView::setFrame() {
    const eng::Size size = minimumSize();
    setFrame(eng::Rect(0, 0, size.width, size.height));
}

void ElementCountView::setFrame(const eng::Rect& frame) {
    FrameCompatible::setFrame(frame);
    setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    setPosition(frame.origin);
    setContentSize(frame.size);
    layout();
}

void ElementCountView::layout() {
    const eng::Rect b = getBounds();
    if (background) background->setFrame(getInvertedBounds());
    // Other alignments return here, leaving the label and icon where they are; the background has
    // been sized already.
    if (!label || !icon || textAlignment != eng::TextHAlignment::Center) return;
    const eng::Size m = minimumSize();
    // In a frame 100 wide, a pair of 51.25 starts at 24.375, so the icon's centre is at 32.875 and
    // the label's at 60.625. A frame narrower than the pair makes this negative, and the pair
    // sticks out equally at both sides.
    const float x0 = (b.size.width - m.width) * 0.5f;
    const float iconWidth = icon->contentSize().width;
    icon->setPosition(eng::Vec2(x0 + iconWidth * 0.5f, b.size.height * 0.5f));
    label->setPosition(
        eng::Vec2(x0 + iconWidth + iconGap + label->contentSize().width * 0.5f, b.size.height * 0.5f + 4.0f));
}

// A second call does nothing. The background gets its size in `layout`, so add it before
// `setFrame`; the low order keeps it behind the label and icon.
void ElementCountView::addBackground() {
    if (background) return;
    background = BackgroundColorView::create();
    if (background) addChild(background, -100);
}
