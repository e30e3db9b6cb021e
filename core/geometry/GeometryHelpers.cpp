/*
 * Free functions that compute plane geometry from their arguments, along with a rounded mask node,
 * random identifiers and time text. The forms in degrees convert and call the ones in radians, and
 * rotation about a point reduces to rotation about the origin. The mask samples its four corners
 * with appendCubicBezier. Nothing is kept between calls, except that UUID advances the shared
 * random engine.
 */
#include "core/geometry/GeometryHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/SharedRandom.h"
#include "engine/draw2d/ClipNode.h"
#include "engine/draw2d/VectorNode.h"

namespace Utils {

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
constexpr double kPi = 3.14159265358979323846;

float toDegrees(float radians) {
    // The product is taken in float and only the division in double, so results can differ in the
    // last bits from an all-double conversion.
    return static_cast<float>(static_cast<double>(radians * 180.0f) / kPi);
}
}  // namespace

Point multiplyCoordinates(Point p, float factor) {
    return {p.x * factor, p.y * factor};
}

Point roundPoint(Point p) {
    return {std::round(p.x), std::round(p.y)};
}

Point pointAplusPointB(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}

bool pointAisSameAsPointB(Point a, Point b, float tolerance) {
    // A coordinate that is not a number makes the comparison false, so such points never match,
    // even with themselves.
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

Point middleBetweenPoints(Point a, Point b) {
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
}

Point barycenterOfPointA(Point a, Point b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Point barycenter(const Point& a, const Point& b, float t) {
    return barycenterOfPointA(a, b, t);
}

float crossProduct(Point a, Point b) {
    return a.x * b.y - a.y * b.x;
}

float dotProduct(Point a, Point b) {
    return a.x * b.x + a.y * b.y;
}

float distanceBetweenPoints(Point a, Point b) {
    return std::sqrt(squaredDistanceBetweenPoints(a, b));
}

float squaredDistanceBetweenPoints(Point a, Point b) {
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    return dx * dx + dy * dy;
}

Point rotatePointAroundCenterRadians(Point p, float angle) {
    float c = std::cos(angle);
    float s = std::sin(angle);
    // With y up, a quarter turn takes (1, 0) to (0, 1).
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

Point rotatePointAroundPointRadians(Point p, Point center, float angle) {
    // Moves the centre to the origin, turns there, and the return moves it back.
    Point r = rotatePointAroundCenterRadians({p.x - center.x, p.y - center.y}, angle);
    return {center.x + r.x, center.y + r.y};
}

Point rotatePointAroundCenterDegrees(Point p, float degrees) {
    return rotatePointAroundCenterRadians(p, degrees * kDegreesToRadians);
}

Point rotatePointAroundPointDegrees(Point p, Point center, float degrees) {
    return rotatePointAroundPointRadians(p, center, degrees * kDegreesToRadians);
}

float angleRadianBetweenPoints(Point a, Point b) {
    return std::atan2(b.y - a.y, b.x - a.x);
}

float angleBetweenPoints(Point a, Point b) {
    return toDegrees(angleRadianBetweenPoints(a, b));
}

float angleRadianBetweenPointsWithCenter(Point a, Point b, Point c) {
    // c cancels out apart from rounding: a = (1, 0), b = (1, 2), c = (5, 5) gives atan2(-3 + 5, -4
    // + 4), a quarter turn, just as without c.
    return std::atan2((b.y - c.y) - (a.y - c.y), (b.x - c.x) - (a.x - c.x));
}

float angleBetweenPointsWithCenter(Point a, Point b, Point c) {
    return toDegrees(angleRadianBetweenPointsWithCenter(a, b, c));
}

float innerAngleRadian(Point a, Point b, Point c) {
    Point u{a.x - c.x, a.y - c.y};
    Point v{b.x - c.x, b.y - c.y};
    // The cosine from the dot product: u = (1, 0) and v = (0, 2) give 0, hence pi/2. A zero-length
    // side makes this 0 / 0.
    float ratio = dotProduct(u, v) / (std::sqrt(dotProduct(u, u)) * std::sqrt(dotProduct(v, v)));
    // Rounding can push the ratio of (anti)parallel vectors just past 1, where acos has no value;
    // a coincident point still gives not a number (the comparisons below are false for it).
    if (ratio > 1.0f) ratio = 1.0f;
    if (ratio < -1.0f) ratio = -1.0f;
    return static_cast<float>(std::acos(static_cast<double>(ratio)));
}

float boundAngleRadians(float angle) {
    double a = angle;
    // Going through sine and cosine handles any number of turns without a loop: 3pi/2 comes back
    // as -pi/2.
    return static_cast<float>(std::atan2(std::sin(a), std::cos(a)));
}

Point orthogonalProjectionOfPointOntoLine(Point p, Point a, Point b) {
    Point v{b.x - a.x, b.y - a.y};
    // t is the position along a-b as a fraction and is not limited: p = (3, 4) on (0, 0)-(2, 0)
    // gives t = 6 / 4 = 1.5 and the foot (3, 0), beyond b.
    float t = ((p.x - a.x) * v.x + (p.y - a.y) * v.y) / (v.x * v.x + v.y * v.y);
    return {a.x + v.x * t, a.y + v.y * t};
}

Point shortestProjectionOfPointOntoLine(Point p, Point a, Point b) {
    Point v{b.x - a.x, b.y - a.y};
    // This is the squared length, which is what the projection divides by; no root is needed.
    float length = v.x * v.x + v.y * v.y;
    if (length == 0.0f) return a;
    float t = ((p.x - a.x) * v.x + (p.y - a.y) * v.y) / length;
    // Clamping keeps the answer on the segment: for p = (3, 4) and (0, 0)-(2, 0), t drops from 1.5
    // to 1 and the answer is b, (2, 0).
    t = std::min(t, 1.0f);
    t = std::max(t, 0.0f);
    return {a.x + v.x * t, a.y + v.y * t};
}

bool twoSegmentsIntersect(Point a, Point b, Point c, Point d) {
    float denominator = (d.y - c.y) * (b.x - a.x) - (d.x - c.x) * (b.y - a.y);
    // Zero means parallel directions, so collinear segments that overlap also answer false.
    if (denominator == 0.0f) return false;
    // ua and ub are the fractions along a-b and c-d where the lines meet. For (0, 0)-(2, 2) and
    // (0, 2)-(2, 0) the denominator is -8 and both come to 0.5.
    float ua = ((d.x - c.x) * (a.y - c.y) - (d.y - c.y) * (a.x - c.x)) / denominator;
    float ub = ((b.x - a.x) * (a.y - c.y) - (a.x - c.x) * (b.y - a.y)) / denominator;
    return ua >= 0.0f && ua <= 1.0f && ub >= 0.0f && ub <= 1.0f;
}

bool intersectionWithPoints(Point& out, Point a, Point b, Point c, Point d) {
    double det = (a.x - b.x) * (c.y - d.y) - (a.y - b.y) * (c.x - d.x);
    // Written negated so that a determinant that is not a number is refused too. For (0, 0)-(2, 2)
    // with (2, 0)-(0, 2) it is 8 and the answer is (1, 1); swapping c and d makes it -8 and
    // answers false. The point may lie outside both segments.
    if (!(det > 0.000001)) return false;
    float l = a.x * b.y - a.y * b.x;
    float m = c.x * d.y - c.y * d.x;
    double lx = static_cast<double>(l), mx = static_cast<double>(m);
    out.x = static_cast<float>((lx * (c.x - d.x) - static_cast<double>(a.x - b.x) * mx) / det);
    out.y = static_cast<float>((lx * (c.y - d.y) - static_cast<double>(a.y - b.y) * mx) / det);
    return true;
}

Point centerOfRect(const eng::Rect& r) {
    return {r.origin.x + r.size.width * 0.5f, r.origin.y + r.size.height * 0.5f};
}

eng::Rect centeredRect(eng::Size size, const eng::Rect& r) {
    // A size larger than `r` still centres, with the origin falling before that of `r`.
    return {r.origin.x + (r.size.width - size.width) * 0.5f,
            r.origin.y + (r.size.height - size.height) * 0.5f, size.width, size.height};
}

eng::Rect roundRect(const eng::Rect& r) {
    return {std::round(r.origin.x), std::round(r.origin.y), std::round(r.size.width),
            std::round(r.size.height)};
}

eng::Rect rectWithPadding(float padding, const eng::Rect& r) {
    // Padding comes off both sides: 2 on a width of 10 leaves 6. More than half the width gives a
    // negative width.
    return {r.origin.x + padding, r.origin.y + padding, r.size.width - (padding + padding),
            r.size.height - (padding + padding)};
}

eng::Size sizePlusExtra(eng::Size size, float extra) {
    return {extra + extra + size.width, extra + extra + size.height};
}

int nextPowerOfTwo(int n) {
    int value = 1;
    while (value < n) value *= 2;
    return value;
}

void appendCubicBezier(int start, std::vector<Point>& points, Point p0, Point p1, Point p2, Point p3,
                       unsigned count) {
    float t = 0.0f;
    // A count of 0 makes this infinite, but the loop then never runs. A count of 4 samples t at 0,
    // 0.25, 0.5 and 0.75.
    float step = 1.0f / static_cast<float>(count);
    for (unsigned i = 0; i < count; ++i) {
        float u = 1.0f - t;
        float b0 = u * u * u;
        float b1 = 3.0f * u * u * t;
        float b2 = 3.0f * u * t * t;
        float b3 = t * t * t;
        points[start + i] = {b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x,
                             b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y};
        t += step;
    }
}

eng::ClipNode* createRoundedRectMaskNode(eng::Size size, float radius, float, int segments) {
    const float k = radius * 0.44777155f;  // corner to handle; radius - k is a quarter circle's handle
    const float w = size.width, h = size.height;
    const Point corners[4][4] = {
        {{0, radius}, {0, k}, {k, 0}, {radius, 0}},
        {{w - radius, 0}, {w - k, 0}, {w, k}, {w, radius}},
        {{w, h - radius}, {w, h - k}, {w - k, h}, {w - radius, h}},
        {{radius, h}, {k, h}, {0, h - k}, {0, h - radius}},
    };
    unsigned perCorner = segments > 0 ? static_cast<unsigned>(segments) : 0u;
    // Each corner fills its own block of perCorner points, and one more closes the outline: 8
    // segments make 33 points. With no segments only the closing point is left.
    std::vector<Point> outline(4 * perCorner + 1);
    for (int c = 0; c < 4; ++c)
        appendCubicBezier(c * static_cast<int>(perCorner), outline, corners[c][0], corners[c][1],
                          corners[c][2], corners[c][3], perCorner);
    // Repeats the first corner's start, which the sampling of the last corner does not reach.
    outline.back() = corners[0][0];

    eng::VectorNode* stencil = eng::VectorNode::create(2.0f);
    if (!stencil) return nullptr;
    stencil->drawPolygon(outline.data(), outline.size(), eng::Color4F(1, 1, 1, 1), 0.0f,
                         eng::Color4F(0, 0, 0, 1));
    return eng::ClipNode::create(stencil);
}

std::string UUID() {
    static const char kDigits[] = "ABCDEF0123456789";
    std::string text(36, '-');
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) continue;
        // The table has 16 characters, so the range must stay at 0 to 15; index 16 is the
        // terminating zero.
        text[i] = kDigits[eng::SharedRandom::intInRange(0, 15)];
    }
    return text;
}

std::string timeString(double seconds) {
    char text[48];
    if (seconds < 3600.0) {
        int minutes = static_cast<int>(seconds / 60.0);
        // Whole seconds are cut before the remainder is taken, so 75.9 gives "1:15" and 3599.9
        // gives "59:59".
        int rest = static_cast<int>(seconds) % 60;
        std::snprintf(text, sizeof text, "%i:%02i", minutes, rest);
    } else {
        int hours = static_cast<int>(seconds / 3600.0);
        // Each larger unit is taken out before the next is computed: 3661 leaves 61, then 1, and
        // gives "1:01:01".
        double remaining = seconds - hours * 3600.0;
        int minutes = static_cast<int>(remaining / 60.0);
        int secs = static_cast<int>(remaining - minutes * 60.0);
        std::snprintf(text, sizeof text, "%i:%02i:%02i", hours, minutes, secs);
    }
    return text;
}

}  // namespace Utils
