/*
 * Collects points into the context's path and turns paths, rectangles, ellipses, thick lines and
 * ring sectors into geometry on the context's drawable. Path calls only append or replace points;
 * the fill, stroke and clip calls then read them, and just one of the clip calls empties the path.
 * Most shapes reduce to the small helpers for polygons, quads and thick lines. Fills scale the
 * fill colour by the global alpha, while strokes pass the stroke colour unscaled. Images take
 * another route: the sprite becomes a child of the drawable and receives the image transform.
 */
#include "core/drawing/UCGDrawing.h"

#include "core/geometry/GeometryHelpers.h"
#include "engine/base/PointArray.h"
#include "engine/draw2d/Sprite.h"

#include <algorithm>
#include <cmath>

namespace Utils {

namespace {
// 64 of these steps make a full turn.
constexpr float kAngularStep = 0.09817477f;  // pi / 32
constexpr float kRadiansToDegrees = 57.29578f;
const eng::Color4F kStencilColour{1, 0, 1, 1};  // never shows: only the covered area counts
const eng::Color4F kClear{0, 0, 0, 0};

void fillPolygon(eng::VectorNode* node, const std::vector<eng::Vec2>& points, const eng::Color4F& colour) {
    if (points.size() < 3) return;
    // The zero border width and clear border colour leave only the filled area.
    node->drawPolygon(points.data(), points.size(), colour, 0.0f, kClear);
}

void fillQuad(eng::VectorNode* node, eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 d,
              const eng::Color4F& colour) {
    const eng::Vec2 quad[4] = {a, b, c, d};
    node->drawPolygon(quad, 4, colour, 0.0f, kClear);
}

void thickLine(eng::VectorNode* node, eng::Vec2 a, eng::Vec2 b, float width, const eng::Color4F& colour) {
    float theta = angleRadianBetweenPoints(b, a);
    // `n` is half the width across the line and `e` the same length along it. From (0, 0) to (10,
    // 0) with width 2, the quad covers x from -1 to 11 and y from -1 to 1. The corners are listed
    // around the outline so that its edges do not cross.
    eng::Vec2 n = rotatePointAroundCenterRadians({0, width / 2}, theta);
    eng::Vec2 e = rotatePointAroundCenterDegrees(n, 90);
    fillQuad(node, a + n - e, a - n - e, b - n + e, b + n + e, colour);
}

void fillRect(UCGContext* context, eng::Vec2 from, eng::Vec2 to, const eng::Color4F& colour) {
    context->getDrawable()->drawSolidRect(from, to, colour);
}

void addPathToClip(UCGContext* context) {
    // getStencil builds the clip when there is none yet, so even a path too short to fill switches
    // later drawing to the clipped node.
    fillPolygon(context->getStencil(), context->path, kStencilColour);
}
}  // namespace

void UCGContextBeginPath(UCGContext* context) {
    if (context) context->path.clear();
}

void UCGContextMoveToPoint(UCGContext* context, float x, float y) {
    // The path has no sub-paths: a move in the middle of a path is joined to the previous point
    // just as a line would be.
    if (context) context->path.push_back({x, y});
}

void UCGContextAddLineToPoint(UCGContext* context, float x, float y) {
    if (context) context->path.push_back({x, y});
}

void UCGContextAddQuadCurveToPoint(UCGContext* context, float, float, float x, float y) {
    if (context) context->path.push_back({x, y});
}

void UCGContextClosePath(UCGContext*) {}

void UCGContextAddRect(UCGContext* context, const eng::Rect& r) {
    if (!context) return;
    // The corners are appended to whatever the path already holds, and the first one is not
    // repeated, so stroking this path leaves the left side open.
    context->path.push_back({r.minX(), r.minY()});
    context->path.push_back({r.maxX(), r.minY()});
    context->path.push_back({r.maxX(), r.maxY()});
    context->path.push_back({r.minX(), r.maxY()});
}

void UCGContextAddPath(UCGContext* context, eng::PointArray* path) {
    if (!context || !path) return;
    for (const auto& p : path->points()) context->path.push_back(p);
}

void UCGContextAddEllipseInRect(UCGContext* context, const eng::Rect& r) {
    if (!context) return;
    context->path.clear();
    float halfWidth = r.size.width / 2, halfHeight = r.size.height / 2;
    float cx = r.origin.x + halfWidth, cy = r.origin.y + halfHeight;
    // Points start at the right-hand end and run counter-clockwise: a 20 by 10 rectangle at the
    // origin starts at (20, 5).
    for (float angle = 0.0f; static_cast<double>(angle) <= 6.283185307179586; angle += kAngularStep)
        context->path.push_back({cx + halfWidth * std::cos(angle), cy + halfHeight * std::sin(angle)});
}

void UCGContextCreateSquirclePath(UCGContext* context, const eng::Rect& rect, float radius) {
    if (!context) return;
    context->path.clear();
    // The outline is built in a temporary point array and its points are copied, so later path
    // calls can extend them.
    auto outline = UCGPathCreateMutable(21);
    UCGPathCreateSquirclePath(outline.get(), rect, radius);
    for (const auto& p : outline->points()) context->path.push_back(p);
}

void UCGContextFillPath(UCGContext* context) {
    if (context) fillPolygon(context->getDrawable(), context->path, context->getFillColour());
}

void UCGContextStrokePath(UCGContext* context) {
    if (!context) return;
    const auto& path = context->path;
    // Starting at 1 means that a path of one point or none draws nothing. Each pair gets its own
    // quad, and the extended ends make neighbouring quads overlap at the shared point.
    for (size_t i = 1; i < path.size(); ++i)
        thickLine(context->getDrawable(), path[i - 1], path[i], context->lineWidth, context->strokeColour);
}

void UCGContextStrokePathRounded(UCGContext* context) {
    if (!context) return;
    const auto& path = context->path;
    // Segments take a radius, hence half the line width.
    for (size_t i = 1; i < path.size(); ++i)
        context->getDrawable()->drawSegment(path[i - 1], path[i], context->lineWidth * 0.5f,
                                            context->strokeColour);
}

void UCGContextClip(UCGContext* context) {
    if (!context) return;
    addPathToClip(context);
    context->path.clear();
}

void UCGContextAddPathToClip(UCGContext* context) {
    if (context) addPathToClip(context);
}

void UCGContextFillRect(UCGContext* context, const eng::Rect& r) {
    if (context) fillRect(context, {r.minX(), r.minY()}, {r.maxX(), r.maxY()}, context->getFillColour());
}

void UCGContextFillRectFlipped(UCGContext* context, const eng::Rect& r) {
    if (!context) return;
    // With a context height of 100, a rectangle at y 10 and 20 high runs from 90 down to 70.
    float top = context->height - r.origin.y;
    fillRect(context, {r.origin.x, top}, {r.origin.x + r.size.width, top - r.size.height},
             context->getFillColour());
}

void UCGContextClearRect(UCGContext* context, const eng::Rect& r) {
    if (!context) return;
    float top = context->height - r.origin.y;
    fillRect(context, {r.origin.x, top}, {r.origin.x + r.size.width, top - r.size.height}, kClear);
}

void UCGContextStrokeRect(UCGContext* context, const eng::Rect& r) {
    if (!context) return;
    // The first corner is repeated so that the four lines close the outline.
    const eng::Vec2 corners[5] = {{r.minX(), r.minY()},
                                  {r.maxX(), r.minY()},
                                  {r.maxX(), r.maxY()},
                                  {r.minX(), r.maxY()},
                                  {r.minX(), r.minY()}};
    for (int i = 1; i < 5; ++i)
        thickLine(context->getDrawable(), corners[i - 1], corners[i], context->lineWidth,
                  context->strokeColour);
}

void UCGContextFillEllipseInRect(UCGContext* context, const eng::Rect& r) {
    if (!context) return;
    float w = r.size.width, h = r.size.height;
    // A circle of radius w / 2 is stretched vertically by h / w: 20 by 10 gives radius 10 and
    // factor 0.5, so a half height of 5. The width must not be zero, because it is the divisor.
    context->getDrawable()->drawSolidCircle({r.origin.x + w / 2, r.origin.y + h / 2}, w / 2, 0.0f, 64, 1.0f,
                                            h / w, context->getFillColour());
}

void UCGContextStrokeEllipseInRect(UCGContext* context, const eng::Rect& r) {
    if (!context) return;
    float w = r.size.width, h = r.size.height;
    eng::Vec2 previous;
    for (int k = 0; k <= 64; ++k) {
        // Multiplying the index instead of adding up steps keeps rounding errors from growing.
        // Index 64 comes back to the starting point, which closes the outline.
        float a = static_cast<float>(k) * kAngularStep;
        // The y term works out to (h / 2) * sin(a), but it divides by the width, which must not be
        // zero.
        eng::Vec2 p{r.origin.x + w / 2 + (w / 2) * std::cos(a),
                    r.origin.y + h / 2 + (h / w) * ((w / 2) * std::sin(a))};
        if (k > 0) thickLine(context->getDrawable(), previous, p, context->lineWidth, context->strokeColour);
        previous = p;
    }
}

void DrawThickLine(UCGContext* context, eng::Vec2 from, eng::Vec2 to, float width,
                   const eng::Color4F& colour) {
    if (context) thickLine(context->getDrawable(), from, to, width, colour);
}

void DrawThickLine(UCGContext* context, eng::Vec2 from, eng::Vec2 to, float width) {
    if (context) thickLine(context->getDrawable(), from, to, width, context->fillColour);
}

void DrawThickCircle(UCGContext* context, eng::Vec2 c, float rA, float rB, float startAngle, float endAngle) {
    // An infinite end angle would never be reached by the loop below.
    if (!context || !std::isfinite(startAngle) || !std::isfinite(endAngle)) return;
    // From 4.71 to 1.57 the end becomes about 7.85, a half turn. Only one turn is added, so an end
    // that is still not past the start draws nothing, and neither do equal angles.
    if (endAngle < startAngle)
        endAngle = static_cast<float>(static_cast<double>(endAngle) + 6.283185307179586);
    if (!(endAngle > startAngle)) return;
    eng::VectorNode* node = context->getDrawable();
    float a0 = startAngle;
    do {
        float a1 = a0 + kAngularStep;
        // The last step is cut off at the end angle: from 0 to 0.25 the quads end at about 0.098,
        // 0.196 and 0.25.
        float end = std::min(a1, endAngle);
        eng::Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(end), std::sin(end)};
        fillQuad(node, c + d0 * rB, c + d0 * rA, c + d1 * rA, c + d1 * rB, context->fillColour);
        // Angles so large that a step no longer moves them would never reach the end.
        if (!(a1 > a0)) break;
        a0 = a1;
    } while (a0 < endAngle);
}

void UCGContextDrawImage(UCGContext* context, const eng::Rect& r, eng::Sprite* sprite) {
    if (!context || !sprite) return;
    context->getDrawable()->addChild(sprite, 0);
    // The position below is the rectangle's centre, so the anchor must be the sprite's centre;
    // rotation and scale then act about that point.
    sprite->setAnchorPoint({0.5f, 0.5f});
    float h = context->contentSize().height;
    // With a content height of 100, a rectangle at y 10 and 20 high puts the centre at 80. The
    // translation is added here, but UCGContextTranslateCTM leaves it unchanged, so it counts only
    // if the field is set directly.
    sprite->setPosition({context->translation.x + r.origin.x + r.size.width / 2,
                         context->translation.y + h - r.origin.y - r.size.height / 2});
    // The context keeps radians and the sprite is given degrees. The transform is copied now, so
    // later changes to the context do not move sprites already placed.
    sprite->setRotation(context->rotation * kRadiansToDegrees);
    sprite->setScaleX(context->scale.x);
    sprite->setScaleY(context->scale.y);
}

void UCGContextDrawImageScaled(UCGContext* context, const eng::Rect& r, eng::Sprite* sprite) {
    if (!context || !sprite) return;
    // The context's scale is still applied afterwards, so a scale other than 1 makes the drawn
    // size differ from the rectangle.
    sprite->setContentSize(r.size);
    UCGContextDrawImage(context, r, sprite);
}

}  // namespace Utils
