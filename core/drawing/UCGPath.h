#pragma once

// Path objects (flat point lists without subpaths) and the value helpers of the drawing functions.

#include "core/base/ForwardRef.h"
#include "engine/base/PointArray.h"
#include "engine/base/Types.h"

#include <cstddef>

namespace Utils {

// A new empty point list with room for `capacity` points.
ForwardRefPtr<eng::PointArray> UCGPathCreateMutable();
ForwardRefPtr<eng::PointArray> UCGPathCreateMutable(size_t capacity);
// Both append (x, y); `transform` is not read (callers pass null).
void UCGPathMoveToPoint(eng::PointArray* path, const void* transform, float x, float y);
void UCGPathAddLineToPoint(eng::PointArray* path, const void* transform, float x, float y);
// Appends a copy of the first point; an empty path stays empty.
void UCGPathCloseSubpath(eng::PointArray* path);
void UCGPathTranslatePath(eng::PointArray* path, float dx, float dy);
// Radians, counter-clockwise.
void UCGPathRotatePathAboutPoint(eng::PointArray* path, eng::Vec2 center, float angle);
// Appends the 21 points of a rounded outline (five a corner, up the left edge first, ending on the
// first point) without emptying the path.
void UCGPathCreateSquirclePath(eng::PointArray* path, const eng::Rect& rect, float radius);
// Does nothing: ellipses go into a context's path (UCGContextAddEllipseInRect).
void UCGPathAddEllipseInRect(eng::PointArray* path, const void* transform, const eng::Rect& rect);
// Does nothing; the list goes with its last reference.
void UCGPathRelease(eng::PointArray* path);

eng::Vec2 UCGPointMake(float x, float y);
eng::Size UCGSizeMake(float width, float height);
eng::Rect UCGRectMake(float x, float y, float width, float height);
// Edges included.
bool UCGRectContainsPoint(const eng::Rect& rect, eng::Vec2 point);
// Touching rectangles intersect.
bool UCGRectIntersectsRect(const eng::Rect& a, const eng::Rect& b);

}  // namespace Utils
