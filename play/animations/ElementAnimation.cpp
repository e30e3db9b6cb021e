/*
 * Prepares the shape that derived animations move, scale and turn, and leaves the drawing to them.
 * A derived init() has to run this one first and stop when it returns false, because `shape` is
 * then null.
 */
#include "play/animations/ElementAnimation.h"

ElementAnimation* ElementAnimation::create(eng::Vec2 position, const Utils::ColorManagerColor& colour,
                                           const Shapes::Polygon* outline) {
    return eng::createAutoreleased<ElementAnimation>(position, colour, outline);
}

bool ElementAnimation::init(eng::Vec2 position, const Utils::ColorManagerColor& colour,
                            const Shapes::Polygon* outline) {
    shape = Shapes::Polygon::create();
    if (!shape) return false;
    shape->color = colour;
    shape->position = position;
    if (outline) shape->copyVertices(outline);
    return true;
}

void ElementAnimation::draw() {}

void ElementAnimation::drawBack() {}
