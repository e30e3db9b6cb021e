/*
 * Builds shapes as paths and paints them in the shared style. A Path is a stored function that
 * adds its geometry when called, so one shape can be replayed for the fill, the shade band and the
 * outline, and wrappers such as moved or both can nest other paths. The painting methods of Ink
 * save the context, replay the shape on an empty path, paint and restore, so colours, clips and
 * line settings do not leak into later drawing. Outline widths and shade depth are given in pixels
 * and divided by the current scale.
 */
#include "kit/Ink.h"

#include <algorithm>
#include <cmath>

namespace pictures {

// A height of 280 gives an outline of 3.5 pixels and a shade depth of 10.
Style Style::forHeight(double height) {
    Style style;
    style.outline = kOutlineShare * height;
    style.shade = kShadeShare * height;
    style.ink = inkColor();
    return style;
}

Color inkColor() {
    return Color::hex("2a2131");
}

namespace {

void setColor(cairo_t* cr, const Color& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// The shade band: the shape minus itself moved towards the light, so what remains lies along the
// lower and right edges. Its depth is the style's, but never more than a third of the shape.
void shadeBand(cairo_t* cr, const Path& path, const Color& fill, double depth) {
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    // A shape 12 by 30 with depth 10 gets min(10, 12 / 3) = 4. An empty path has zero extents, so
    // it fails the test below and gets no band.
    const double d = std::min(depth, std::min(x1 - x0, y1 - y0) / 3.0);
    if (d > 0.2) {
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        // Under the even-odd rule the rectangle minus the shape's copy is painted, and the clip
        // keeps only what lies inside the original. The translation comes after the rectangle, so
        // only the copy shifts up and left; the margin of 4 * d leaves room for it.
        cairo_rectangle(cr, x0 - 4 * d, y0 - 4 * d, x1 - x0 + 8 * d, y1 - y0 + 8 * d);
        cairo_translate(cr, -d, -d);
        path(cr);
        // The path's points are already fixed in device space, so resetting the matrix does not
        // move them.
        cairo_identity_matrix(cr);
        setColor(cr, fill.darker(kShadeDarkening));
        cairo_fill(cr);
    }
    // The current path is not part of cairo's saved state, so it is cleared by hand when the band
    // was skipped.
    cairo_new_path(cr);
    cairo_restore(cr);
}

}  // namespace

void Ink::fill(const Path& path, const Color& color) const {
    cairo_save(cr_);
    cairo_new_path(cr_);
    path(cr_);
    setColor(cr_, color);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Ink::shaded(const Path& path, const Color& color) const {
    fill(path, color);
    // The band is measured in pixels whatever the current transform.
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // The root of the determinant is the mean scale: doubling both axes gives sqrt(4) = 2, so a
    // depth of 10 pixels becomes 5 units. Mirroring makes the determinant negative, hence fabs.
    const double scale = std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
    shadeBand(cr_, path, color, scale > 0 ? style_.shade / scale : style_.shade);
}

void Ink::outline(const Path& path, double factor) const {
    stroke(path, style_.ink, style_.outline * factor);
}

void Ink::shape(const Path& path, const Color& color) const {
    shaded(path, color);
    outline(path);
}

void Ink::stroke(const Path& path, const Color& color, double width) const {
    // Written as a negation so that NaN is turned away along with zero and negative widths.
    if (!(width > 0.0)) return;
    cairo_save(cr_);
    cairo_new_path(cr_);
    path(cr_);
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    const double scale = std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
    // Cairo passes the line width through the current matrix, so it is divided by the scale here
    // to come out in pixels.
    cairo_set_line_width(cr_, scale > 0 ? width / scale : width);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    setColor(cr_, color);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void Ink::clipped(const Path& path, const std::function<void()>& draw) const {
    cairo_save(cr_);
    cairo_new_path(cr_);
    path(cr_);
    cairo_clip(cr_);
    cairo_new_path(cr_);
    // The clip sits on this context, inside any clip already in force, so it confines only what
    // `draw` paints through the same context.
    draw();
    cairo_restore(cr_);
}

Path rect(double x, double y, double w, double h) {
    return [=](cairo_t* cr) { cairo_rectangle(cr, x, y, w, h); };
}

Path roundRect4(double x, double y, double w, double h, double tl, double tr, double br, double bl) {
    return [=](cairo_t* cr) {
        // Keeps neighbouring arcs from overlapping: a 40 by 10 box asked for radius 8 gets 5.
        const double limit = std::min(w, h) / 2.0;
        const double a = std::min(tl, limit), b = std::min(tr, limit), c = std::min(br, limit),
                     d = std::min(bl, limit);
        // Stops the first arc from being joined to an earlier point. Between the arcs cairo adds
        // the straight sides itself.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + w - b, y + b, b, -M_PI / 2, 0);
        cairo_arc(cr, x + w - c, y + h - c, c, 0, M_PI / 2);
        cairo_arc(cr, x + d, y + h - d, d, M_PI / 2, M_PI);
        cairo_arc(cr, x + a, y + a, a, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
    };
}

Path roundRect(double x, double y, double w, double h, double radius) {
    return roundRect4(x, y, w, h, radius, radius, radius, radius);
}

Path capsule(double x, double y, double w, double h) {
    return roundRect(x, y, w, h, std::min(w, h) / 2.0);
}

Path ellipse(double cx, double cy, double rx, double ry) {
    return [=](cairo_t* cr) {
        // A zero scale would make the matrix singular and put the context into an error state, so
        // such an ellipse adds nothing.
        if (!(rx > 0) || !(ry > 0)) return;
        // The unit circle is stretched only while it is added; restoring afterwards keeps a later
        // stroke's pen round.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_close_path(cr);
        cairo_restore(cr);
    };
}

Path circle(double cx, double cy, double r) {
    return ellipse(cx, cy, r, r);
}

Path polygon(std::vector<Point> points) {
    return [points](cairo_t* cr) {
        if (points.empty()) return;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
        cairo_close_path(cr);
    };
}

Path polyline(std::vector<Point> points) {
    return [points](cairo_t* cr) {
        if (points.empty()) return;
        cairo_move_to(cr, points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    };
}

namespace {

// Catmull-Rom segments through the points as Béziers; `closed` wraps around.
void smooth(cairo_t* cr, const std::vector<Point>& p, bool closed) {
    const size_t n = p.size();
    if (n < 2) return;
    auto at = [&](long i) -> const Point& {
        // A closed curve wraps its indexes: with four points, -1 becomes 3. An open one repeats
        // its end points instead.
        if (closed) return p[static_cast<size_t>((i % static_cast<long>(n) + n) % n)];
        return p[static_cast<size_t>(std::max(0L, std::min(static_cast<long>(n) - 1, i)))];
    };
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    // A closed curve has one segment more, leading from the last point back to the first.
    const long segments = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
    for (long i = 0; i < segments; ++i) {
        const Point& p0 = at(i - 1);
        const Point& p1 = at(i);
        const Point& p2 = at(i + 1);
        const Point& p3 = at(i + 2);
        // The tangent at a point is half the step between its neighbours, and a Bézier handle is a
        // third of that, hence the sixth. With p0, p1 and p2 at x = 0, 10 and 30, the first handle
        // is at 10 + 30 / 6 = 15.
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6.0, p1.y + (p2.y - p0.y) / 6.0, p2.x - (p3.x - p1.x) / 6.0,
                       p2.y - (p3.y - p1.y) / 6.0, p2.x, p2.y);
    }
    if (closed) cairo_close_path(cr);
}

}  // namespace

Path blob(std::vector<Point> points) {
    return [points](cairo_t* cr) { smooth(cr, points, true); };
}

Path curve(std::vector<Point> points) {
    return [points](cairo_t* cr) { smooth(cr, points, false); };
}

Path star(double cx, double cy, double R, double r, int points, double angle) {
    std::vector<Point> p;
    for (int i = 0; i < 2 * points; ++i) {
        // Tips and notches alternate at equal angles: five tips give ten corners, 36 degrees
        // apart.
        const double a = angle + i * M_PI / points;
        const double radius = (i % 2 == 0) ? R : r;
        p.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    return polygon(p);
}

Path both(Path a, Path b) {
    return [a, b](cairo_t* cr) {
        a(cr);
        b(cr);
    };
}

Path withHole(Path outer, Path hole) {
    return [outer, hole](cairo_t* cr) {
        // Set while the path is being built, so it governs the fill or clip that directly follows.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        outer(cr);
        hole(cr);
    };
}

Path moved(Path path, double dx, double dy) {
    return [path, dx, dy](cairo_t* cr) {
        // Points are transformed as they are added, so they stay moved after the matrix is
        // restored.
        cairo_save(cr);
        cairo_translate(cr, dx, dy);
        path(cr);
        cairo_restore(cr);
    };
}

Path turned(Path path, double angle, double ox, double oy) {
    return [path, angle, ox, oy](cairo_t* cr) {
        cairo_save(cr);
        // The calls act on points in reverse order: the pivot goes to the origin, the turn
        // happens, and the pivot goes back.
        cairo_translate(cr, ox, oy);
        cairo_rotate(cr, angle);
        cairo_translate(cr, -ox, -oy);
        path(cr);
        cairo_restore(cr);
    };
}

Path mirroredX(Path path, double axisX) {
    return [path, axisX](cairo_t* cr) {
        cairo_save(cr);
        // Maps x to 2 * axisX - x, so with the axis at 10 a point at 7 lands at 13.
        cairo_translate(cr, axisX, 0);
        cairo_scale(cr, -1, 1);
        cairo_translate(cr, -axisX, 0);
        path(cr);
        cairo_restore(cr);
    };
}

Point rotate(Point p, double angle, Point about) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double x = p.x - about.x, y = p.y - about.y;
    // With y pointing down a positive angle turns clockwise on screen: (1, 0) turned by a quarter
    // about the origin becomes (0, 1), below it.
    return {about.x + x * c - y * s, about.y + x * s + y * c};
}

}  // namespace pictures
