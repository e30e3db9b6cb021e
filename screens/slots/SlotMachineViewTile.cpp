/*
 * Paints one slot machine tile into a drawing context that hangs under the tile as a child. Type,
 * colour and content size are read only while drawTile runs, so they must be set before it, and a
 * later change shows only after another call. The colour fills the whole square first, and the
 * picture for the type goes on top.
 */
#include "screens/slots/SlotMachineViewTile.h"

#include "core/drawing/UCGDrawing.h"
#include "engine/draw2d/Sprite.h"
#include "themes/character/CharacterTheme.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"

SlotMachineViewTile* SlotMachineViewTile::create() {
    return eng::createAutoreleased<SlotMachineViewTile>();
}

bool SlotMachineViewTile::init() {
    if (!eng::Node::init()) return false;
    color = eng::Color4F(1, 1, 1, 1);
    return true;
}

void SlotMachineViewTile::drawTile() {
    if (painting) painting->removeFromParent();
    painting = Utils::UCGContext::createWithParent(this);
    if (!painting) return;
    Utils::UCGContext* context = painting;
    const float S = contentSize().width;
    // Only the width counts, so the painting is square. For a width of 100, inner is 75 and the
    // inner square runs from 12.5 to 87.5.
    const float inner = 0.75f * S;
    const eng::Rect innerSquare((S - inner) / 2, (S - inner) / 2, inner, inner);
    Utils::UCGContextSetFillColorWithColor(context, color);
    Utils::UCGContextFillRect(context, eng::Rect(0, 0, S, S));

    switch (type) {
        case SlotMachineViewTileTypePortrait: {
            Theme* theme = ThemeManager::sharedInstance()->themeForType(0);
            CharacterTheme* character = theme ? theme->character : nullptr;
            // Without a theme or character the tile keeps just its colour.
            if (!character) break;
            const eng::Vec2 clip[4] = {
                innerSquare.origin, eng::Vec2(innerSquare.maxX(), innerSquare.minY()),
                eng::Vec2(innerSquare.maxX(), innerSquare.maxY()),
                eng::Vec2(innerSquare.minX(), innerSquare.maxY())};
            // The figure is taller than the inner square, so this stencil cuts off what falls
            // outside it.
            context->getStencil()->drawSolidPoly(clip, 4, eng::Color4F(1, 1, 1, 1));
            // A figure p / 0.45 high has a body p wide: its head and shoulders fill the square.
            const float p = 0.85f * inner;
            // With inner 75, p is 63.75 and the figure about 141.7 high. This resizes the theme's
            // own character, not a copy.
            character->updateSizes(p / 0.45f);
            character->loadSprites();
            character->drawPortraitInContext(
                painting, eng::Rect(innerSquare.midX() - p / 2, innerSquare.maxY() - p, p, p), false);
            break;
        }
        case SlotMachineViewTileTypeCoins:
        case SlotMachineViewTileTypeTickets: {
            eng::Sprite* picture =
                eng::Sprite::create(type == SlotMachineViewTileTypeCoins ? "Misc/coins.png" : "Misc/tickets.png");
            picture->setContentSize(innerSquare.size);
            picture->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            picture->setPosition(eng::Vec2(S / 2, S / 2));
            context->getDrawable()->addChild(picture);
            break;
        }
        case SlotMachineViewTileTypeStar: {
            const eng::Vec2 centre(S / 2, S / 2);
            Utils::UCGContextSetFillColorWithColor(context, ThemeManager::sharedInstance()->yellowColor);
            ThemeManager::drawStarInContext(context, centre, 0.5f * inner, 5, true, false);
            Utils::UCGContextSetStrokeColorWithColor(context, eng::Color4F(0, 0, 0, 1));
            Utils::UCGContextSetLineWidth(context, 0.07f * inner);
            ThemeManager::drawStarInContext(context, centre, 0.5f * inner, 5, true, true);
            break;
        }
    }
}
