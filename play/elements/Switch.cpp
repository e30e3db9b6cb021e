/*
 * Holds a one-way switch and draws one of its two pictures, chosen by isFlipped. Flipping only
 * changes the picture here; controlledBodies is not touched by it.
 */
#include "play/elements/Switch.h"

#include "play/level/CutElement.h"

Switch::~Switch() {
    if (normalTexture) normalTexture->stopDrawing();
    if (flippedTexture) flippedTexture->stopDrawing();
}

Switch* Switch::create() {
    return eng::createAutoreleased<Switch>();
}

bool Switch::init() {
    if (!Box2DPolygon::init()) return false;
    isFlipped = false;
    controlledBodies.clear();
    return true;
}

void Switch::flipSwitch() {
    if (isFlipped) return;
    isFlipped = true;
    // From now on draw picks the pressed picture only, so the raised one has to be taken down
    // here.
    if (normalTexture) normalTexture->stopDrawing();
}

void Switch::draw() {
    OpenGLPolygonTexture* shown = isFlipped ? flippedTexture.get() : normalTexture.get();
    if (shown) shown->draw();
}
