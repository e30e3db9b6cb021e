#pragma once

// Drawing operations of the vector drawing context. Everything that draws adds its geometry at once
// to the context's drawable (the context, or its clipped node once a clip exists).

#include "core/drawing/UCGContext.h"
#include "core/drawing/UCGPath.h"
#include "engine/base/Types.h"

namespace eng {
class PointArray;
class Sprite;
}  // namespace eng

namespace Utils {

// ---- Current path (nothing here draws) ----
void UCGContextBeginPath(UCGContext* context);
void UCGContextMoveToPoint(UCGContext* context, float x, float y);
void UCGContextAddLineToPoint(UCGContext* context, float x, float y);
// The control point is not used: the curve becomes a straight edge to (x, y).
void UCGContextAddQuadCurveToPoint(UCGContext* context, float cx, float cy, float x, float y);
// Does nothing: fills always close the outline, strokes never do.
void UCGContextClosePath(UCGContext* context);
void UCGContextAddRect(UCGContext* context, const eng::Rect& rect);
void UCGContextAddPath(UCGContext* context, eng::PointArray* path);
// Replaces the path with 65 points around the ellipse.
void UCGContextAddEllipseInRect(UCGContext* context, const eng::Rect& rect);
// Replaces the path with the 21 points of a rounded outline.
void UCGContextCreateSquirclePath(UCGContext* context, const eng::Rect& rect, float radius);

// ---- Using the path (only UCGContextClip empties it) ----
// A triangle fan around the first point, in the fill colour times the global alpha: outlines that
// are not fan-shaped from their first point overlap. Fewer than three points fill nothing.
void UCGContextFillPath(UCGContext* context);
// A thick line between each consecutive pair, in the stroke colour; not closed.
void UCGContextStrokePath(UCGContext* context);
// Round-ended segments of radius lineWidth / 2, in the stroke colour.
void UCGContextStrokePathRounded(UCGContext* context);
// Adds the path to the clip and empties it; the clip stays for the context's life.
void UCGContextClip(UCGContext* context);
// The same, keeping the path.
void UCGContextAddPathToClip(UCGContext* context);

// ---- Shapes ----
void UCGContextFillRect(UCGContext* context, const eng::Rect& rect);
// `rect` measured with y down from the top of the context.
void UCGContextFillRectFlipped(UCGContext* context, const eng::Rect& rect);
// Fills the flipped rectangle with transparent colour; earlier geometry stays.
void UCGContextClearRect(UCGContext* context, const eng::Rect& rect);
void UCGContextStrokeRect(UCGContext* context, const eng::Rect& rect);
void UCGContextFillEllipseInRect(UCGContext* context, const eng::Rect& rect);
void UCGContextStrokeEllipseInRect(UCGContext* context, const eng::Rect& rect);
// Square ends reaching width / 2 beyond both points.
void DrawThickLine(UCGContext* context, eng::Vec2 from, eng::Vec2 to, float width,
                   const eng::Color4F& colour);
// In the fill colour, without the global alpha.
void DrawThickLine(UCGContext* context, eng::Vec2 from, eng::Vec2 to, float width);
// Ring sector between radii rA and rB, counter-clockwise from start to end (radians), in the fill
// colour without the global alpha. An end below the start wraps by a full turn.
void DrawThickCircle(UCGContext* context, eng::Vec2 center, float rA, float rB, float startAngle,
                     float endAngle);

// ---- Images ----
// Adds `sprite` to the drawable, centred in `rect` (y down from the top), turned and scaled by the
// context's image transform. The sprite keeps its own size.
void UCGContextDrawImage(UCGContext* context, const eng::Rect& rect, eng::Sprite* sprite);
// Gives the sprite the rectangle's size first.
void UCGContextDrawImageScaled(UCGContext* context, const eng::Rect& rect, eng::Sprite* sprite);

}  // namespace Utils
