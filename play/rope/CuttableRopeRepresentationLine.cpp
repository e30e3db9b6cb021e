/*
 * Keeps two neighbouring rope points at a distance and turns their places into a rectangle's
 * position, angle and stretch. contract changes the points during a step; updateLine only reads
 * them afterwards.
 */
#include "play/rope/CuttableRopeRepresentationLine.h"

#include "core/geometry/GeometryHelpers.h"
#include "play/rope/CuttableRopeRepresentationPoint.h"

#include <cmath>

CuttableRopeRepresentationLine::~CuttableRopeRepresentationLine() {
    if (drawNode) drawNode->removeFromParent();
}

void CuttableRopeRepresentationLine::createRectangleWithColor(const Utils::ColorManagerColor& colour) {
    rectangle = Shapes::Rectangle::create();
    if (rectangle) rectangle->color = colour;
}

void CuttableRopeRepresentationLine::setRealWidth(float width) {
    realWidth = width;
    calculateExtraRatio();
}

void CuttableRopeRepresentationLine::setRealHeight(float height) {
    realHeight = height;
    calculateExtraRatio();
}

void CuttableRopeRepresentationLine::calculateExtraRatio() {
    if (realWidth > 0.0f) extraRatio = realHeight / realWidth * 0.9f;
}

void CuttableRopeRepresentationLine::contract(float factor) {
    const float dx = endPoint->x - startPoint->x;
    const float dy = endPoint->y - startPoint->y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Guards the division by d; written as a negation, it also stops a NaN distance.
    if (!(d > 0.001f)) return;
    // For points 10 apart with a target of 6, k is -0.2, so each moves 2 towards the other.
    const float k = (restLength * factor - d) / d * 0.5f;
    startPoint->x -= dx * k;
    startPoint->y -= dy * k;
    endPoint->x += dx * k;
    endPoint->y += dy * k;
}

void CuttableRopeRepresentationLine::updateLine() {
    if (!rectangle) return;
    const eng::Vec2 a = startPoint->pointRepresentationDraw();
    const eng::Vec2 b = endPoint->pointRepresentationDraw();
    rectangle->position = Utils::barycenter(a, b, 0.5f);
    rectangle->rotation = Utils::angleRadianBetweenPoints(a, b);
    // With a thickness of 8 and a gap of 24 the scale is 0.9 + 3 = 3.9, a picture 31.2 long.
    rectangle->scaleX = extraRatio + Utils::distanceBetweenPoints(a, b) / realWidth;
}
