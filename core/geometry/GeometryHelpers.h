#pragma once

// Plane geometry used by shapes, drawing, effects and slicing. Points, sizes and rectangles are the
// engine's float types; angles are radians, counter-clockwise with y up, unless a name says degrees.
// All arithmetic is single precision except where a function says otherwise.

#include "engine/base/Types.h"

#include <string>
#include <vector>

namespace eng {
class ClipNode;
}

namespace Utils {

using Point = eng::Vec2;

// Point and vector arithmetic.
Point multiplyCoordinates(Point p, float factor);
// Halves round away from zero.
Point roundPoint(Point p);
Point pointAplusPointB(Point a, Point b);
// A box test on each coordinate (bounds included), not a distance.
bool pointAisSameAsPointB(Point a, Point b, float tolerance);
Point middleBetweenPoints(Point a, Point b);
// a + (b - a) * t, per coordinate.
Point barycenterOfPointA(Point a, Point b, float t);
Point barycenter(const Point& a, const Point& b, float t);
float crossProduct(Point a, Point b);
float dotProduct(Point a, Point b);
float distanceBetweenPoints(Point a, Point b);
float squaredDistanceBetweenPoints(Point a, Point b);

// Rotations, counter-clockwise. The degree forms convert with 0.017453292.
Point rotatePointAroundCenterRadians(Point p, float angle);
Point rotatePointAroundPointRadians(Point p, Point center, float angle);
Point rotatePointAroundCenterDegrees(Point p, float degrees);
Point rotatePointAroundPointDegrees(Point p, Point center, float degrees);

// Direction from a to b in (-pi, pi].
float angleRadianBetweenPoints(Point a, Point b);
// The same in degrees, (-180, 180].
float angleBetweenPoints(Point a, Point b);
// Direction from a to b, both taken relative to c.
float angleRadianBetweenPointsWithCenter(Point a, Point b, Point c);
float angleBetweenPointsWithCenter(Point a, Point b, Point c);
// Angle at c between a and b, in [0, pi]; not a number when c coincides with a or b.
float innerAngleRadian(Point a, Point b, Point c);
// The same direction in (-pi, pi].
float boundAngleRadians(float angle);

// Foot of the perpendicular from p on the infinite line a-b (not a number when a == b).
Point orthogonalProjectionOfPointOntoLine(Point p, Point a, Point b);
// Point of the segment a-b nearest to p (a for a zero-length segment).
Point shortestProjectionOfPointOntoLine(Point p, Point a, Point b);
// True when the segments cross; touching at an end counts, parallel segments never cross.
bool twoSegmentsIntersect(Point a, Point b, Point c, Point d);
// Intersection of line a-b with line c-d into `out`. The determinant test is signed: lines given in
// the other orientation answer false and leave `out` untouched, so callers try both orders.
bool intersectionWithPoints(Point& out, Point a, Point b, Point c, Point d);

// Rectangles and sizes.
Point centerOfRect(const eng::Rect& r);
// A rectangle of `size` centred in `r`.
eng::Rect centeredRect(eng::Size size, const eng::Rect& r);
// Each component to the nearest integer, halves away from zero.
eng::Rect roundRect(const eng::Rect& r);
eng::Rect rectWithPadding(float padding, const eng::Rect& r);
eng::Size sizePlusExtra(eng::Size size, float extra);

// Smallest power of two not below n; 1 for n <= 1. Defined up to 2^30.
int nextPowerOfTwo(int n);

// Overwrites points[start .. start + count - 1] with samples of the cubic curve at t = 0, 1/count, ...
// (the end point p3 itself is not written). The list must already hold start + count points.
void appendCubicBezier(int start, std::vector<Point>& points, Point p0, Point p1, Point p2, Point p3,
                       unsigned count);

// A clipping node (autoreleased) whose stencil is a rounded rectangle of `size` with corners of
// `radius`, each corner a cubic curve of `segments` samples. `unused` plays no part.
eng::ClipNode* createRoundedRectMaskNode(eng::Size size, float radius, float unused, int segments);

// 36 characters: dashes at 8, 13, 18 and 23, elsewhere characters of "ABCDEF0123456789" drawn with
// the shared random engine.
std::string UUID();

// "m:ss" below an hour, else "h:mm:ss"; parts truncate toward zero.
std::string timeString(double seconds);

}  // namespace Utils
