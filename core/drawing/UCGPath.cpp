/*
 * Builds and edits outlines as one flat list of points, and makes and tests the point, size and
 * rectangle values used with them. A list is created empty, filled by the append functions or the
 * rounded outline, then shifted or turned in place. The path functions accept null and then do
 * nothing. Append order is the outline itself, and closing it means storing the first point again
 * at the end.
 */
#include "core/drawing/UCGPath.h"

#include "core/geometry/GeometryHelpers.h"

namespace Utils {

ForwardRefPtr<eng::PointArray> UCGPathCreateMutable() {
    return UCGPathCreateMutable(32);
}

ForwardRefPtr<eng::PointArray> UCGPathCreateMutable(size_t capacity) {
    return ForwardRefPtr<eng::PointArray>(eng::PointArray::create(capacity));
}

void UCGPathMoveToPoint(eng::PointArray* path, const void*, float x, float y) {
    if (path) path->append({x, y});
}

void UCGPathAddLineToPoint(eng::PointArray* path, const void*, float x, float y) {
    if (path) path->append({x, y});
}

void UCGPathCloseSubpath(eng::PointArray* path) {
    // The first point of the whole list is repeated, since the start of a later move is not
    // recorded; the count check keeps pointAt(0) off an empty list.
    if (path && path->count() > 0) path->append(path->pointAt(0));
}

void UCGPathTranslatePath(eng::PointArray* path, float dx, float dy) {
    if (!path) return;
    for (size_t i = 0; i < path->count(); ++i) {
        eng::Vec2 p = path->pointAt(i);
        path->replace(i, {p.x + dx, p.y + dy});
    }
}

void UCGPathRotatePathAboutPoint(eng::PointArray* path, eng::Vec2 center, float angle) {
    if (!path) return;
    for (size_t i = 0; i < path->count(); ++i)
        path->replace(i, rotatePointAroundPointRadians(path->pointAt(i), center, angle));
}

void UCGPathCreateSquirclePath(eng::PointArray* path, const eng::Rect& rect, float r) {
    if (!path) return;
    const float k1 = 0.07612050f;  // 1 - cos 22.5 degrees
    const float k2 = 0.29289323f;  // 1 - cos 45 degrees
    const float k3 = 0.61731654f;  // 1 - sin 22.5 degrees
    const float x = rect.origin.x, y = rect.origin.y;
    const float right = x + rect.size.width, top = y + rect.size.height;
    // With r = 10 in a 100 by 100 rectangle at (0, 0), the top left corner runs (0, 90), (0.76,
    // 93.8), (2.93, 97.1), (6.17, 99.2), (10, 100), each 10 away from (10, 90). Nothing limits r:
    // the corners overlap once it exceeds half the shorter side.
    const eng::Vec2 points[21] = {
        {x, y + r},
        {x, top - r},
        {x + k1 * r, top - k3 * r},
        {x + k2 * r, top - k2 * r},
        {x + k3 * r, top - k1 * r},
        {x + r, top},
        {right - r, top},
        {right - k3 * r, top - k1 * r},
        {right - k2 * r, top - k2 * r},
        {right - k1 * r, top - k3 * r},
        {right, top - r},
        {right, y + r},
        {right - k1 * r, y + k3 * r},
        {right - k2 * r, y + k2 * r},
        {right - k3 * r, y + k1 * r},
        {right - r, y},
        {x + r, y},
        {x + k3 * r, y + k1 * r},
        {x + k2 * r, y + k2 * r},
        {x + k1 * r, y + k3 * r},
        {x, y + r},
    };
    for (const auto& p : points) path->append(p);
}

void UCGPathAddEllipseInRect(eng::PointArray*, const void*, const eng::Rect&) {}

void UCGPathRelease(eng::PointArray*) {}

eng::Vec2 UCGPointMake(float x, float y) {
    return {x, y};
}
eng::Size UCGSizeMake(float width, float height) {
    return {width, height};
}
eng::Rect UCGRectMake(float x, float y, float width, float height) {
    return {x, y, width, height};
}

bool UCGRectContainsPoint(const eng::Rect& rect, eng::Vec2 point) {
    // A zero-sized rectangle contains just its origin; one with a negative width or height
    // contains nothing.
    return rect.origin.x <= point.x && point.x <= rect.origin.x + rect.size.width &&
           rect.origin.y <= point.y && point.y <= rect.origin.y + rect.size.height;
}

bool UCGRectIntersectsRect(const eng::Rect& a, const eng::Rect& b) {
    // On each axis both rectangles must reach the other's start: 0 to 10 and 11 to 20 fail, as 10
    // < 11.
    return a.origin.x + a.size.width >= b.origin.x && b.origin.x + b.size.width >= a.origin.x &&
           a.origin.y + a.size.height >= b.origin.y && b.origin.y + b.size.height >= a.origin.y;
}

}  // namespace Utils
