/*
 * A line and a set of dots are drawn with no fill beneath them. Both public draw methods lead into
 * one shared routine, where a null vertex list means a ball and the origin then serves as its
 * centre. Line width, dot radius and dot spacing all derive from a quarter of the border unit, so
 * they grow together with the scale.
 */
#include "themes/bodies/DottedBodyTheme.h"

#include "core/colors/ColorManager.h"
#include "core/drawing/UCGContext.h"
#include "core/drawing/UCGDrawing.h"
#include "themes/bodies/PainterSupport.h"

using namespace Utils;

DottedBodyTheme::DottedBodyTheme() = default;

void DottedBodyTheme::drawEnvelop(VertexArray* vertices, ForwardRefPtr<UCGContext> context,
                                  const VertexHoles& holes, eng::Vec2 origin, float scale, eng::Rect bounds) {
    // Without this check a missing outline would reach the shared routine as a null list and be
    // taken for a ball of radius 0.
    if (!PainterSupport::hasOutline(vertices, "DottedBodyTheme")) return;
    drawEnvelop(vertices, 0.0f, context.get(), holes, origin, scale, bounds);
}

void DottedBodyTheme::drawBallInContext(ForwardRefPtr<UCGContext> context, eng::Vec2 center, float radius,
                                        float scale) {
    // A ball has no holes, but the shared routine takes the list by reference, so an empty one
    // stands in.
    const VertexHoles none;
    drawEnvelop(nullptr, radius, context.get(), none, center, scale,
                eng::Rect(center.x - radius, center.y - radius, 2.0f * radius, 2.0f * radius));
}

void DottedBodyTheme::drawEnvelop(VertexArray* vertices, float radius, UCGContext* context,
                                  const VertexHoles& holes, eng::Vec2 origin, float scale, eng::Rect) {
    if (!context) return;
    UCGContextSaveGState(context);
    if (vertices) {
        clipEnvelop(vertices, context, origin, scale);
    } else {
        clipCircleOfRadius(radius, context, origin);
    }
    // A quarter of 12 × scale, so 3 units at scale 1.
    const float w = 0.25f * borderSize(scale);
    UCGContextSetStrokeColorWithColor(context, ColorManager::colorForColorStruct(secondColor));
    if (vertices) {
        drawBordersOfEnvelop(vertices, context, holes, origin, scale, w, false);
    } else {
        drawBordersOfCircleOfRadius(radius, context, origin, w, false);
    }
    // Dots follow the line so that they lie on top of it. On a polygon they have radius w and
    // stand 4w apart, which leaves 2w free between neighbours on a straight edge. On a ball the
    // ring has radius w and spacing 1.4w, so 2π ÷ 1.4 = 4.49 rounds up to 5 overlapping dots.
    UCGContextSetFillColorWithColor(context, ColorManager::colorForColorStruct(thirdColor));
    if (vertices) {
        drawCircleBordersOfEnvelop(vertices, context, holes, origin, scale, w, 4.0f * w);
    } else {
        // A small ring of dots in the middle of the ball.
        drawCircleBordersOfCircleOfRadius(w, context, origin, w, 2.0f * w * 0.7f);
    }
    clearHoles(holes, context, origin, scale);
    UCGContextRestoreGState(context);
}
