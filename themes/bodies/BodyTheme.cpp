/*
 * The base painter turns a body's vertex list into drawable geometry and offers stroke, dot and
 * clip helpers that the derived painters call from their own draw methods. Vertices pass through
 * one mapping from body to context coordinates, after which rectangles, paths and dots are built
 * from the mapped points. The helpers take their colours from the context, so a caller sets the
 * stroke or fill colour before it calls them. The colour fields are read here and not changed,
 * while line width and path are left altered in the context.
 */
#include "themes/bodies/BodyTheme.h"

#include "core/colors/ColorManager.h"
#include "core/drawing/UCGContext.h"
#include "core/drawing/UCGDrawing.h"
#include "core/geometry/GeometryHelpers.h"
#include "themes/manager/ThemeManager.h"

#include <algorithm>
#include <cmath>

using namespace Utils;

namespace {

// Scales before it shifts, so the origin stays in context units: vertex (10, 20) with origin (5,
// 5) and scale 2 lands at (25, 45).
eng::Vec2 mapped(eng::Vec2 vertex, eng::Vec2 origin, float scale) {
    return eng::Vec2(origin.x + vertex.x * scale, origin.y + vertex.y * scale);
}

void strokeOutline(const BodyTheme& painter, const VertexArray* outline, UCGContext* context,
                   eng::Vec2 origin, float scale) {
    // A null outline is skipped, so one missing hole does not stop the others from being stroked.
    if (!outline) return;
    // Starting an empty path keeps the outline stroked before this one from being drawn again with
    // it.
    UCGContextBeginPath(context);
    ForwardRefPtr<eng::PointArray> path = painter.pathWithVertices(outline, origin, scale);
    UCGContextAddPath(context, path.get());
    UCGContextStrokePathRounded(context);
}

}  // namespace

BodyTheme::BodyTheme() = default;
BodyTheme::~BodyTheme() = default;

Utils::ColorManagerColor BodyTheme::particleColor(int) {
    return mainColor;
}

// Empty rather than pure, so the base can be created as it is and a derived painter may override
// just one of the two draw methods.
void BodyTheme::drawEnvelop(VertexArray*, ForwardRefPtr<UCGContext>, const VertexHoles&, eng::Vec2, float,
                            eng::Rect) {}

void BodyTheme::drawBallInContext(ForwardRefPtr<UCGContext>, eng::Vec2, float, float) {}

float BodyTheme::borderSize(float scale) {
    return 12.0f * scale;
}

// With the default factor of 0.15 and black as the darkening colour, a red of 0.8 becomes 0.8 ×
// 0.85 = 0.68.
eng::Color4F BodyTheme::borderColor() const {
    return ColorManager::addUIColorToUIColorWithAlpha(ColorManager::colorForColorStruct(mainColor),
                                                      darkeningColor, 1.0f - darkeningFactor);
}

// The turn stays in force after the return, so a caller that wants it for one picture saves the
// state before and restores it after.
void BodyTheme::rotateContext(UCGContext* context, eng::Vec2 point, float angle) {
    UCGContextTranslateCTM(context, point.x, point.y);
    UCGContextRotateCTM(context, angle);
    UCGContextTranslateCTM(context, -point.x, -point.y);
}

eng::Rect BodyTheme::rectWithVertices(const VertexArray* vertices, eng::Vec2 origin, float scale) const {
    // The limits start inside out, so the first ordinary vertex replaces all four of them;
    // coordinates are expected to stay within a million units of zero.
    float minX = 1000000.0f, minY = 1000000.0f, maxX = -1000000.0f, maxY = -1000000.0f;
    if (vertices) {
        for (const eng::Vec2& vertex : vertices->vertices) {
            const eng::Vec2 p = mapped(vertex, origin, scale);
            // A not-a-number coordinate loses every comparison and keeps the other value.
            if (p.x < minX) minX = p.x;
            if (p.y < minY) minY = p.y;
            if (p.x > maxX) maxX = p.x;
            if (p.y > maxY) maxY = p.y;
        }
    }
    // With no vertices the differences are −2e6, and the absolute value turns them into a huge
    // positive size. Callers therefore check for an empty outline before they fill this rectangle.
    return eng::Rect(minX, minY, std::fabs(maxX - minX), std::fabs(maxY - minY));
}

ForwardRefPtr<eng::PointArray> BodyTheme::pathWithVertices(const VertexArray* vertices, eng::Vec2 origin,
                                                           float scale) const {
    const size_t count = vertices ? vertices->vertices.size() : 0;
    // One more than the vertices, for the closing point that repeats the first. A null list counts
    // as an empty one.
    ForwardRefPtr<eng::PointArray> path = UCGPathCreateMutable(count + 1);
    for (size_t i = 0; i < count; ++i) {
        const eng::Vec2 p = mapped(vertices->vertices[i], origin, scale);
        if (i == 0) {
            UCGPathMoveToPoint(path.get(), nullptr, p.x, p.y);
        } else {
            UCGPathAddLineToPoint(path.get(), nullptr, p.x, p.y);
        }
    }
    UCGPathCloseSubpath(path.get());
    return path;
}

void BodyTheme::drawBordersOfEnvelop(const VertexArray* vertices, UCGContext* context,
                                     const VertexHoles& holes, eng::Vec2 origin, float scale, float width,
                                     bool) {
    // A stroke is centred on its outline, so half of it falls outside the body. At width 12 the
    // line is 24 wide and 12 of it lie inside.
    UCGContextSetLineWidth(context, 2.0f * width);
    strokeOutline(*this, vertices, context, origin, scale);
    for (size_t i = 0; i < holes.size(); ++i) strokeOutline(*this, holes.at(i), context, origin, scale);
}

void BodyTheme::drawBordersOfCircleOfRadius(float radius, UCGContext* context, eng::Vec2 center, float width,
                                            bool) {
    UCGContextSetLineWidth(context, 2.0f * width);
    UCGContextStrokeEllipseInRect(
        context, eng::Rect(center.x - radius, center.y - radius, 2.0f * radius, 2.0f * radius));
}

void BodyTheme::drawCircleBordersOfEnvelop(const VertexArray* vertices, UCGContext* context, eng::Vec2 origin,
                                           float scale, float dotRadius, float spacing) {
    // The negated comparison also turns away a not-a-number spacing, which a plain test for zero
    // or less would let through.
    if (!vertices || !(spacing > 0.0f)) return;
    const size_t n = vertices->vertices.size();
    // `carry` is the distance walked since the last dot. Starting it at a full spacing makes a dot
    // due at once, on the first vertex.
    float carry = spacing;
    for (size_t i = 0; i < n; ++i) {
        const eng::Vec2 a = mapped(vertices->vertices[i], origin, scale);
        // The remainder leads the last vertex back to the first, which closes the outline.
        const eng::Vec2 b = mapped(vertices->vertices[(i + 1) % n], origin, scale);
        const float length = distanceBetweenPoints(a, b);
        // `carry` does not exceed `spacing`, so this holds only for an edge of positive length,
        // and the divisions by `length` below are not reached for repeated vertices. With spacing
        // 10 and edges of 24, the first edge gets dots at 0, 10 and 20 and leaves a carry of 4;
        // the second starts at 10 − 4 = 6, gets 6 and 16 and leaves 8.
        if (carry + length > spacing) {
            const float first = spacing - carry;
            const float rest = length - first;
            const int k = static_cast<int>(rest / spacing);
            for (int j = 0; j <= k; ++j) {
                const float t = first / length + static_cast<float>(j) * spacing / length;
                ThemeManager::drawCirleOfRadius(dotRadius, barycenter(a, b, t), context, true);
            }
            carry = rest - static_cast<float>(k) * spacing;
        } else {
            // The edge is too short for a dot, so its length is added to the distance and the next
            // edge goes on from there.
            carry += length;
        }
    }
}

void BodyTheme::drawCircleBordersOfEnvelop(const VertexArray* vertices, UCGContext* context,
                                           const VertexHoles& holes, eng::Vec2 origin, float scale,
                                           float dotRadius, float spacing) {
    drawCircleBordersOfEnvelop(vertices, context, origin, scale, dotRadius, spacing);
    for (size_t i = 0; i < holes.size(); ++i) {
        drawCircleBordersOfEnvelop(holes.at(i), context, origin, scale, dotRadius, spacing);
    }
}

void BodyTheme::drawCircleBordersOfCircleOfRadius(float radius, UCGContext* context, eng::Vec2 center,
                                                  float dotRadius, float spacing) {
    const float circumference = static_cast<float>(radius * (2.0 * M_PI));
    // Rounding up and then dividing the full turn evenly closes the ring without an odd gap, at a
    // distance no larger than asked. Radius 10 and spacing 7 give 62.8 ÷ 7 = 8.98, so 9 dots stand
    // 40 degrees apart.
    const float count = std::ceil(circumference / spacing);
    // Zero radius gives no dots, and a not-a-number count fails the comparison as well.
    if (!(count >= 1.0f)) return;
    const float step = static_cast<float>(2.0 * M_PI) / count;
    eng::Vec2 dot(center.x, center.y + radius);
    for (int i = 0; i < static_cast<int>(count); ++i) {
        ThemeManager::drawCirleOfRadius(dotRadius, dot, context, true);
        // Each dot is turned from the one before it, so the centre and step must stay the same
        // through the loop.
        dot = rotatePointAroundPointRadians(dot, center, step);
    }
}

void BodyTheme::clearHoles(const VertexHoles&, UCGContext*, eng::Vec2, float) {}

void BodyTheme::clipEnvelop(const VertexArray*, UCGContext*, eng::Vec2, float) {}

void BodyTheme::clipCircleOfRadius(float radius, UCGContext* context, eng::Vec2 center) {
    // A fresh path keeps points left from earlier drawing out of the clip.
    UCGContextBeginPath(context);
    UCGContextAddEllipseInRect(context,
                               eng::Rect(center.x - radius, center.y - radius, 2.0f * radius, 2.0f * radius));
    UCGContextClip(context);
}
