/*
 * Checks an outline against limits on vertex count, edge length and area, all scaled to physics
 * units, and merges edges that are too short. Both copy methods take the geometry first and the
 * physics descriptions second.
 */
#include "core/physics/Box2DPolygon.h"

#include "core/geometry/GeometryHelpers.h"
#include "core/physics/Box2DWorld.h"

namespace {
constexpr int kMaxVertices = b2_maxPolygonVertices;
}

Box2DPolygon::~Box2DPolygon() {
    // Box2D's body names this object in its user data, so it must not outlive it.
    if (world) world->detachShape(this);
}

Box2DPolygon* Box2DPolygon::create() {
    return eng::createAutoreleased<Box2DPolygon>();
}

bool Box2DPolygon::init() {
    if (!Shapes::Polygon::init()) return false;
    minEdgeLength = 0.003f;
    minArea = 0.00001f;
    return true;
}

bool Box2DPolygon::isValidForBox2D(float ratio) {
    const size_t n = vertices.size();
    if (n < 3 || n > static_cast<size_t>(kMaxVertices)) return false;
    for (size_t i = 0; i < n; ++i) {
        // The index wraps for the closing edge: with n = 4, i = 3 pairs vertex 3 with vertex 0.
        if (!edgeIsValidForBox2D(vertices[i], vertices[i + 1 == n ? 0 : i + 1], ratio)) return false;
    }
    if (area == 0.0f) calculateArea();
    // At ratio 10 an area of 0.002 becomes 0.00002, which passes the default minimum.
    return area / (ratio * ratio) > minArea;
}

void Box2DPolygon::removeEdgesTooSmallForBox2D(float ratio) {
    while (removeEdgesSmallerThanLength(minEdgeLength * ratio)) {
    }
}

bool Box2DPolygon::edgeIsValidForBox2D(eng::Vec2 a, eng::Vec2 b, float ratio) const {
    return Utils::distanceBetweenPoints(a, b) > minEdgeLength * ratio;
}

void Box2DPolygon::copyFrom(const Box2DPolygon* other) {
    if (!other) return;
    Shapes::Polygon::copyFrom(static_cast<const Shapes::Polygon*>(other));
    Box2DWorld::copyShapeBox2DProperties(other, this);
}

void Box2DPolygon::copyWithoutVerticesFrom(const Box2DPolygon* other) {
    if (!other) return;
    Shapes::Polygon::copyWithoutVerticesFrom(static_cast<const Shapes::Polygon*>(other));
    Box2DWorld::copyShapeBox2DProperties(other, this);
}
