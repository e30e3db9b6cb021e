/*
 * A translucent fill is laid over the body's bounding area and a band in the same colour is
 * stroked along its edge. Polygons and balls share one routine, which tells them apart by whether
 * a vertex list was passed; for a ball the origin is the centre. The fill goes first, so the band
 * keeps its own strength on top of it.
 */
#include "themes/bodies/PlimoBodyTheme.h"

#include "core/colors/ColorManager.h"
#include "core/drawing/UCGContext.h"
#include "core/drawing/UCGDrawing.h"
#include "themes/bodies/PainterSupport.h"

using namespace Utils;

PlimoBodyTheme::PlimoBodyTheme() = default;

void PlimoBodyTheme::drawEnvelop(VertexArray* vertices, ForwardRefPtr<UCGContext> context,
                                 const VertexHoles& holes, eng::Vec2 origin, float scale, eng::Rect bounds) {
    // A polygon without vertices has to stop here, since the shared routine reads a null list as a
    // ball.
    if (!PainterSupport::hasOutline(vertices, "PlimoBodyTheme")) return;
    drawEnvelop(vertices, 0.0f, context.get(), holes, origin, scale, bounds);
}

void PlimoBodyTheme::drawBallInContext(ForwardRefPtr<UCGContext> context, eng::Vec2 center, float radius,
                                       float scale) {
    // The shared routine needs a list of holes even for a ball, so it gets an empty one.
    const VertexHoles none;
    drawEnvelop(nullptr, radius, context.get(), none, center, scale,
                eng::Rect(center.x - radius, center.y - radius, 2.0f * radius, 2.0f * radius));
}

void PlimoBodyTheme::drawEnvelop(VertexArray* vertices, float radius, UCGContext* context,
                                 const VertexHoles& holes, eng::Vec2 origin, float scale, eng::Rect) {
    if (!context) return;
    UCGContextSaveGState(context);
    eng::Rect r;
    if (vertices) {
        r = rectWithVertices(vertices, origin, scale);
        clipEnvelop(vertices, context, origin, scale);
    } else {
        // The square around the ball is what gets filled; the circular clip set next cuts off its
        // corners.
        r = eng::Rect(origin.x - radius, origin.y - radius, 2.0f * radius, 2.0f * radius);
        clipCircleOfRadius(radius, context, origin);
    }
    const eng::Color4F color = ColorManager::colorForColorStruct(secondColor);
    // Only the fill gets an alpha of 0.5. The stroke below uses the colour as it was converted, so
    // the edge stands out from the inside.
    UCGContextSetFillColorWithColor(context, ColorManager::UIColorWithAlpha(color, 0.5f));
    UCGContextFillRect(context, r);
    UCGContextSetStrokeColorWithColor(context, color);
    // 0.7 × 12 gives a band of 8.4 units at scale 1.
    const float width = 0.7f * borderSize(scale);
    if (vertices) {
        drawBordersOfEnvelop(vertices, context, holes, origin, scale, width, false);
    } else {
        drawBordersOfCircleOfRadius(radius, context, origin, width, false);
    }
    clearHoles(holes, context, origin, scale);
    // Ends the ball's clip and the colours set above, so the caller's context is as it was.
    UCGContextRestoreGState(context);
}
