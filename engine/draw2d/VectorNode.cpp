/*
 * Turns shapes into a list of plain coloured triangles and draws it. Shape calls append node-space
 * vertices, which stay until cleared. Drawing keeps a transformed copy with opacity applied and
 * reuses it while geometry, transform and opacity are unchanged; the bounds used for culling are
 * cached in the same way. Code that changes the vertices must reset both validity flags, as
 * addTriangle and clear do, or old geometry is drawn or culled.
 */
#include "engine/draw2d/VectorNode.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr unsigned kCapSegments = 16;
constexpr unsigned kDotSegments = 32;

uint8_t toByte(float v) {
    // Clamped first, since converting a float outside the byte's range is undefined. The fraction
    // is cut off: 0.5 gives 127.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f);
}

Color4B toBytes(const Color4F& c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

}  // namespace

VectorNode* VectorNode::create(float lineWidth) {
    auto* node = new VectorNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->lineWidth_ = lineWidth;
    node->autorelease();
    return node;
}

bool VectorNode::init() {
    return Node::init();
}

void VectorNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color) {
    drawnValid_ = boundsValid_ = false;
    vertices_.push_back({a, color, {}});
    vertices_.push_back({b, color, {}});
    vertices_.push_back({c, color, {}});
}

void VectorNode::addFan(const Vec2& center, const Vec2* rim, size_t count, bool closed,
                        const Color4B& color) {
    // Fewer than two rim points span no triangle, and a count of 0 would make count - 1 wrap round
    // in the closing step.
    if (count < 2) return;
    for (size_t i = 0; i + 1 < count; ++i) addTriangle(center, rim[i], rim[i + 1], color);
    if (closed) addTriangle(center, rim[count - 1], rim[0], color);
}

// The fill is a fan from the first point, count - 2 triangles (5 points give 3). It matches the
// outline when the whole inside can be seen from that point, as in any convex polygon.
void VectorNode::drawPolygon(const Vec2* points, size_t count, const Color4F& fill, float borderWidth,
                             const Color4F& borderColor) {
    if (!points || count < 3) return;
    const Color4B c = toBytes(fill);
    // Kept even when fully transparent: as a clipping stencil it still counts.
    for (size_t i = 1; i + 1 < count; ++i) addTriangle(points[0], points[i], points[i + 1], c);
    if (borderWidth > 0) {
        for (size_t i = 0; i < count; ++i) {
            // Half the width is the radius, so the border is centred on the edge: width 4 reaches
            // 2 to each side. The modulo joins the last point to the first, and the segments'
            // round ends fill the corners.
            drawSegment(points[i], points[(i + 1) % count], borderWidth * 0.5f, borderColor);
        }
    }
}

void VectorNode::drawSolidPoly(const Vec2* points, size_t count, const Color4F& color) {
    drawPolygon(points, count, color, 0.0f, color);
}

void VectorNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 corners[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawSolidPoly(corners, 4, color);
}

void VectorNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments,
                                 float scaleX, float scaleY, const Color4F& color) {
    if (segments < 3 || radius <= 0) return;
    // Kept from call to call: a circle drawn every frame (the blade's tip) allocates nothing.
    thread_local std::vector<Vec2> rim;
    rim.resize(segments);
    for (unsigned i = 0; i < segments; ++i) {
        // The last rim point stops one step short of the first, and the closed fan joins them. The
        // angle turns the points before the scales are applied, so an ellipse keeps its axes along
        // x and y.
        const float a = angle + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        rim[i] = {center.x + radius * std::cos(a) * scaleX, center.y + radius * std::sin(a) * scaleY};
    }
    addFan(center, rim.data(), rim.size(), true, toBytes(color));
}

void VectorNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (radius <= 0) return;
    const Color4B c = toBytes(color);
    const Vec2 d = to - from;
    const float length = d.length();
    // Direction of the band (any direction for a zero-length segment: it is then a dot).
    const float heading = length > 0 ? std::atan2(d.y, d.x) : 0.0f;
    // Perpendicular to the heading, to its left, and one radius long: heading 0 with radius 2
    // gives (0, 2).
    const Vec2 n(-std::sin(heading) * radius, std::cos(heading) * radius);
    if (length > 0) {
        addTriangle(from + n, from - n, to - n, c);
        addTriangle(from + n, to - n, to + n, c);
    }
    // Half discs: around `to` from +n clockwise to -n (ahead), around `from` the other half.
    Vec2 capTo[kCapSegments + 1], capFrom[kCapSegments + 1];
    for (unsigned i = 0; i <= kCapSegments; ++i) {
        const float t = heading + kPi * 0.5f - kPi * static_cast<float>(i) / kCapSegments;
        const Vec2 offset(std::cos(t) * radius, std::sin(t) * radius);
        capTo[i] = to + offset;
        // Subtracting the same offset turns the half disc by 180 degrees, so one loop serves both
        // ends. At heading 0 the middle step (i = 8) is (radius, 0), which puts the tips beyond
        // `to` and behind `from`.
        capFrom[i] = from - offset;
    }
    // Left open because the straight side runs through the centre; closing it would add a triangle
    // without area. For a zero-length segment the two halves meet as a full disc.
    addFan(to, capTo, kCapSegments + 1, false, c);
    addFan(from, capFrom, kCapSegments + 1, false, c);
}

void VectorNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    drawSolidCircle(position, radius, 0.0f, kDotSegments, 1.0f, 1.0f, color);
}

void VectorNode::clear() {
    vertices_.clear();
    drawnValid_ = boundsValid_ = false;
}

Rect VectorNode::geometryBounds() const {
    if (boundsValid_) return bounds_;
    boundsValid_ = true;
    if (vertices_.empty()) return bounds_ = Rect();
    // Starts from the first vertex rather than zero, so that a shape away from the origin does not
    // get bounds stretched to include it.
    float x0 = vertices_[0].position.x, x1 = x0, y0 = vertices_[0].position.y, y1 = y0;
    for (const V2F_C4B_T2F& v : vertices_) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    return bounds_ = Rect(x0, y0, x1 - x0, y1 - y0);
}

void VectorNode::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    // Bounds are in node space and outlive a change of transform, so a moving node is culled
    // without going through its vertices again.
    if (vertices_.empty() || renderer->isOutside(transform, geometryBounds())) return;
    Program* program = renderer->program(ProgramCache::POSITION_COLOR);
    const uint8_t opacity = displayedOpacity_;
    if (!drawnValid_ || opacity != drawnOpacity_ || transform != drawnTransform_) {
        const size_t n = vertices_.size();
        drawn_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const V2F_C4B_T2F& v = vertices_[i];
            Color4B c = v.color;
            // Opacity scales alpha alone and leaves the colour channels as given: alpha 200 at
            // opacity 128 becomes 100.
            c.a = static_cast<uint8_t>(c.a * opacity / 255);
            drawn_[i] = {transform.transformPoint(v.position), c, {}};
        }
        drawnTransform_ = transform;
        drawnOpacity_ = opacity;
        drawnValid_ = true;
    }
    // Commands of whole triangles within the 16-bit index range.
    const size_t maxVertices = 65535 / 3 * 3;
    const size_t first = std::min(maxVertices, drawn_.size());
    // The indices simply count 0, 1, 2 and so on, so one list serves every command and is only
    // ever extended. The cap of 65535 vertices keeps the highest index at 65534.
    if (indices_.size() < first) {
        const size_t had = indices_.size();
        indices_.resize(first);
        for (size_t i = had; i < first; ++i) indices_[i] = static_cast<uint16_t>(i);
    }
    for (size_t start = 0; start < drawn_.size(); start += maxVertices) {
        const size_t n = std::min(maxVertices, drawn_.size() - start);
        // The vertex pointer moves on while the indices start at 0 again, as they count from the
        // vertices passed. With 90000 vertices the commands take 65535 and 24465, both whole
        // triangles.
        renderer->addTriangles(globalZOrder_, program, 0, blend_, drawn_.data() + start, n, indices_.data(), n);
    }
}

}  // namespace eng
