// The standing figure, assembled from the template's regions as the standing pose cuts them.
#include "recipes/characters/Figure.h"
#include "recipes/characters/FigureScale.h"

#include <cmath>

namespace pictures {

namespace {

// Paints the region (x, y, w, h) of `source` (in template units) into the destination rectangle
// of the same size at (dx, dy), mirrored about its centre when asked.
void cut(cairo_t* cr, cairo_surface_t* source, double k, double x, double y, double w, double h, double dx,
         double dy, bool mirrored) {
    cairo_save(cr);
    cairo_translate(cr, dx + w / 2, dy + h / 2);
    if (mirrored) cairo_scale(cr, -1, 1);
    cairo_translate(cr, -w / 2, -h / 2);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_scale(cr, 1.0 / k, 1.0 / k);
    cairo_set_source_surface(cr, source, -x * k, -y * k);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

void drawStandingFigure(cairo_t* cr, Point p, double height, const Outfit& outfit, const HeadLook& look,
                        bool mirrored, const std::function<void(Canvas&)>& weapon) {
    const FigureLayout l = FigureLayout::at(kFigureHeight);
    Canvas body(l.templateWidth, l.templateHeight);
    drawBodyTemplate(body, l, outfit);
    Canvas head(l.headPictureWidth, l.headPictureHeight);
    drawHead(head, l, look, false);
    const double k = l.templateWidth / l.atlasWidth;  // template pixels per template unit
    const double m = l.margin;

    cairo_save(cr);
    cairo_translate(cr, p.x, p.y);
    const double s = height / kFigureHeight;
    cairo_scale(cr, s, s);
    // The standing pose's rectangles at the reference height, with the column's corner at the origin.
    const double W = 0.45 * kFigureHeight;
    const double bodyX = (W - l.bodyW) / 2, bodyY = l.headH, cx = bodyX + l.bodyW / 2;
    const double legY = kFigureHeight - 2 * l.legH;
    const double leftLeg = cx - 0.05 * W - l.legW, rightLeg = cx + 0.05 * W;
    const double leftArm = bodyX - l.armW / 2, rightArm = bodyX + l.bodyW - l.armW / 2;
    const double armY = l.headH + 0.05 * l.bodyH;
    const double frontLeg = mirrored ? rightLeg : leftLeg, backLeg = mirrored ? leftLeg : rightLeg;
    const double frontArm = mirrored ? rightArm : leftArm, backArm = mirrored ? leftArm : rightArm;
    const double aw = l.armW + 2 * m, ah = l.armH + 2 * m, lw = l.legW + 2 * m, lh = l.legH + 2 * m;
    const auto region = [&](const Point& box, double w, double h, double x, double y) {
        cut(cr, body.surface(), k, box.x - m, box.y - m, w, h, x - m, y - m, mirrored);
    };
    region(l.backForeArm, aw, ah, backArm, armY + l.armH);
    region(l.backArm, aw, ah, backArm, armY);
    region(l.backLowerLeg, lw, lh, backLeg, legY + l.legH);
    region(l.backLeg, lw, lh, backLeg, legY);
    region(l.frontLowerLeg, lw, lh, frontLeg, legY + l.legH);
    region(l.frontLeg, lw, lh, frontLeg, legY);
    region(l.body, l.bodyW + 2 * m, l.bodyH + 2 * m, bodyX, bodyY);
    // The head at its box grown by the margin.
    {
        const double hw = l.headW + 2 * m;
        const double hx = (W - l.headW) / 2 - m, hy = -m;
        cairo_save(cr);
        cairo_translate(cr, hx + hw / 2, hy + (l.headH + 2 * m) / 2);
        if (mirrored) cairo_scale(cr, -1, 1);
        const double f = hw / l.headPictureWidth;
        cairo_scale(cr, f, f);
        cairo_set_source_surface(cr, head.surface(), -l.headPictureWidth / 2.0, -l.headPictureHeight / 2.0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    if (weapon) {
        const double ws = std::round(3.5 * 0.2 * W);
        Canvas picture(static_cast<int>(ws), static_cast<int>(3 * ws));
        weapon(picture);
        cairo_save(cr);
        // Turned by 90 degrees about its hand point, which sits half an arm width above the front
        // forearm's lower end.
        const double hx = frontArm + l.armW / 2, hy = armY + 2 * l.armH - l.armW / 2;
        cairo_translate(cr, hx, hy);
        cairo_rotate(cr, mirrored ? -M_PI / 2 : M_PI / 2);
        if (mirrored) cairo_scale(cr, -1, 1);
        cairo_set_source_surface(cr, picture.surface(), -ws / 2, -(3 * ws - ws / 2));
        cairo_paint(cr);
        cairo_restore(cr);
    }
    region(l.frontForeArm, aw, ah, frontArm, armY + l.armH);
    region(l.frontArm, aw, ah, frontArm, armY);
    cairo_restore(cr);
}

}  // namespace pictures
