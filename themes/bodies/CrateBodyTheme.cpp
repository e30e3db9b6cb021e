/*
 * Crates are painted in layers over the bounding rectangle, where each later layer hides part of
 * the one before: ground, shade, top and bottom boards, diagonal plank, side boards, then nails
 * and outline. One board width, derived from the body's size and the scale, sets the measures of
 * the boards, shade, nails and outline. An explosive crate leaves out plank and nails and gets a
 * text label. Round crates use the same colours with a ring in place of the boards. The order of
 * the fills is what makes the picture, so moving a step changes what stays visible.
 */
#include "themes/bodies/CrateBodyTheme.h"

#include "core/colors/ColorManager.h"
#include "core/drawing/UCGContext.h"
#include "core/drawing/UCGDrawing.h"
#include "core/geometry/GeometryHelpers.h"
#include "engine/base/SharedRandom.h"
#include "themes/bodies/PainterSupport.h"

#include <algorithm>

using namespace Utils;

namespace {

// The corners must follow one another around the shape; swapping two neighbours would make the
// edges cross.
void fillQuad(UCGContext* context, eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 d) {
    UCGContextBeginPath(context);
    UCGContextMoveToPoint(context, a.x, a.y);
    UCGContextAddLineToPoint(context, b.x, b.y);
    UCGContextAddLineToPoint(context, c.x, c.y);
    UCGContextAddLineToPoint(context, d.x, d.y);
    UCGContextFillPath(context);
}

void fillPath(UCGContext* context, eng::PointArray* path) {
    UCGContextBeginPath(context);
    UCGContextAddPath(context, path);
    UCGContextFillPath(context);
}

eng::Color4F colorOf(const ColorManagerColor& color) {
    return ColorManager::colorForColorStruct(color);
}

}  // namespace

CrateBodyTheme::CrateBodyTheme() {
    // Lighter than the base default: the shade keeps 0.9 of the main colour.
    darkeningFactor = 0.1f;
}

Utils::ColorManagerColor CrateBodyTheme::particleColor(int) {
    // Every call draws a number from the shared engine, so asking twice for the same index can
    // give two colours and moves on the sequence for its other users.
    switch (eng::SharedRandom::intInRange(0, 2)) {
        case 0:
            return secondColor;
        case 1:
            return thirdColor;
        default:
            return mainColor;
    }
}

void CrateBodyTheme::drawEnvelop(VertexArray* vertices, ForwardRefPtr<UCGContext> contextRef,
                                 const VertexHoles&, eng::Vec2 origin, float scale, eng::Rect) {
    UCGContext* context = contextRef.get();
    // Checked before the state is saved, so this early return leaves no save without its restore.
    if (!context || !PainterSupport::hasOutline(vertices, "CrateBodyTheme")) return;
    UCGContextSaveGState(context);
    const eng::Rect r = rectWithVertices(vertices, origin, scale);
    clipEnvelop(vertices, context, origin, scale);
    const float x = r.origin.x, y = r.origin.y, width = r.size.width, height = r.size.height;
    const float right = x + width, top = y + height;

    UCGContextSetFillColorWithColor(context, colorOf(mainColor));
    UCGContextFillRect(context, r);

    // Board width is 15% of the shorter side, but at least 8 units of the scale so that small
    // crates keep visible boards. At scale 1 a 100 × 200 body gives 15, while a 40 × 40 body would
    // give 6 and gets 8.
    const float w = std::max(8.0f * scale, 0.15f * std::min(width, height));
    // Half a board serves both as the shade's offset and as half the plank's thickness, so the
    // plank is as thick as the boards.
    const float h = w / 2.0f;
    const eng::Rect bottomStrip(x, y, width, w);
    const eng::Rect topStrip(x, top - w, width, w);

    const eng::Vec2 c = centerOfRect(r);
    ForwardRefPtr<eng::PointArray> plank;
    // The plank pointer stays null for an explosive crate, and the later steps test it instead of
    // the flag.
    if (!isExplosive) {
        // The plank follows the diagonal between the inner corners of the frame, so its slope fits
        // bodies that are not square.
        const float angle = angleRadianBetweenPoints(eng::Vec2(x + w, y + w), eng::Vec2(right - w, top - w));
        // This is half the plank's length. In all it measures 1.5 times the longer side, more than
        // the longest possible diagonal of about 1.41 times, so both ends reach under the frame.
        const float length = 0.75f * std::max(width, height);
        const eng::Vec2 corners[] = {{c.x - length, c.y - h},
                                     {c.x + length, c.y - h},
                                     {c.x + length, c.y + h},
                                     {c.x - length, c.y + h}};
        plank = UCGPathCreateMutable();
        for (int i = 0; i < 4; ++i) {
            // The corners are turned here one by one, because rotating the context does not turn
            // paths.
            const eng::Vec2 p = rotatePointAroundPointRadians(corners[i], c, angle);
            if (i == 0) {
                UCGPathMoveToPoint(plank.get(), nullptr, p.x, p.y);
            } else {
                UCGPathAddLineToPoint(plank.get(), nullptr, p.x, p.y);
            }
        }
        UCGPathCloseSubpath(plank.get());
    }

    // The shade goes down before the boards, shifted by half a board to the right and down, so
    // only its shifted edge shows. With w = 16 the left board's shade spans x + 8 to x + 24, and
    // the board later covers up to x + 16, which leaves 8 units.
    if (hasShade) {
        UCGContextSaveGState(context);
        UCGContextSetFillColorWithColor(context, borderColor());
        UCGContextFillRect(context, eng::Rect(x + h, top - w - h, width, w));
        UCGContextFillRect(context, eng::Rect(x + h, y - h, w, height));
        if (plank) {
            UCGPathTranslatePath(plank.get(), h, -h);
            fillPath(context, plank.get());
            // The path was moved in place and is filled again below as the plank itself, so the
            // shift has to be undone.
            UCGPathTranslatePath(plank.get(), -h, h);
        }
        UCGContextRestoreGState(context);
    }

    UCGContextSetFillColorWithColor(context, colorOf(thirdColor));
    UCGContextFillRect(context, bottomStrip);
    UCGContextFillRect(context, topStrip);
    // After the top and bottom boards and before the side boards, so that the side boards cover
    // the plank's ends.
    if (plank) fillPath(context, plank.get());

    // Mitred side boards over the ends of the top and bottom boards.
    UCGContextSetFillColorWithColor(context, colorOf(secondColor));
    UCGContextSaveGState(context);
    // The inset is w in both directions, so the cut runs at 45 degrees and a triangle of the top
    // and bottom boards stays visible at each corner.
    fillQuad(context, {x, y}, {x + w, y + w}, {x + w, top - w}, {x, top});
    UCGContextRestoreGState(context);
    UCGContextSaveGState(context);
    fillQuad(context, {right, y}, {right - w, y + w}, {right - w, top - w}, {right, top});
    UCGContextRestoreGState(context);

    if (plank) {
        UCGContextSetFillColorWithColor(context,
                                        ColorManager::UIColorWithAlpha(eng::Color4F(0, 0, 0, 1), 0.25f));
        const float nail = 0.3f * w;
        // One nail sits near each end of the plank, 0.8 of the way from the centre to the frame's
        // inner corner. For a 100 × 100 body with w = 15 that corner is 35 units off on each axis,
        // so the nail is 28 off and 4.5 wide.
        for (const eng::Vec2& towards : {eng::Vec2(right - w, top - w), eng::Vec2(x + w, y + w)}) {
            const eng::Vec2 at = barycenter(c, towards, 0.8f);
            UCGContextFillEllipseInRect(context, eng::Rect(at.x - nail / 2, at.y - nail / 2, nail, nail));
        }
    } else {
        UCGContextSaveGState(context);
        PainterSupport::addBoomLabel(context, c.x, c.y, 0.25f * height, fourthColor.red, fourthColor.green,
                                     fourthColor.blue);
        UCGContextRestoreGState(context);
    }

    UCGContextSetStrokeColorWithColor(context, colorOf(fifthColor));
    // Doubled because half the stroke falls outside the outline: w = 15 gives a line of 4.5, of
    // which 2.25 lie inside the body.
    UCGContextSetLineWidth(context, 2.0f * 0.15f * w);
    ForwardRefPtr<eng::PointArray> outline = pathWithVertices(vertices, origin, scale);
    UCGContextBeginPath(context);
    UCGContextAddPath(context, outline.get());
    UCGContextStrokePath(context);
    UCGContextRestoreGState(context);
}

void CrateBodyTheme::drawBallInContext(ForwardRefPtr<UCGContext> contextRef, eng::Vec2 center, float radius,
                                       float scale) {
    UCGContext* context = contextRef.get();
    if (!context) return;
    UCGContextSaveGState(context);
    const eng::Rect r(center.x - radius, center.y - radius, 2.0f * radius, 2.0f * radius);
    clipCircleOfRadius(radius, context, center);
    UCGContextSetFillColorWithColor(context, colorOf(mainColor));
    UCGContextFillRect(context, r);
    // The same rule as for polygon crates, with the diameter as the shorter side: radius 50 gives
    // 15 at scale 1.
    const float w = std::max(8.0f * scale, 0.15f * 2.0f * radius);
    if (hasShade) {
        UCGContextSaveGState(context);
        UCGContextSetStrokeColorWithColor(context, borderColor());
        drawBordersOfCircleOfRadius(radius, context, center, w, false);
        UCGContextRestoreGState(context);
    }
    UCGContextSetStrokeColorWithColor(context, colorOf(secondColor));
    drawBordersOfCircleOfRadius(radius, context, center, w, false);
    UCGContextSetStrokeColorWithColor(context, colorOf(fifthColor));
    // Drawn after the ring at 0.15 of its width, so it covers just the outermost part and leaves
    // the rest of the ring visible.
    drawBordersOfCircleOfRadius(radius, context, center, 0.15f * w, false);
    if (isExplosive) {
        UCGContextSaveGState(context);
        PainterSupport::addBoomLabel(context, center.x, center.y, 0.34f * 2.0f * radius, fourthColor.red,
                                     fourthColor.green, fourthColor.blue);
        UCGContextRestoreGState(context);
    }
    UCGContextRestoreGState(context);
}
