// Painting level elements with their theme's painters: one element into a drawing context, and
// every fixed plain element into the one fixed-scenery picture.
#include "play/view/GameView.h"

#include "core/geometry/GeometryHelpers.h"
#include "engine/base/Log.h"
#include "themes/bodies/BodyTheme.h"
#include "themes/level/Theme.h"
#include "themes/switches/SwitchTheme.h"

#include <algorithm>

namespace {

// Flags that keep a fixed element out of the fixed scenery: such bodies have pictures of their own.
bool hasOwnPicture(const CutElement& e) {
    return e.bulletExclusive || e.poisonous || e.bomb || e.breakable;
}

}  // namespace

Switch* GameView::controllingSwitch(const CutElement* element) const {
    if (!element) return nullptr;
    for (Switch* candidate : switches) {
        if (candidate->element && candidate->element->switchIndexesContains(element->index)) return candidate;
    }
    return nullptr;
}

SwitchTheme* GameView::controllingSwitchTheme(const CutElement* element) const {
    Switch* controller = controllingSwitch(element);
    if (!controller || !theme) return nullptr;
    return theme->switchThemeForIndex(controller->element->switchColourIndex);
}

BodyTheme* GameView::painterForElement(const CutElement* element, bool switchBody, bool switchColoured) const {
    if (!element || !theme) return nullptr;
    const CutElement& e = *element;
    // A switch flag on an element that no switch lists is passed over: the next rule holds.
    SwitchTheme* switchTheme = switchBody || switchColoured ? controllingSwitchTheme(element) : nullptr;
    if (switchBody && switchTheme) return switchTheme->dottedBodyTheme.get();
    if (e.bulletExclusive) return theme->bulletExclusiveBodyTheme.get();
    if (e.balloon) return e.cuttable ? theme->cuttableBalloonBodyTheme.get() : theme->balloonBodyTheme.get();
    if (e.poisonous) return theme->poisonBodyTheme.get();
    if (e.bomb && switchColoured && switchTheme) return switchTheme->bombBodyTheme.get();
    if (e.bomb) return e.cuttable ? theme->cuttableBombBodyTheme.get() : theme->bombBodyTheme.get();
    if (e.breakable) return theme->crateBodyTheme.get();
    if (switchColoured && switchTheme) return switchTheme->plimoBodyTheme.get();
    if (e.fixed) return theme->groundBodyTheme.get();
    if (e.heavy) return e.cuttable ? theme->heavyCuttablePhysicsBodyTheme.get() : theme->heavyPhysicsBodyTheme.get();
    return e.cuttable ? theme->cuttablePhysicsBodyTheme.get() : theme->physicsBodyTheme.get();
}

void GameView::drawElement(CutElement* element, VertexArray* outline, const VertexHoles& holes, eng::Rect bounds,
                           ForwardRefPtr<Utils::UCGContext> context, bool placeInLevel, bool switchBody,
                           bool switchColoured) {
    if (!element || !context) return;
    const float fs = finalScale;
    eng::Vec2 offset;
    if (placeInLevel || !outline) {
        offset = element->center * fs + levelOrigin;
    } else {
        // The outline's far corner on the far corner of the bounds: an empty outline lands outside.
        float largestX = -100000.0f, largestY = -100000.0f;
        for (const eng::Vec2& v : outline->vertices) {
            largestX = std::max(largestX, v.x * fs);
            largestY = std::max(largestY, v.y * fs);
        }
        offset = eng::Vec2(bounds.size.width - largestX, bounds.size.height - largestY);
    }
    BodyTheme* painter = painterForElement(element, switchBody, switchColoured);
    if (!painter) return;
    if (element->round) {
        // Element creation builds no round body without these two points.
        if (element->polygons.empty() || element->polygons.at(0)->vertices.size() < 2) return;
        const VertexArray* first = element->polygons.at(0);
        const eng::Vec2 centre0 = first->vertices[0] * fs;
        const float radius = Utils::distanceBetweenPoints(centre0, first->vertices[1] * fs);
        const eng::Vec2 centre = placeInLevel ? offset + centre0 : Utils::centerOfRect(bounds);
        painter->drawBallInContext(context, centre, radius, fs);
        return;
    }
    painter->drawEnvelop(outline, context, holes, offset, fs, bounds);
}

void GameView::drawFixedScenery(ForwardRefPtr<Utils::UCGContext> context) {
    if (!context) return;
    const eng::Rect screen(0.0f, 0.0f, visibleSize.width, visibleSize.height);
    for (CutElement* element : elements) {
        if (element->type != 0 || !element->fixed || hasOwnPicture(*element) || controllingSwitch(element))
            continue;
        // Element creation has logged an element without an outline and built no body for it.
        if (element->polygons.empty()) continue;
        ForwardRefPtr<Utils::UCGContext> piece = Utils::UCGContext::createWithParent(context->getDrawable());
        if (!piece) continue;
        for (CuttableComposedShape* body : fixedSceneryBodies) {
            if (body->elementIndex != element->index) continue;
            // Clipped to the body's pieces; the stencil keeps the drawing, not the body.
            body->drawShapes(piece->getStencil());
            body->flatDrawNode.reset();
            break;
        }
        drawElement(element, element->polygons.at(0), element->holes, screen, piece, true, false, false);
    }
    fixedSceneryBodies.clear();
}

void GameView::createFixedElementTextures() {
    if (fixedElementsTexture) fixedElementsTexture->stopDrawing();
    fixedElementsTexture = OpenGLPolygonTexture::create();
    if (!fixedElementsTexture) {
        eng::log("GameView: no fixed-scenery picture could be made");
        fixedSceneryBodies.clear();
        return;
    }
    fixedElementsTexture->parent = bodyLayer;
    fixedElementsTexture->createPolygonAndTextureWithSize(
        visibleSize, true, [this](ForwardRefPtr<Utils::UCGContext> context) { drawFixedScenery(context); });
    // A picture too small to make leaves the bodies to go all the same.
    fixedSceneryBodies.clear();
}
