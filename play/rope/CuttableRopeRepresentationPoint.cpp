/*
 * Steps a rope point whose speed is not stored but implied by the gap between its current and
 * previous positions.
 */
#include "play/rope/CuttableRopeRepresentationPoint.h"

void CuttableRopeRepresentationPoint::setXY(float newX, float newY) {
    x = previousX = newX;
    y = previousY = newY;
}

void CuttableRopeRepresentationPoint::update(float gravity, float timeStep) {
    const float nextX = x + (x - previousX) * inertia;
    const float nextY = y + (y - previousY) * inertia - gravity * timeStep * timeStep;
    // The old position is saved before x and y are overwritten; the next step's motion depends on
    // it.
    previousX = x;
    previousY = y;
    x = nextX;
    y = nextY;
}

eng::Vec2 CuttableRopeRepresentationPoint::pointRepresentationDraw() const {
    return isPinned ? eng::Vec2(pinnedX, pinnedY) : eng::Vec2(x, y);
}
