#pragma once

#include "kit/Canvas.h"
#include "kit/Color.h"

#include <functional>
#include <vector>

// The one style every picture is drawn in: flat shapes, one dark outline whose width is a fixed
// share of the picture's reference height, and one shade step on the side away from a light at the
// upper left. Tinted pictures use `white` only: the shape lives in the alpha.
namespace pictures {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// Adds a closed (or open, for strokes) path to the context, in its current user space.
using Path = std::function<void(cairo_t*)>;

// The outline's share of the reference height, and the shade step's offset and darkening.
inline constexpr double kOutlineShare = 1.0 / 80.0;
inline constexpr double kShadeShare = 1.0 / 28.0;
inline constexpr double kShadeDarkening = 0.2;

struct Style {
    double outline = 0.0;  // pixels
    double shade = 0.0;    // pixels the shade band reaches in from the lower right
    Color ink;
    // The style of a picture whose reference height is `height` pixels.
    static Style forHeight(double height);
};

// The outline colour of every picture.
Color inkColor();

class Ink {
  public:
    Ink(Canvas& canvas, const Style& style) : cr_(canvas.cr()), style_(style) {}
    Ink(cairo_t* cr, const Style& style) : cr_(cr), style_(style) {}

    cairo_t* cr() const { return cr_; }
    const Style& style() const { return style_; }

    // Fill, shade step, outline.
    void shape(const Path& path, const Color& fill) const;
    // Fill and shade step, no outline (details inside an outlined shape).
    void shaded(const Path& path, const Color& fill) const;
    // A flat fill.
    void fill(const Path& path, const Color& fill) const;
    // The outline alone, `factor` times the style's width.
    void outline(const Path& path, double factor = 1.0) const;
    // A stroke of the path in a colour, `width` pixels, round ends.
    void stroke(const Path& path, const Color& color, double width) const;
    // Runs `draw` clipped to the path.
    void clipped(const Path& path, const std::function<void()>& draw) const;

  private:
    cairo_t* cr_;
    Style style_;
};

// --- Paths ---
Path rect(double x, double y, double w, double h);
Path roundRect(double x, double y, double w, double h, double radius);
// A rectangle with separate corner radii: top-left, top-right, bottom-right, bottom-left.
Path roundRect4(double x, double y, double w, double h, double tl, double tr, double br, double bl);
// A rounded bar whose ends are half circles along its longer side.
Path capsule(double x, double y, double w, double h);
Path ellipse(double cx, double cy, double rx, double ry);
Path circle(double cx, double cy, double r);
Path polygon(std::vector<Point> points);
// An open polyline (for strokes).
Path polyline(std::vector<Point> points);
// A closed smooth curve through the points (Catmull-Rom, as cubic Béziers).
Path blob(std::vector<Point> points);
// An open smooth curve through the points.
Path curve(std::vector<Point> points);
// A star of `points` tips around (cx, cy), outer radius R, inner r, first tip at `angle` radians
// (0 points right, angles grow clockwise on screen).
Path star(double cx, double cy, double R, double r, int points, double angle);
// Both paths, one after the other (fills as their union with the non-zero rule when they turn the
// same way; a hole needs `withHole`).
Path both(Path a, Path b);
// `outer` with `hole` cut out (even-odd fill).
Path withHole(Path outer, Path hole);
// The path under a transform: moved by (dx, dy), turned by `angle` radians about (ox, oy), scaled.
Path moved(Path path, double dx, double dy);
Path turned(Path path, double angle, double ox, double oy);
Path mirroredX(Path path, double axisX);

Point rotate(Point p, double angle, Point about);

}  // namespace pictures
