#include "play/slicing/Intersection.h"

#include "core/geometry/GeometryHelpers.h"

#include <cmath>
#include <vector>

namespace {

// A crossing point on a vertex, a crossing along a side's line, a vertex on the cut's end points.
constexpr float kTolerance = 1e-4f;

bool coincide(eng::Vec2 a, eng::Vec2 b) {
    return Utils::pointAisSameAsPointB(a, b, kTolerance);
}

// Whether the line of edge a-b passes through p: the raw cross product, not scaled by the
// edge's length.
bool onEdgeLine(eng::Vec2 a, eng::Vec2 b, eng::Vec2 p) {
    return std::fabs((a.y - p.y) * (a.x - b.x) - (a.x - p.x) * (a.y - b.y)) <= kTolerance;
}

}  // namespace

Intersection* Intersection::create() {
    return eng::createAutoreleased<Intersection>();
}

bool Intersection::init() {
    entryMissing = true;
    exitMissing = true;
    piece = nullptr;
    leftHalf.reset();
    rightHalf.reset();
    return true;
}

bool Intersection::isValid() const {
    return !entryMissing || !exitMissing;
}

void Intersection::setEntryPoint(eng::Vec2 p) {
    entryPoint = p;
    entryMissing = false;
}

void Intersection::setExitPoint(eng::Vec2 p) {
    exitPoint = p;
    exitMissing = false;
}

void Intersection::clear() {
    if (entryMissing || exitMissing || !piece) return;
    const Shapes::VertexList& v = piece->vertices;
    for (const eng::Vec2& vertex : v) {
        if (coincide(entryPoint, vertex) || coincide(exitPoint, vertex)) {
            entryMissing = exitMissing = true;
            return;
        }
    }
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        const eng::Vec2 a = v[i];
        const eng::Vec2 b = v[i + 1 == n ? 0 : i + 1];
        if (!onEdgeLine(a, b, entryPoint)) continue;
        // The first side whose line holds the entry decides.
        if (onEdgeLine(a, b, exitPoint)) entryMissing = exitMissing = true;
        return;
    }
}

void Intersection::splitPolygon(bool right) {
    if (entryMissing || exitMissing || !piece) return;
    ForwardRefPtr<CuttablePolygon> half = CuttablePolygon::createCopyWithoutVertices(piece);
    if (!half) return;
    if (right) {
        rightHalf = half;
        half->isRightHalf = true;
    } else {
        leftHalf = half;
    }
    half->intersection = this;

    piece->updateCount();
    const eng::Vec2 e = entryPoint, x = exitPoint;
    const Shapes::VertexList& v = piece->vertices;
    const size_t n = v.size();
    // Vertices on the cut's end points take no part: the end points stand for them.
    std::vector<int> sides(n, 0);  // 1 left of the direction (side > 0), -1 otherwise, 0 left out
    for (size_t i = 0; i < n; ++i) {
        if (coincide(v[i], e) || coincide(v[i], x)) continue;
        const float side = (x.x - e.x) * (v[i].y - e.y) - (x.y - e.y) * (v[i].x - e.x);
        sides[i] = side > 0.0f ? 1 : -1;
    }
    // f: the last vertex of the first run of positive vertices, in index order.
    int f = -1;
    for (size_t i = 0; i < n; ++i) {
        if (sides[i] == 1) {
            f = static_cast<int>(i);
        } else if (sides[i] == -1 && f >= 0) {
            break;
        }
    }
    if (f < 0) return;
    half->addVertex(e);
    if (right) half->addVertex(x);
    for (size_t k = 1; k <= n; ++k) {
        const size_t i = (static_cast<size_t>(f) + k) % n;
        if (sides[i] == (right ? 1 : -1)) half->addVertex(v[i]);
    }
    if (!right) half->addVertex(x);
    half->updateCount();
}
