/*
 * Measures covered area by geometry, without drawing. Each triangle is projected to viewport
 * pixels, clipped against the four viewport edges in turn and measured as a polygon. The areas are
 * added up, so partly covered pixels count as fractions.
 */
#include "engine/render/CoveredPixels.h"

#include <cmath>

namespace eng {

namespace {

struct Point {
    double x, y;
};

// Sutherland–Hodgman against one edge of the viewport: keeps the side where `inside` holds.
template <typename Inside, typename Cross>
int clipEdge(const Point* in, int n, Point* out, Inside inside, Cross cross) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Point& a = in[i];
        const Point& b = in[(i + 1) % n];
        const bool ia = inside(a), ib = inside(b);
        // Keeps a when it is inside and adds a crossing point where the edge changes sides. cross
        // thus gets points on opposite sides only, which keeps its divisor from being zero.
        if (ia) out[m++] = a;
        if (ia != ib) out[m++] = cross(a, b);
    }
    return m;
}

double clippedArea(Point p[3], double w, double h) {
    // Each of the four clips adds at most one corner to a convex polygon, so a triangle ends with
    // 7 at most. The buffers swap roles each time and the result lands in a.
    Point a[9], b[9];
    int n = 3;
    for (int i = 0; i < 3; ++i) a[i] = p[i];
    auto atX = [](double x) {
        return [x](const Point& s, const Point& e) {
            const double t = (x - s.x) / (e.x - s.x);
            return Point{x, s.y + t * (e.y - s.y)};
        };
    };
    auto atY = [](double y) {
        return [y](const Point& s, const Point& e) {
            const double t = (y - s.y) / (e.y - s.y);
            return Point{s.x + t * (e.x - s.x), y};
        };
    };
    n = clipEdge(
        a, n, b, [](const Point& q) { return q.x >= 0.0; }, atX(0.0));
    n = clipEdge(
        b, n, a, [w](const Point& q) { return q.x <= w; }, atX(w));
    n = clipEdge(
        a, n, b, [](const Point& q) { return q.y >= 0.0; }, atY(0.0));
    n = clipEdge(
        b, n, a, [h](const Point& q) { return q.y <= h; }, atY(h));
    // Shoelace formula: (0,0), (100,0), (0,50) gives twice = 5000, an area of 2500. The absolute
    // value makes the winding irrelevant.
    double twice = 0.0;
    for (int i = 0; i < n; ++i) {
        const Point& s = a[i];
        const Point& e = a[(i + 1) % n];
        twice += s.x * e.y - e.x * s.y;
    }
    return 0.5 * std::fabs(twice);
}

}  // namespace

double coveredPixels(const Mat4& projection, int width, int height, const V2F_C4B_T2F* vertices,
                     const uint16_t* indices, size_t indexCount) {
    const float* m = projection.m;
    const double w = width, h = height;
    double total = 0.0;
    // Leftover indices are ignored: 7 indices give 2 triangles.
    for (size_t i = 0; i + 3 <= indexCount; i += 3) {
        Point p[3];
        for (int k = 0; k < 3; ++k) {
            const Vec2& v = vertices[indices[i + k]].position;
            const double cw = m[3] * v.x + m[7] * v.y + m[15];
            const double cx = (m[0] * v.x + m[4] * v.y + m[12]) / cw;
            const double cy = (m[1] * v.x + m[5] * v.y + m[13]) / cw;
            // Maps -1..1 to 0..size: with a width of 200, cx = 0.5 lands at 150.
            p[k] = Point{(cx + 1.0) * 0.5 * w, (cy + 1.0) * 0.5 * h};
        }
        total += clippedArea(p, w, h);
    }
    return total;
}

}  // namespace eng
