/*
 * Builds, measures, hit-tests, rounds and draws polygon outlines. The member tests hand
 * `vertices`, position and rotation to static functions that work on plain lists; world points are
 * first moved into the outline's frame, while local ones pass with a zero origin and rotation.
 * addVertex and copyVertices keep `count` in step with the list, but smoothing and edge merging do
 * not, so updateCount() has to follow them where `count` is read. `area` is likewise a stored
 * result that stays stale after an edit until calculateArea() runs.
 */
#include "core/shapes/Polygon.h"

#include "core/drawing/UCGDrawing.h"
#include "core/geometry/GeometryHelpers.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Shapes {

int Polygon::polygonsCreated = 0;
int Polygon::polygonsInited = 0;
int Polygon::debugTypeCount[8] = {0, 0, 0, 0, 0, 0, 0, 0};

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = 1.5707964f;

// Undoes the placement in reverse order: first the translation, then the rotation. With origin
// (1,0) and a quarter turn, world point (1,2) becomes (0,2) and then (2,0).
eng::Vec2 intoFrame(eng::Vec2 point, eng::Vec2 origin, float rotation) {
    return Utils::rotatePointAroundCenterRadians({point.x - origin.x, point.y - origin.y}, -rotation);
}
}  // namespace

Polygon::Polygon() : Shape(ShapeTypePolygon) {
    ++polygonsCreated;
}

Polygon::~Polygon() {
    // The range check skips polygons that were never tagged, whose debugType is -1. Unlike this
    // tally, polygonsCreated and polygonsInited are running totals that do not fall when a polygon
    // dies.
    if (debugType >= 0 && debugType < 8) --debugTypeCount[debugType];
}

Polygon* Polygon::create() {
    Polygon* polygon = new (std::nothrow) Polygon();
    if (!polygon) return nullptr;
    if (!polygon->init()) {
        delete polygon;
        return nullptr;
    }
    polygon->autorelease();
    return polygon;
}

bool Polygon::init() {
    if (!Shape::init()) return false;
    vertices.clear();
    count = 0;
    closed = true;
    ++polygonsInited;
    return true;
}

void Polygon::debug(int tag) {
    if (tag < 0 || tag > 7) return;
    debugType = tag;
    ++debugTypeCount[tag];
}

void Polygon::copyFrom(const Polygon* other) {
    if (!other) return;
    Shape::copyFrom(other);
    copyWithoutVerticesFrom(other);
    copyVertices(other);
}

void Polygon::copyWithoutVerticesFrom(const Polygon* other) {
    if (!other) return;
    Shape::copyFrom(other);
    vertices.clear();
    area = 0.0f;
    // Until copyVertices or updateCount() runs, this is the source's recorded count beside an
    // empty list, so it must not be used as a bound for `vertices`.
    count = other->count;
    closed = other->closed;
}

void Polygon::copyVertices(const Polygon* other) {
    if (!other || other == this) return;
    vertices.assign(other->vertices.begin(), other->vertices.end());
    count = static_cast<int>(vertices.size());
}

void Polygon::copyBufferFromShape(Shape* other) {
    Shape::copyBufferFromShape(other);
    // The cast yields null for other kinds of shape and for a null pointer; `count` then keeps its
    // value.
    if (auto* polygon = dynamic_cast<Polygon*>(other)) count = polygon->count;
}

void Polygon::addVertex(eng::Vec2 point) {
    vertices.push_back(point);
    count = static_cast<int>(vertices.size());
}

eng::Vec2 Polygon::vertexAtIndex(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= vertices.size()) return {};
    return vertices[static_cast<size_t>(index)];
}

void Polygon::replaceVertexAtIndex(int index, eng::Vec2 point) {
    if (index < 0 || static_cast<size_t>(index) >= vertices.size()) return;
    vertices[static_cast<size_t>(index)] = point;
}

eng::Vec2 Polygon::safeVertexAtIndex(int index) const {
    if (vertices.empty()) return {};
    long long size = static_cast<long long>(vertices.size());
    // The remainder of a negative number is negative or zero in C++, hence the added size and
    // second modulo. With 4 vertices, -1 gives -1, then 3, then 3; 5 gives 1, then 5, then 1. The
    // size is made signed first, since an unsigned one would turn -1 into a huge index.
    long long wrapped = ((static_cast<long long>(index) % size) + size) % size;
    return vertices[static_cast<size_t>(wrapped)];
}

void Polygon::updateCount() {
    count = static_cast<int>(vertices.size());
}

bool Polygon::polygonIsCCW(const VertexList& v) {
    size_t n = v.size();
    if (n < 2) return true;
    float sum = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        size_t j = i + 1 == n ? 0 : i + 1;
        // Summed over the closed outline this is minus twice the signed area, so a negative total
        // means counter-clockwise. The unit square (0,0), (1,0), (1,1), (0,1) adds 0, 0, -2 and 0.
        // An outline whose sum is exactly zero counts as clockwise.
        sum += (v[j].x - v[i].x) * (v[i].y + v[j].y);
    }
    return sum < 0.0f;
}

bool Polygon::isCCW() const {
    return polygonIsCCW(vertices);
}

// Requires all other vertices to lie strictly left of every edge, which takes time quadratic in
// the vertex count. Three vertices in a row on one line, a repeated vertex or clockwise order make
// it false; fewer than three vertices leave nothing to test and give true.
bool Polygon::polygonIsConvex(const VertexList& v) {
    size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        size_t j = i + 1 == n ? 0 : i + 1;
        eng::Vec2 edge{v[j].x - v[i].x, v[j].y - v[i].y};
        for (size_t k = 0; k < n; ++k) {
            if (k == i || k == j) continue;
            eng::Vec2 toPoint{v[k].x - v[i].x, v[k].y - v[i].y};
            if (!(Utils::crossProduct(edge, toPoint) > 0.0f)) return false;
        }
    }
    return true;
}

bool Polygon::isConvex() const {
    return polygonIsConvex(vertices);
}

VertexList Polygon::reversedVertices(const VertexList& list) {
    return VertexList(list.rbegin(), list.rend());
}

void Polygon::reverseVerticesOrder() {
    std::reverse(vertices.begin(), vertices.end());
}

bool Polygon::pointIntersectsWithPolygon(eng::Vec2 point, const VertexList& v, eng::Vec2 origin,
                                         float rotation, float tolerance, bool includeEndPoints) {
    eng::Vec2 l = intoFrame(point, origin, rotation);
    size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        eng::Vec2 a = v[i];
        eng::Vec2 b = v[(i + 1) % n];
        float cross = (a.y - l.y) * (a.x - b.x) - (a.y - b.y) * (a.x - l.x);
        if (std::fabs(cross) > tolerance) continue;
        float d1 = Utils::distanceBetweenPoints(a, l);
        float d2 = Utils::distanceBetweenPoints(b, l);
        if (!includeEndPoints && (d1 < tolerance || d2 < tolerance)) continue;
        // The cross product only says that the point is near the edge's infinite line; the
        // distances confine it to the segment. On the edge (0,0)-(4,0), point (1,0) gives 1 + 3 =
        // 4 and is accepted, while (6,0) gives 6 + 2 = 8 and is not.
        if (std::fabs(d1 + d2 - Utils::distanceBetweenPoints(a, b)) <= tolerance) return true;
    }
    return false;
}

bool Polygon::pointIntersects(eng::Vec2 point, float tolerance, bool includeEndPoints, bool local) const {
    return pointIntersectsWithPolygon(point, vertices, local ? eng::Vec2() : position,
                                      local ? 0.0f : rotation, tolerance, includeEndPoints);
}

bool Polygon::pointIsInsidePolygon(eng::Vec2 point, const VertexList& v, eng::Vec2 origin, float rotation) {
    size_t n = v.size();
    if (n < 3) return false;
    eng::Vec2 l = intoFrame(point, origin, rotation);
    for (size_t i = 0; i < n; ++i) {
        eng::Vec2 a = v[i];
        eng::Vec2 b = v[(i + 1) % n];
        // One edge with the point on it or to its right settles the answer. That holds for convex
        // outlines only: in a concave one, an inside point can lie to the right of some edge.
        if (!(Utils::crossProduct({b.x - a.x, b.y - a.y}, {l.x - a.x, l.y - a.y}) > 0.0f)) return false;
    }
    return true;
}

bool Polygon::pointIsInside(eng::Vec2 point, bool local) {
    return pointIsInsidePolygon(point, vertices, local ? eng::Vec2() : position, local ? 0.0f : rotation);
}

// Tests the edges alone, so a segment lying wholly inside the outline crosses nothing and gives
// false.
bool Polygon::segmentIntersectsWithPolygon(const VertexList& v, eng::Vec2 a, eng::Vec2 b, eng::Vec2 origin,
                                           float rotation) {
    size_t n = v.size();
    if (n < 2) return false;
    eng::Vec2 la = intoFrame(a, origin, rotation);
    eng::Vec2 lb = intoFrame(b, origin, rotation);
    for (size_t i = 0; i < n; ++i) {
        if (Utils::twoSegmentsIntersect(la, lb, v[i], v[(i + 1) % n])) return true;
    }
    return false;
}

bool Polygon::segmentIntersects(eng::Vec2 a, eng::Vec2 b, bool local) {
    return segmentIntersectsWithPolygon(vertices, a, b, local ? eng::Vec2() : position,
                                        local ? 0.0f : rotation);
}

void Polygon::setAsBoxOfSize(eng::Size size) {
    setAsBoxOfSizeAtCenter(size, {0, 0});
}

void Polygon::setAsBoxOfSizeAtCenter(eng::Size size, eng::Vec2 center) {
    setAsBoxOfSizeAtOrigin(size, {center.x - size.width * 0.5f, center.y - size.height * 0.5f});
}

void Polygon::setAsBoxOfSizeAtOrigin(eng::Size size, eng::Vec2 origin) {
    vertices.clear();
    // The corner order makes the box counter-clockwise for positive sizes, as the inside test
    // needs. Size 4 by 2 centred on (0,0) arrives here with origin (-2,-1) and yields (-2,-1),
    // (2,-1), (2,1), (-2,1).
    addVertex({origin.x, origin.y});
    addVertex({origin.x + size.width, origin.y});
    addVertex({origin.x + size.width, origin.y + size.height});
    addVertex({origin.x, origin.y + size.height});
}

void Polygon::setAsPolygonOfRadius(float radius, int sides, float startAngle) {
    setAsPolygonOfRadius(radius, sides, startAngle, {0, 0});
}

void Polygon::setAsPolygonOfRadius(float radius, int sides, float startAngle, eng::Vec2 center) {
    vertices.clear();
    // Needed for the early return below, where no addVertex call would bring the count down to
    // zero.
    count = 0;
    eng::Vec2 p = Utils::rotatePointAroundPointRadians({center.x + radius, center.y}, center, startAngle);
    if (sides < 1) return;
    float step = static_cast<float>(6.283185307179586 / sides);
    for (int i = 0; i < sides; ++i) {
        addVertex(p);
        // Each vertex is turned from the previous one, so rounding error builds up slowly with
        // many sides. Radius 1, 4 sides and start angle 0 give about (1,0), (0,1), (-1,0), (0,-1).
        p = Utils::rotatePointAroundPointRadians(p, center, step);
    }
}

void Polygon::smoothCorners(float radius, int segments, bool keepShortCorners) {
    vertices = smoothedCornersVertices(vertices, radius, segments, keepShortCorners, closed);
}

// Replaces each corner c by an arc from a point a on the incoming edge to a point b on the
// outgoing one, both at distance t from c. Each arc is emitted as `segments` + 1 points, from a to
// b up to rounding. Corners that cannot or should not be rounded pass through unchanged.
VertexList Polygon::smoothedCornersVertices(const VertexList& vertices, float radius, int segments,
                                            bool keepShortCorners, bool closed) {
    // A repeated vertex makes a zero-length edge, which has no direction to round along (the
    // formula divides by the edge's length): such edges are skipped.
    VertexList v;
    v.reserve(vertices.size());
    for (const eng::Vec2& point : vertices)
        if (v.empty() || !(point == v.back())) v.push_back(point);
    // One removal is enough: the loop above has already dropped neighbouring repeats, so the new
    // last vertex differs from the first.
    if (closed && v.size() > 1 && v.back() == v.front()) v.pop_back();
    VertexList out;
    size_t n = v.size();
    if (n == 0) return out;
    size_t first = 0;
    size_t last = n;  // one past the last treated corner
    if (!closed) {
        // An open outline keeps both end points as they are, and only the vertices between them
        // are treated as corners.
        out.push_back(v[0]);
        first = 1;
        last = n >= 2 ? n - 1 : 1;
    }
    for (size_t i = first; i < last; ++i) {
        eng::Vec2 p = v[i == 0 ? n - 1 : i - 1];
        eng::Vec2 c = v[i];
        eng::Vec2 next = v[i + 1 == n ? 0 : i + 1];
        float d1 = Utils::distanceBetweenPoints(p, c);
        float d2 = Utils::distanceBetweenPoints(c, next);
        float theta = Utils::innerAngleRadian(p, next, c);
        bool isShort = d1 < 2.1f * radius || d2 < 2.1f * radius;
        // Only a single point is left (its neighbours are itself): nothing to round.
        if ((isShort && keepShortCorners) || theta >= kPi || d1 == 0.0f || d2 == 0.0f) {
            out.push_back(c);
            continue;
        }
        // Taking 0.4 of the shorter edge leaves room for the arc at the edge's other end: together
        // they use at most 0.8 of it. With radius 1, two edges of length 2 count as short and give
        // t = 0.8. Longer edges are at least 2.1 radii, so two full arcs fit as well.
        float t = isShort ? std::min(0.4f * d1, 0.4f * d2) : radius;
        eng::Vec2 a{c.x + (p.x - c.x) * t / d1, c.y + (p.y - c.y) * t / d1};
        eng::Vec2 b{c.x + (next.x - c.x) * t / d2, c.y + (next.y - c.y) * t / d2};
        eng::Vec2 m = Utils::middleBetweenPoints(a, b);
        float chord = Utils::distanceBetweenPoints(a, b);
        float arcRadius, h, sweep;
        if (theta < kHalfPi) {
            // For sharp corners the arc touches both edges tangentially and so turns by the
            // supplement of the inner angle. A 60 degree corner with t = 1 has chord 1, sweep 120
            // degrees and arc radius of about 0.577. `h` is the height of the arc above its chord.
            float phi = kPi - theta;
            arcRadius = chord / (2.0f * std::sin(phi / 2.0f));
            h = arcRadius - std::sqrt(arcRadius * arcRadius - chord * chord / 4.0f);
            sweep = phi;
        } else {
            // From a right angle upwards the arc is instead made to pass halfway between the
            // chord's middle and the corner. Radius and sweep follow from that height and the
            // chord, so the arc is not tangent to the edges.
            h = Utils::distanceBetweenPoints(m, c) / 2.0f;
            arcRadius = (chord * chord + 4.0f * h * h) / (8.0f * h);
            sweep = 2.0f * std::asin(chord / arcRadius * 0.5f);
        }
        float toCorner = Utils::distanceBetweenPoints(c, m);
        // q lies on the corner's side of the chord, arcRadius - h from its middle. The half turn
        // about m below mirrors it to the far side, where the arc's centre belongs.
        eng::Vec2 q{m.x + (c.x - m.x) * (arcRadius - h) / toCorner,
                    m.y + (c.y - m.y) * (arcRadius - h) / toCorner};
        eng::Vec2 o = Utils::rotatePointAroundPointRadians(q, m, kPi);
        if (segments < 0) continue;
        // The sign follows the turn at this corner, not the whole outline's direction, so a notch
        // in a counter-clockwise outline is swept the other way and its arc still bulges toward
        // its own corner.
        float step = polygonIsCCW({p, c, next}) ? sweep / segments : -sweep / segments;
        out.push_back(a);
        for (int s = 0; s < segments; ++s)
            out.push_back(Utils::rotatePointAroundPointRadians(out.back(), o, step));
    }
    if (!closed) out.push_back(v[n - 1]);
    return out;
}

// The scan restarts after every merge, because the new midpoint changes the length of both
// neighbouring edges and the erase shifts the indexes. It ends because each merge removes one
// vertex. The minimum of four vertices is checked on entry only.
bool Polygon::removeEdgesSmallerThanLength(float length) {
    if (vertices.size() < 4) return false;
    bool changed = false;
    bool merged = true;
    while (merged && !vertices.empty()) {
        merged = false;
        size_t n = vertices.size();
        for (size_t i = 1; i <= n; ++i) {
            eng::Vec2 a = vertices[i - 1];
            // The last pass takes the closing edge: the last vertex moves to the midpoint and
            // vertex 0 is erased, so the outline then starts at the former vertex 1.
            size_t bIndex = i == n ? 0 : i;
            eng::Vec2 b = vertices[bIndex];
            if (Utils::distanceBetweenPoints(a, b) <= length) {
                vertices[i - 1] = Utils::middleBetweenPoints(a, b);
                vertices.erase(vertices.begin() + static_cast<long>(bIndex));
                changed = merged = true;
                break;
            }
        }
    }
    return changed;
}

void Polygon::calculateArea() {
    area = 0.0f;
    size_t n = vertices.size();
    for (size_t i = 0; i < n; ++i) {
        size_t j = i + 1 == n ? 0 : i + 1;
        eng::Vec2 a{vertices[i].x - position.x, vertices[i].y - position.y};
        eng::Vec2 b{vertices[j].x - position.x, vertices[j].y - position.y};
        // Adds the signed triangle between the reference point and each edge; parts outside the
        // outline cancel. A counter-clockwise 4 by 2 box gives 8, a clockwise one -8. Subtracting
        // the same position from all vertices shifts the reference point without changing the
        // exact total.
        area += 0.5f * Utils::crossProduct(a, b);
    }
}

eng::Rect Polygon::containingBox() {
    if (vertices.empty()) return eng::Rect(0, 0, 0, 0);
    float minX = vertices[0].x, maxX = vertices[0].x;
    float minY = vertices[0].y, maxY = vertices[0].y;
    for (const auto& p : vertices) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return eng::Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace Shapes

namespace Shapes {

void Polygon::drawInContext(Utils::UCGContext* context, eng::Vec2 offset, const eng::Color4F& colour) {
    if (!context) return;
    // The colour is handed on only here; the fill below sets none of its own.
    Shape::drawInContext(context, offset, colour);
    Utils::UCGContextSaveGState(context);
    // Translating before rotating makes the outline turn about its own local origin and then move
    // into place, the inverse of what the hit tests do to points. The saved state is restored at
    // the end so that later drawing does not inherit this transform.
    Utils::UCGContextTranslateCTM(context, offset.x + position.x, offset.y + position.y);
    Utils::UCGContextRotateCTM(context, rotation);
    Utils::UCGContextBeginPath(context);
    if (!vertices.empty()) {
        Utils::UCGContextMoveToPoint(context, vertices[0].x, vertices[0].y);
        for (size_t i = 1; i < vertices.size(); ++i)
            Utils::UCGContextAddLineToPoint(context, vertices[i].x, vertices[i].y);
    }
    Utils::UCGContextClosePath(context);
    Utils::UCGContextFillPath(context);
    Utils::UCGContextRestoreGState(context);
}

}  // namespace Shapes
