/*
 * Splits a segment into alternating dashes, draws them as filled rectangles and then puts a dot on
 * each end. update only stores the two points; draw reads them and adds shapes to the node it was
 * given without clearing it, so the node's owner has to do that between frames.
 */
#include "play/blade/CutLine.h"

#include "core/geometry/GeometryHelpers.h"
#include "engine/draw2d/VectorNode.h"

#include <climits>
#include <cmath>

namespace {

const eng::Color4F kBlack(0.0f, 0.0f, 0.0f, 1.0f);
const eng::Color4F kWhite(1.0f, 1.0f, 1.0f, 1.0f);

eng::Vec2 pointAtFraction(eng::Vec2 a, eng::Vec2 b, float t) {
    return Utils::barycenterOfPointA(a, b, t);
}

}  // namespace

CutLine* CutLine::create() {
    return eng::createAutoreleased<CutLine>();
}

bool CutLine::init() {
    return true;
}

void CutLine::update(eng::Vec2 start, eng::Vec2 end) {
    startPoint = start;
    endPoint = end;
}

void CutLine::draw() {
    if (!drawNode) return;
    const float d = Utils::distanceBetweenPoints(startPoint, endPoint);
    const float q = d / dashLength;
    // A dash length of 0 (or a line too long to count dashes on) draws no dashes, only the dots.
    if (dashLength > 0.0f && std::isfinite(q) && q < static_cast<float>(INT_MAX)) {
        const int n = static_cast<int>(q);
        const float r = q - static_cast<float>(n);
        // The fraction of one dash; the dashes come out slightly long, and the last one short.
        const float s = n >= 1 ? dashLength / (d - r) : 0.0f;
        for (int i = 0; i < n; ++i) {
            DrawThickLine(pointAtFraction(startPoint, endPoint, static_cast<float>(i) * s),
                          pointAtFraction(startPoint, endPoint, static_cast<float>(i + 1) * s), lineWidth,
                          i % 2 == 0 ? kBlack : kWhite);
        }
        // A remainder of up to a tenth of a dash is left out. The colour carries on the
        // alternation: after 10 dashes the last was white, so this one is black.
        if (r > 0.1f) {
            DrawThickLine(pointAtFraction(startPoint, endPoint, static_cast<float>(n) * s), endPoint, lineWidth,
                          n % 2 == 1 ? kWhite : kBlack);
        }
    }
    // Drawn last, so the dots cover the ends of the dashes.
    drawNode->drawDot(startPoint, 0.8f * dashLength, kBlack);
    drawNode->drawDot(endPoint, 0.8f * dashLength, kBlack);
}

void CutLine::DrawThickLine(eng::Vec2 a, eng::Vec2 b, float width, const eng::Color4F& colour) {
    if (!drawNode) return;
    const float length = Utils::distanceBetweenPoints(a, b);
    // Half the width long, so it serves to extend the ends and, turned a quarter, to widen the
    // sides. Coinciding points give a zero vector instead of a division by zero, and the four
    // corners fall together.
    eng::Vec2 along = length > 0.0f ? (b - a) * (0.5f * width / length) : eng::Vec2(0.0f, 0.0f);
    eng::Vec2 across(-along.y, along.x);
    const eng::Vec2 corners[4] = {a + across - along, a - across - along, b - across + along, b + across + along};
    drawNode->drawSolidPoly(corners, 4, colour);
}
