/*
 * Checks the geometry, rounding, time-text and identifier functions of Utils against answers
 * worked out by hand. Many tests walk a local table of Case rows and compare each row, within a
 * tolerance where rounding is expected. The tables also fix the behaviour at the edges: coinciding
 * points, inclusive bounds, parallel lines and outputs that must stay unwritten. The tests pass no
 * data to each other, but the identifier test reseeds the shared random engine.
 */
#include "core/geometry/GeometryHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/base/SharedRandom.h"

namespace {

using Utils::Point;
// The nearest float lies slightly above π, so sines and cosines of its multiples miss their exact
// values by about 1e-7, which the tolerances absorb.
constexpr float kPi = 3.14159265f;
constexpr float kEps = 1e-5f;

// Copies the result into p_ first, so the call under test runs once although both coordinates are
// read. The do/while wrapper makes the two checks one statement, which the unbraced loop in the
// Bezier test relies on.
#define EXPECT_POINT_NEAR(actual, ex, ey, tol) \
    do {                                       \
        Point p_ = (actual);                   \
        EXPECT_NEAR(p_.x, (ex), (tol));        \
        EXPECT_NEAR(p_.y, (ey), (tol));        \
    } while (0)

TEST(GeometryAngles, DirectionsInRadiansAndDegrees) {
    struct Case {
        Point a, b;
        float degrees;
    };
    // Only the difference b - a counts, and its quadrant must survive: (5,5) to (4,4) is (-1,-1),
    // so -135 degrees, where a plain quotient y/x would give 45.
    const Case cases[] = {
        {{0, 0}, {1, 0}, 0},    {{0, 0}, {0, 1}, 90}, {{0, 0}, {-1, 0}, 180},
        {{0, 0}, {0, -1}, -90}, {{1, 1}, {2, 2}, 45}, {{5, 5}, {4, 4}, -135},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b.x << "," << c.b.y);
        // Near 180 neighbouring floats are about 1.5e-5 apart, so 1e-4 leaves room for only a few
        // rounding steps.
        EXPECT_NEAR(Utils::angleBetweenPoints(c.a, c.b), c.degrees, 1e-4f);
        EXPECT_NEAR(Utils::angleRadianBetweenPoints(c.a, c.b), c.degrees * kPi / 180.0f, 1e-5f);
    }
}

TEST(GeometryAngles, DirectionWithCenterIsTheDirectionFromAToB) {
    // The centre cancels out: the answer is the direction from a to b.
    EXPECT_NEAR(Utils::angleRadianBetweenPointsWithCenter({1, 0}, {1, 1}, {7, -3}), kPi / 2, kEps);
    // Relative to the centre the points are (-2,-2) and (-3,-2), a difference of (-1,0). The sign
    // of the result matters here: -180 is the same direction but would fail.
    EXPECT_NEAR(Utils::angleBetweenPointsWithCenter({0, 0}, {-1, 0}, {2, 2}), 180.0f, 1e-4f);
}

TEST(GeometryAngles, BoundAngleWrapsIntoHalfOpenRange) {
    struct Case {
        float in, out;
    };
    // 3π/2 loses one full turn and becomes -π/2, while -3π/2 gains one and becomes π/2. Values
    // already in range, such as 0.5 and -0.25, must come back unchanged.
    const Case cases[] = {{3 * kPi / 2, -kPi / 2},
                          {-3 * kPi / 2, kPi / 2},
                          {0.5f, 0.5f},
                          {2 * kPi + 0.25f, 0.25f},
                          {-0.25f, -0.25f}};
    for (const auto& c : cases) EXPECT_NEAR(Utils::boundAngleRadians(c.in), c.out, 1e-5f) << c.in;
}

TEST(GeometryAngles, InnerAngleAtCenter) {
    struct Case {
        Point a, b, c;
        float angle;
    };
    // The third point is the corner, the first two end its arms. The multiplied rows make one arm
    // a multiple of the other, so the true cosine is -1 for the negative factor and 1 for the
    // positive one; rounding can carry it past either limit, where the arc cosine is NaN.
    const Case cases[] = {
        {{1, 0}, {0, 1}, {0, 0}, kPi / 2},
        {{1, 0}, {1, 0}, {0, 0}, 0},
        {{2, 2}, {2, 2}, {1, 1}, 0},
        // Straight corners: rounding must not push the cosine past -1 (which has no angle).
        {{-1, 0}, {1, 0}, {0, 0}, kPi},
        {{43.2557373f, -49.9885635f},
         Utils::multiplyCoordinates({43.2557373f, -49.9885635f}, -37.1875534f),
         {0, 0},
         kPi},
        {{-18.6726475f, 18.5219498f},
         Utils::multiplyCoordinates({-18.6726475f, 18.5219498f}, 2.45481873f),
         {0, 0},
         0},
    };
    for (const auto& c : cases) {
        float angle = Utils::innerAngleRadian(c.a, c.b, c.c);
        EXPECT_FALSE(std::isnan(angle)) << c.a.x << "," << c.a.y;
        // The arc cosine is very steep near ±1: a cosine wrong by 6e-8 already shifts the angle by
        // about 3.5e-4, so a tolerance of 1e-5 would be too tight for the straight and folded
        // corners.
        EXPECT_NEAR(angle, c.angle, 1e-3f) << c.a.x << "," << c.a.y;
    }
    // The first arm has no length because its end is the corner itself, so no angle exists. The
    // answer is NaN, not 0, and callers have to expect it.
    EXPECT_TRUE(std::isnan(Utils::innerAngleRadian({0, 0}, {1, 0}, {0, 0})));
}

TEST(GeometryRotations, RadiansAndDegreesAboutOriginAndPoint) {
    EXPECT_POINT_NEAR(Utils::rotatePointAroundCenterRadians({1, 0}, kPi / 2), 0, 1, kEps);
    EXPECT_POINT_NEAR(Utils::rotatePointAroundCenterDegrees({1, 0}, 90), 0, 1, kEps);
    // Positive angles turn counter-clockwise, so -90 takes the upward point (0,2) clockwise onto
    // the positive x axis.
    EXPECT_POINT_NEAR(Utils::rotatePointAroundCenterDegrees({0, 2}, -90), 2, 0, kEps);
    EXPECT_POINT_NEAR(Utils::rotatePointAroundPointRadians({2, 1}, {1, 1}, kPi), 0, 1, kEps);
    // The turn applies to the offset from the second point: (3,1) - (1,1) = (2,0) becomes (0,2),
    // and adding (1,1) back gives (1,3).
    EXPECT_POINT_NEAR(Utils::rotatePointAroundPointDegrees({3, 1}, {1, 1}, 90), 1, 3, 1e-5f);
}

TEST(GeometryDistances, DistancesAndProducts) {
    struct Case {
        Point a, b;
        float distance, cross, dot;
    };
    // The cross product is a.x·b.y - a.y·b.x, so its sign depends on the argument order. In the
    // last row it is 10 - 12 = -2, the dot product is -8 - 15 = -23, and the difference (6,-8) has
    // length 10.
    const Case cases[] = {
        {{0, 0}, {3, 4}, 5, 0, 0},
        {{1, 2}, {1, 2}, 0, 0, 5},
        {{1, 0}, {0, 1}, std::sqrt(2.0f), 1, 0},
        {{-2, 3}, {4, -5}, 10, 10 - 12, -8 - 15},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Utils::distanceBetweenPoints(c.a, c.b), c.distance);
        // In the third row the float root of 2, squared again, need not be exactly 2;
        // EXPECT_FLOAT_EQ accepts up to four float steps.
        EXPECT_FLOAT_EQ(Utils::squaredDistanceBetweenPoints(c.a, c.b), c.distance * c.distance);
        EXPECT_FLOAT_EQ(Utils::crossProduct(c.a, c.b), c.cross);
        EXPECT_FLOAT_EQ(Utils::dotProduct(c.a, c.b), c.dot);
    }
}

TEST(GeometryPoints, ArithmeticAndSameness) {
    EXPECT_EQ(Utils::multiplyCoordinates({1.5f, -2}, 2), Point(3, -4));
    EXPECT_EQ(Utils::pointAplusPointB({1, 2}, {3, -4}), Point(4, -2));
    EXPECT_EQ(Utils::middleBetweenPoints({0, 0}, {3, -4}), Point(1.5f, -2));
    // The weight belongs to the second point: 0 + 0.25·4 = 1 and 10 + 0.25·10 = 12.5.
    EXPECT_EQ(Utils::barycenterOfPointA({0, 10}, {4, 20}, 0.25f), Point(1, 12.5f));
    // Weights are not clamped to 0..1: 1.5 runs on past the second point, to 0 + 1.5·4 = 6 and 10
    // + 1.5·10 = 25.
    EXPECT_EQ(Utils::barycenter({0, 10}, {4, 20}, 1.5f), Point(6, 25));

    struct Case {
        Point a, b;
        float tolerance;
        bool same;
    };
    // Each axis is tested on its own and both must pass, so the last row fails on y alone (0.1
    // against 0.05). Because the bound is included, equal points match even at tolerance 0.
    const Case cases[] = {
        {{0, 0}, {0.01f, 0.01f}, 0.01f, true},  // bounds included
        {{0, 0}, {0.0101f, 0}, 0.01f, false},
        {{0, 0}, {0.009f, 0.009f}, 0.01f, true},  // a box, not a distance (0.0127 apart)
        {{5, 5}, {5, 5}, 0, true},
        {{5, 5}, {5, 4.9f}, 0.05f, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::pointAisSameAsPointB(c.a, c.b, c.tolerance), c.same);
}

TEST(GeometryIntersections, SegmentsCross) {
    struct Case {
        Point a, b, c, d;
        bool crosses;
        const char* what;
    };
    // End points belong to the segments, but parallel ones never cross, even where they overlap.
    // In the row beyond the end, the lines meet at (2,0), which is twice the length of the first
    // segment.
    const Case cases[] = {
        {{0, 0}, {2, 0}, {1, 0}, {1, 5}, true, "touching at an end"},
        {{0, 0}, {2, 0}, {1, 0.001f}, {1, 5}, false, "just above"},
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, false, "collinear overlap"},
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, "x"},
        {{0, 0}, {1, 1}, {0, 1}, {1, 2}, false, "parallel"},
        {{0, 0}, {1, 0}, {2, -1}, {2, 1}, false, "line would cross beyond the end"},
        {{0, 0}, {2, 0}, {2, 0}, {2, 3}, true, "end to end"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utils::twoSegmentsIntersect(c.a, c.b, c.c, c.d), c.crosses) << c.what;
}

TEST(GeometryIntersections, LinesIntersectOnlyWithPositiveDeterminant) {
    struct Case {
        Point a, b, c, d;
        bool found;
        Point at;
    };
    // The determinant is the cross product of the directions b - a and d - c, so swapping the ends
    // of one line flips its sign and turns a hit into a miss. The lines have no ends here: (2,2)
    // in the fourth row lies outside both given pairs.
    const Case cases[] = {
        {{0, 0}, {1, 0}, {0.5f, 0}, {0.5f, 1}, true, {0.5f, 0}},
        {{0, 0}, {1, 0}, {0.5f, 1}, {0.5f, 0}, false, {}},  // det -1
        {{0, 0}, {1, 1}, {0, 2}, {1, 2}, false, {}},        // det -1 the other way round
        {{0, 0}, {1, 1}, {1, 2}, {0, 2}, true, {2, 2}},
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false, {}},  // parallel
    };
    for (const auto& c : cases) {
        // No row has its answer at (-7,-7), so a write on the failing path would show.
        Point out{-7, -7};
        EXPECT_EQ(Utils::intersectionWithPoints(out, c.a, c.b, c.c, c.d), c.found);
        if (c.found) {
            EXPECT_POINT_NEAR(out, c.at.x, c.at.y, 1e-6f);
        } else {
            EXPECT_EQ(out, Point(-7, -7)) << "left untouched";
        }
    }
}

TEST(GeometryIntersections, Projections) {
    // The shortest form stays between the two ends: (5,5) falls at 5 lengths along and is held at
    // 1. The orthogonal form on the next line follows the line on to (5,0).
    EXPECT_EQ(Utils::shortestProjectionOfPointOntoLine({5, 5}, {0, 0}, {1, 0}), Point(1, 0));
    EXPECT_EQ(Utils::orthogonalProjectionOfPointOntoLine({5, 5}, {0, 0}, {1, 0}), Point(5, 0));
    EXPECT_EQ(Utils::shortestProjectionOfPointOntoLine({-3, 2}, {0, 0}, {1, 0}), Point(0, 0));
    EXPECT_EQ(Utils::shortestProjectionOfPointOntoLine({0.25f, 2}, {0, 0}, {1, 0}), Point(0.25f, 0));
    // A segment of zero length yields its single point.
    EXPECT_EQ(Utils::shortestProjectionOfPointOntoLine({9, 9}, {2, 3}, {2, 3}), Point(2, 3));
    EXPECT_POINT_NEAR(Utils::orthogonalProjectionOfPointOntoLine({0, 2}, {0, 0}, {1, 1}), 1, 1, kEps);
    // Two equal points give a line no direction, and unlike the shortest form this one answers
    // NaN, so callers must rule that case out themselves.
    Point degenerate = Utils::orthogonalProjectionOfPointOntoLine({1, 1}, {2, 2}, {2, 2});
    EXPECT_TRUE(std::isnan(degenerate.x));
}

TEST(GeometryRects, HelpersOnRectanglesAndSizes) {
    EXPECT_EQ(Utils::centerOfRect({2, 4, 10, 6}), Point(7, 7));
    EXPECT_EQ(Utils::centeredRect({4, 2}, {0, 0, 10, 10}), eng::Rect(3, 4, 4, 2));
    // A size larger than the frame is not clipped; it sticks out equally on both sides, (10 - 20)
    // / 2 = -5.
    EXPECT_EQ(Utils::centeredRect({20, 2}, {0, 0, 10, 10}), eng::Rect(-5, 4, 20, 2));
    // Padding comes off every side, so the width shrinks by twice the amount: 10 - 2·2 = 6. A
    // negative padding grows the rectangle instead.
    EXPECT_EQ(Utils::rectWithPadding(2, {0, 0, 10, 10}), eng::Rect(2, 2, 6, 6));
    EXPECT_EQ(Utils::rectWithPadding(-1, {1, 1, 2, 2}), eng::Rect(0, 0, 4, 4));
    EXPECT_EQ(Utils::sizePlusExtra({10, 4}, 3), eng::Size(16, 10));
}

TEST(GeometryRounding, HalvesAwayFromZero) {
    // Adding a half and rounding down would turn -0.5 into 0; the expected result is -1.
    EXPECT_EQ(Utils::roundPoint({-0.5f, 0.5f}), Point(-1, 1));
    EXPECT_EQ(Utils::roundPoint({1.49f, -2.51f}), Point(1, -3));
    EXPECT_EQ(Utils::roundRect({0.5f, -1.5f, 2.4f, 3.5f}), eng::Rect(1, -2, 2, 4));
}

TEST(GeometryRounding, NextPowerOfTwo) {
    struct Case {
        int in, out;
    };
    // Zero and negative input give 1 and exact powers stay as they are. 1 << 30 is the largest
    // power of two a 32-bit int can hold, so nothing above it has an answer.
    const Case cases[] = {
        {-5, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {1024, 1024}, {1025, 2048}, {1 << 30, 1 << 30}};
    for (const auto& c : cases) EXPECT_EQ(Utils::nextPowerOfTwo(c.in), c.out) << c.in;
}

TEST(GeometryBezier, SamplesStopShortOfTheEndAndOverwriteInPlace) {
    // The call may fill slots 1 to 4 only. Slots 0 and 5 keep their marker, which shows that
    // writing begins at the given index and that the vector does not grow.
    std::vector<Point> points(6, Point(-1, -1));
    // A straight cubic along x with evenly spaced handles: x equals 3t.
    Utils::appendCubicBezier(1, points, {0, 0}, {1, 0}, {2, 0}, {3, 0}, 4);
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points[0], Point(-1, -1));
    // Four samples sit at t = 0, 0.25, 0.5 and 0.75. The end point (3,0) is never written, so
    // whoever needs it must add it.
    const float expected[] = {0.0f, 0.75f, 1.5f, 2.25f};
    for (int i = 0; i < 4; ++i) EXPECT_POINT_NEAR(points[1 + i], expected[i], 0, 1e-5f);
    EXPECT_EQ(points[5], Point(-1, -1));

    // A curved one at t = 0.5: (p0 + 3 p1 + 3 p2 + p3) / 8.
    std::vector<Point> curve(2);
    // Two samples put index 1 at t = 0.5: x = (3·8 + 8) / 8 = 4 and y = (3·8 + 3·8) / 8 = 6.
    Utils::appendCubicBezier(0, curve, {0, 0}, {0, 8}, {8, 8}, {8, 0}, 2);
    EXPECT_POINT_NEAR(curve[1], 4, 6, 1e-5f);
}

TEST(GeometryTime, MinutesAndHours) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Fractions of a second are cut off, not rounded, so 59.9 stays at 0:59. The hour field
    // appears from 3600 on, and only then are minutes padded to two digits: 3725.5 is 1 h, 2 min,
    // 5 s.
    const Case cases[] = {{0, "0:00"},
                          {59.9, "0:59"},
                          {61, "1:01"},
                          {3599, "59:59"},
                          {3600, "1:00:00"},
                          {3725.5, "1:02:05"},
                          {36000 + 59.99, "10:00:59"}};
    for (const auto& c : cases) EXPECT_EQ(Utils::timeString(c.seconds), c.text) << c.seconds;
}

}  // namespace

namespace {

TEST(GeometryIdentifier, DashesAndSixteenCharacters) {
    // A fixed seed makes the 200 identifiers the same on every run, so the counts below cannot
    // fail by chance now and then.
    eng::SharedRandom::seed(7);
    std::set<std::string> seen;
    std::set<char> characters;
    for (int n = 0; n < 200; ++n) {
        std::string id = Utils::UUID();
        ASSERT_EQ(id.size(), 36u);
        for (size_t i = 0; i < id.size(); ++i) {
            // Dashes at these places split the 36 characters into groups of 8, 4, 4, 4 and 12.
            if (i == 8 || i == 13 || i == 18 || i == 23) {
                EXPECT_EQ(id[i], '-') << id;
            } else {
                ASSERT_NE(std::string("ABCDEF0123456789").find(id[i]), std::string::npos) << id;
                characters.insert(id[i]);
            }
        }
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
    // 200 identifiers of 32 characters make 6400 draws, about 400 for each character, so a missing
    // one points to a wrong range rather than to bad luck.
    EXPECT_EQ(characters.size(), 16u) << "every character is drawn";
    eng::SharedRandom::seed(7);
    std::string first = Utils::UUID();
    // Seeding again with the same value must replay the first identifier; a generator with state
    // of its own would carry on to a different one.
    eng::SharedRandom::seed(7);
    EXPECT_EQ(Utils::UUID(), first) << "drawn from the shared engine";
}

}  // namespace
