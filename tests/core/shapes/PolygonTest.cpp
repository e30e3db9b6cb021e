/*
 * Pins down the geometry rules of a polygon: orientation, convexity and signed area, hit tests for
 * points and segments, merging of short edges, builders, index handling, copying and corner
 * smoothing. Several instance methods have static counterparts that take a bare vertex list, some
 * with a position and rotation. In the instance hit tests the last flag tells whether the input is
 * already in the polygon's local frame or must be brought there first. The area and count fields
 * are stored beside the vertex list, and several operations change the list without refreshing
 * them, which the tests state as expected behaviour.
 */
#include "core/geometry/GeometryHelpers.h"
#include "core/shapes/Polygon.h"
#include "engine/base/AutoreleasePool.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Shapes::Polygon;
using Shapes::VertexList;
using P = eng::Vec2;

// Counter-clockwise with y pointing up; the inside test depends on this order.
const VertexList kUnitSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

struct PolygonTest : testing::Test {
    eng::AutoreleasePool::Scope pool;

    // Goes through addVertex, so count starts out equal to the number of points.
    Polygon* make(const VertexList& points) {
        Polygon* polygon = Polygon::create();
        for (const auto& p : points) polygon->addVertex(p);
        return polygon;
    }
};

void expectVertices(const VertexList& actual, const VertexList& expected, float tolerance = 1e-5f) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << "vertex " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << "vertex " << i;
    }
}

TEST_F(PolygonTest, OrientationConvexityAreaAndBox) {
    struct Case {
        const char* name;
        VertexList points;
        bool ccw, convex;
        float area;
        eng::Rect box;
    };
    // Area is signed, so the clockwise square gives -1. Convex here means a strict left turn at
    // the corners: the clockwise square fails, and so does the shape with a straight corner at (1,
    // 0). Lists of fewer than three points count as convex; with no point or one point they also
    // count as counter-clockwise, but two points do not.
    const Case cases[] = {
        {"unit square", kUnitSquare, true, true, 1, {0, 0, 1, 1}},
        {"reversed square", Polygon::reversedVertices(kUnitSquare), false, false, -1, {0, 0, 1, 1}},
        {"triangle", {{-1, -1}, {3, -1}, {1, 2}}, true, true, 6, {-1, -1, 4, 3}},
        {"concave L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, true, false, 3, {0, 0, 2, 2}},
        {"collinear vertex", {{0, 0}, {1, 0}, {2, 0}, {2, 2}}, true, false, 2, {0, 0, 2, 2}},
        {"flat", {{0, 0}, {1, 0}, {2, 0}}, false, false, 0, {0, 0, 2, 0}},
        {"two points", {{0, 0}, {1, 1}}, false, true, 0, {0, 0, 1, 1}},
        {"one point", {{3, 4}}, true, true, 0, {3, 4, 0, 0}},
        {"empty", {}, true, true, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Polygon* polygon = make(c.points);
        EXPECT_EQ(polygon->isCCW(), c.ccw);
        EXPECT_EQ(Polygon::polygonIsCCW(c.points), c.ccw);
        EXPECT_EQ(polygon->isConvex(), c.convex);
        polygon->calculateArea();
        EXPECT_FLOAT_EQ(polygon->area, c.area);
        EXPECT_EQ(polygon->containingBox(), c.box);
    }
}

TEST_F(PolygonTest, AreaIsComputedAroundThePositionAndCached) {
    Polygon* polygon = make(kUnitSquare);
    polygon->position = {100, -50};
    polygon->rotation = 2;
    polygon->calculateArea();
    // Moving or turning a polygon does not alter its area, but terms built from coordinates near
    // 100 cancel with float rounding, hence the wider tolerance.
    EXPECT_NEAR(polygon->area, 1.0f, 1e-3f);
    polygon->addVertex({0, 5});
    EXPECT_NEAR(polygon->area, 1.0f, 1e-3f) << "the cache is not reset by geometry changes";
    polygon->reverseVerticesOrder();
    EXPECT_FALSE(polygon->isCCW());
}

TEST_F(PolygonTest, PointInsideIsStrictAndCounterClockwiseOnly) {
    struct Case {
        P point;
        bool inside;
    };
    // Points on an edge or a vertex are outside, as (1, 0.5) and (0, 0) show; (0.999, 0.001) is
    // just within.
    const Case cases[] = {{{0.5f, 0.5f}, true},     {{1, 0.5f}, false},    {{0, 0}, false},
                          {{0.999f, 0.001f}, true}, {{1.5f, 0.5f}, false}, {{-0.01f, 0.5f}, false}};
    Polygon* square = make(kUnitSquare);
    Polygon* reversed = make(Polygon::reversedVertices(kUnitSquare));
    for (const auto& c : cases) {
        EXPECT_EQ(square->pointIsInside(c.point, true), c.inside) << c.point.x << "," << c.point.y;
        // In the reversed list the interior lies to the right of the edges, so even the centre
        // counts as outside.
        EXPECT_FALSE(reversed->pointIsInside(c.point, true));
    }
    EXPECT_FALSE(make({{0, 0}, {1, 0}})->pointIsInside({0.5f, 0}, true));
}

TEST_F(PolygonTest, WorldPointsEnterTheLocalFrame) {
    // The square placed at (10, 5) and turned a quarter turn: its local (0.5, 0.25) lies at
    // (10 - 0.25, 5 + 0.5) in the world.
    Polygon* square = make(kUnitSquare);
    square->position = {10, 5};
    square->rotation = 1.5707964f;
    struct Case {
        P world;
        bool inside;
    };
    // (10.25, 5.5) becomes local (0.5, -0.25), below the square. The last point would be inside if
    // it were wrongly taken as local.
    const Case cases[] = {{{9.75f, 5.5f}, true}, {{10.25f, 5.5f}, false}, {{0.5f, 0.25f}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(square->pointIsInside(c.world, false), c.inside) << c.world.x << "," << c.world.y;
        EXPECT_EQ(Polygon::pointIsInsidePolygon(c.world, kUnitSquare, {10, 5}, 1.5707964f), c.inside);
    }
    EXPECT_TRUE(square->pointIntersects({10, 5.5f}, 0.01f, false, false));  // local (0.5, 0) edge
    // In the local frame this runs from (0.5, 0.25) to (2, 0.25) and crosses the edge x = 1; the
    // next one ends at (0.6, 0.2) and never leaves the square.
    EXPECT_TRUE(square->segmentIntersects({9.75f, 5.5f}, {9.75f, 7}, false));
    EXPECT_FALSE(square->segmentIntersects({9.75f, 5.5f}, {9.8f, 5.6f}, false));
}

TEST_F(PolygonTest, PointOnTheOutline) {
    struct Case {
        P point;
        float tolerance;
        bool includeEnds, onOutline;
        const char* what;
    };
    // A vertex belongs to two edges, so leaving out the ends has to work on both. The point (2, 0)
    // has a zero cross product with the bottom edge, which shows that the extent along the edge is
    // checked as well.
    const Case cases[] = {
        {{1, 0.5f}, 0.01f, false, true, "middle of an edge"},
        {{1, 0}, 0.01f, true, true, "vertex, ends included"},
        {{1, 0}, 0.01f, false, false, "vertex, ends excluded on both edges"},
        {{1.005f, 0.5f}, 0.01f, false, true, "beside a short edge"},
        {{1.05f, 0.5f}, 0.01f, false, false, "too far"},
        {{0.5f, 0.5f}, 0.01f, true, false, "inside"},
        {{2, 0}, 0.01f, true, false, "on the edge's line, beyond its end"},
    };
    Polygon* square = make(kUnitSquare);
    for (const auto& c : cases)
        EXPECT_EQ(square->pointIntersects(c.point, c.tolerance, c.includeEnds, true), c.onOutline) << c.what;

    // The tolerance bounds the raw cross product, so the band narrows as edges grow.
    VertexList big = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // 0.005 off an edge of length 100 gives a cross product of 0.5, above the 0.01 limit; the same
    // offset from a unit edge gave 0.005 and passed.
    EXPECT_FALSE(Polygon::pointIntersectsWithPolygon({100.005f, 50}, big, {0, 0}, 0, 0.01f, false));
    EXPECT_FALSE(Polygon::pointIntersectsWithPolygon({0, 0}, {}, {0, 0}, 0, 1, true));
}

TEST_F(PolygonTest, SegmentCrossing) {
    struct Case {
        P a, b;
        bool crosses;
        const char* what;
    };
    // Only the outline counts: a segment wholly inside crosses nothing, so overlap with the
    // interior needs a point test as well. Touching the outline at a single point is enough.
    const Case cases[] = {
        {{-1, 0.5f}, {2, 0.5f}, true, "through"},
        {{0.2f, 0.2f}, {0.8f, 0.8f}, false, "inside only"},
        {{1, 1}, {2, 2}, true, "touching a vertex"},
        {{-1, 0}, {2, 0}, true, "along the bottom edge: parallel to it, but it touches both sides' ends"},
        {{0.5f, -1}, {0.5f, -0.1f}, false, "short of the outline"},
    };
    Polygon* square = make(kUnitSquare);
    for (const auto& c : cases) EXPECT_EQ(square->segmentIntersects(c.a, c.b, true), c.crosses) << c.what;
    // A segment along an edge with nothing else to touch: parallel never crosses.
    EXPECT_FALSE(Polygon::segmentIntersectsWithPolygon({{0, 0}, {4, 0}}, {1, 0}, {3, 0}, {0, 0}, 0));
    // One vertex forms no edge, so nothing is crossed although the segment runs straight through
    // the point.
    EXPECT_FALSE(Polygon::segmentIntersectsWithPolygon({{0, 0}}, {-1, -1}, {1, 1}, {0, 0}, 0));
}

TEST_F(PolygonTest, ShortEdgeMerging) {
    struct Case {
        const char* name;
        VertexList points;
        float length;
        bool changed;
        VertexList result;
    };
    // An edge exactly as long as the limit is merged too: (4, 0) to (4.5, 0) at 0.5 becomes (4.25,
    // 0). For the closing edge the last vertex takes the midpoint and the first is erased, so the
    // list starts one vertex later. A triangle is refused at the start, but a larger polygon may
    // shrink below three vertices. Edges created by a merge are merged in turn, which is how the
    // unit square ends up empty.
    const Case cases[] = {
        {"triangle left alone", {{0, 0}, {0.1f, 0}, {0, 0.1f}}, 5, false, {{0, 0}, {0.1f, 0}, {0, 0.1f}}},
        {"nothing short", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 1, false, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
        {"earlier vertex takes the midpoint",
         {{0, 0}, {4, 0}, {4.5f, 0}, {4.5f, 4}, {0, 4}},
         0.5f,
         true,
         {{0, 0}, {4.25f, 0}, {4.5f, 4}, {0, 4}}},
        {"closing edge erases the first vertex",
         {{0.2f, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}},
         0.3f,
         true,
         {{4, 0}, {4, 4}, {0, 4}, {0.1f, 0}}},
        {"merged down to nothing", kUnitSquare, 1, true, {}},
        {"below three vertices", {{0, 0}, {1, 0}, {1, 10}, {0, 10}}, 1, true, {{0.5f, 0}, {0.5f, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Polygon* polygon = make(c.points);
        EXPECT_EQ(polygon->removeEdgesSmallerThanLength(c.length), c.changed);
        expectVertices(polygon->vertices, c.result);
        // After a merge count can exceed the list, so loops over the vertices must take their
        // bound from vertices.size().
        EXPECT_EQ(polygon->count, static_cast<int>(c.points.size())) << "count is not updated";
        // Every accessor stays defined on what is left.
        polygon->calculateArea();
        // Results are ignored from here on: the calls only have to complete, also on the empty
        // list that one case leaves behind.
        polygon->containingBox();
        polygon->safeVertexAtIndex(-1);
        polygon->pointIsInside({0, 0}, true);
        polygon->pointIntersects({0, 0}, 0.01f, true, true);
    }
}

TEST_F(PolygonTest, Builders) {
    Polygon* polygon = Polygon::create();
    // Size comes first, then centre: x is 1 ± 1 and y is 1 ± 2. The builders below replace the
    // previous vertices and do not append to them.
    polygon->setAsBoxOfSizeAtCenter({2, 4}, {1, 1});
    expectVertices(polygon->vertices, {{0, -1}, {2, -1}, {2, 3}, {0, 3}});
    EXPECT_EQ(polygon->count, 4);
    polygon->setAsBoxOfSize({2, 2});
    expectVertices(polygon->vertices, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
    polygon->setAsBoxOfSizeAtOrigin({3, 1}, {5, 5});
    expectVertices(polygon->vertices, {{5, 5}, {8, 5}, {8, 6}, {5, 6}});
    EXPECT_TRUE(polygon->isCCW());

    // Arguments are radius, number of corners and start angle; the corners follow
    // counter-clockwise in equal steps, here a quarter turn.
    polygon->setAsPolygonOfRadius(1, 4, 0);
    expectVertices(polygon->vertices, {{1, 0}, {0, 1}, {-1, 0}, {0, -1}});
    EXPECT_EQ(polygon->count, 4);
    // Starting at a quarter turn puts the first corner on top at (10, 12). The others follow at
    // 210 and 330 degrees: x = 10 ± 2 cos 30° and y = 10 - 2 sin 30° = 9.
    polygon->setAsPolygonOfRadius(2, 3, 1.5707964f, {10, 10});
    expectVertices(polygon->vertices, {{10, 12}, {10 - std::sqrt(3.0f), 9}, {10 + std::sqrt(3.0f), 9}},
                   1e-4f);
    EXPECT_TRUE(polygon->isConvex());
    polygon->setAsPolygonOfRadius(1, 0, 0);
    EXPECT_TRUE(polygon->vertices.empty());
    EXPECT_EQ(polygon->count, 0);
}

TEST_F(PolygonTest, AccessorsAreSafeOnAnyIndex) {
    Polygon* triangle = make({{0, 0}, {1, 0}, {0, 1}});
    struct Case {
        int index;
        P safe;
    };
    // Indices wrap around the three vertices in both directions: 4 gives 1, and -4 gives 2. In C++
    // -4 % 3 is -1, so a bare remainder would not do for negative indices.
    const Case cases[] = {{0, {0, 0}}, {4, {1, 0}}, {-1, {0, 1}}, {-4, {0, 1}}, {-3, {0, 0}}, {300, {0, 0}}};
    for (const auto& c : cases) EXPECT_EQ(triangle->safeVertexAtIndex(c.index), c.safe) << c.index;
    EXPECT_EQ(triangle->vertexAtIndex(2), P(0, 1));
    EXPECT_EQ(triangle->vertexAtIndex(3), P(0, 0));
    // This accessor does not wrap: the wrapped answer would be (0, 1), and the zero vector stands
    // for an index out of range.
    EXPECT_EQ(triangle->vertexAtIndex(-1), P(0, 0));
    triangle->replaceVertexAtIndex(1, {5, 5});
    // Writes out of range are dropped, so (9, 9) never shows up in the list below.
    triangle->replaceVertexAtIndex(3, {9, 9});
    triangle->replaceVertexAtIndex(-1, {9, 9});
    expectVertices(triangle->vertices, {{0, 0}, {5, 5}, {0, 1}});

    Polygon* empty = Polygon::create();
    // With no vertices there is nothing to wrap around, and a remainder by zero has to be avoided.
    EXPECT_EQ(empty->safeVertexAtIndex(0), P(0, 0));
    EXPECT_EQ(empty->safeVertexAtIndex(-7), P(0, 0));
    EXPECT_EQ(empty->vertexAtIndex(0), P(0, 0));
    EXPECT_EQ(empty->containingBox(), eng::Rect(0, 0, 0, 0));
}

TEST_F(PolygonTest, CopiesAndCount) {
    Polygon* source = make({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    source->closed = false;
    source->position = {3, 3};
    // Gives the source a nonzero area, so the zeros expected in the target show that the cache is
    // reset and not copied.
    source->calculateArea();
    source->vertices.pop_back();  // count now stays 4 while 3 vertices remain

    Polygon* target = make({{9, 9}});
    target->copyWithoutVerticesFrom(source);
    EXPECT_TRUE(target->vertices.empty());
    // count is taken over from the source's field, stale as it is, while the target's own vertex
    // is cleared and none is copied.
    EXPECT_EQ(target->count, 4);
    EXPECT_FALSE(target->closed);
    EXPECT_EQ(target->area, 0.0f);
    EXPECT_EQ(target->position, P(3, 3));

    target->copyFrom(source);
    expectVertices(target->vertices, {{0, 0}, {2, 0}, {2, 2}});
    EXPECT_EQ(target->count, 3) << "copyVertices follows the size";
    EXPECT_EQ(target->area, 0.0f);
    target->updateCount();
    EXPECT_EQ(target->count, 3);
}

TEST_F(PolygonTest, DebugTagsCountWhileThePolygonLives) {
    // The counters are static and shared by the polygons of the whole process, so the test
    // compares against a snapshot and not against zero.
    int before[8];
    std::copy(Polygon::debugTypeCount, Polygon::debugTypeCount + 8, before);
    {
        eng::AutoreleasePool::Scope inner;
        Polygon* tagged = Polygon::create();
        EXPECT_EQ(tagged->debugType, -1);
        tagged->debug(2);
        EXPECT_EQ(Polygon::debugTypeCount[2], before[2] + 1);
        // Valid tags run from 0 to 7. Neither 8 nor -1 may index the counters, and the tag set
        // before stays in place.
        tagged->debug(8);
        tagged->debug(-1);
        EXPECT_EQ(tagged->debugType, 2);
        for (int t = 0; t < 8; ++t) EXPECT_EQ(Polygon::debugTypeCount[t], before[t] + (t == 2)) << t;
    }
    // Draining the inner pool destroyed the polygon, which gives its count back.
    EXPECT_EQ(Polygon::debugTypeCount[2], before[2]);
}

// The centre of the circle through three points.
P circumcenter(P a, P b, P c) {
    // Zero when the three points lie on one line, so this helper is only for points that really
    // bend.
    float d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    float a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
    return {(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
            (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d};
}

TEST_F(PolygonTest, SmoothedRightCornerFollowsItsArc) {
    // Corner (0, 0) of a 10 x 10 square with radius 1: from A = (0, 1) to B = (1, 0) through the point
    // at distance h = |M - C| / 2 from the chord's midpoint M = (0.5, 0.5) towards the corner.
    VertexList square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    VertexList out = Polygon::smoothedCornersVertices(square, 1, 4, false, true);
    // Four corners with 4 segments each, thus 5 points per corner. Index 0 starts the first arc, 2
    // is its middle and 4 its end.
    ASSERT_EQ(out.size(), 20u);
    EXPECT_NEAR(out[0].x, 0, 1e-5f);
    EXPECT_NEAR(out[0].y, 1, 1e-5f);
    EXPECT_NEAR(out[2].x, 0.25f, 1e-4f);
    EXPECT_NEAR(out[2].y, 0.25f, 1e-4f);
    EXPECT_NEAR(out[4].x, 1, 1e-4f);
    EXPECT_NEAR(out[4].y, 0, 1e-4f);
    // Three points of the arc fix its circle, and the loop checks the other two against it. The
    // radius argument 1 is the distance from the corner to the arc's ends; the circle itself has a
    // radius of about 0.88.
    P center = circumcenter(out[0], out[2], out[4]);
    float radius = Utils::distanceBetweenPoints(center, out[0]);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(Utils::distanceBetweenPoints(center, out[i]), radius, 1e-4f) << i;
    // The next corner starts where its own arc starts: (9, 0).
    EXPECT_NEAR(out[5].x, 9, 1e-5f);
    EXPECT_NEAR(out[5].y, 0, 1e-5f);

    Polygon* polygon = make(square);
    polygon->smoothCorners(1, 4, false);
    EXPECT_EQ(polygon->vertices.size(), 20u);
    EXPECT_EQ(polygon->count, 4) << "smoothing leaves count alone";
    EXPECT_TRUE(polygon->isCCW());
}

TEST_F(PolygonTest, SmoothingSkipsZeroLengthEdges) {
    const VertexList square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The repeated points in the cases below must change nothing, so the outlines without repeats
    // serve as the reference.
    const VertexList expected = Polygon::smoothedCornersVertices(square, 1, 4, false, true);
    const VertexList open = {{0, 0}, {10, 0}, {10, 10}};
    const VertexList expectedOpen = Polygon::smoothedCornersVertices(open, 1, 3, false, false);
    struct Case {
        const char* name;
        VertexList vertices;
        bool closed;
    };
    const Case cases[] = {
        {"RepeatedCorner", {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
        {"ThreeTimes", {{0, 0}, {10, 0}, {10, 10}, {10, 10}, {10, 10}, {0, 10}}, true},
        {"LastRepeatsTheFirst", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, true},
        {"OpenWithARepeatedEnd", {{0, 0}, {0, 0}, {10, 0}, {10, 10}}, false},
        {"OpenWithARepeatedCorner", {{0, 0}, {10, 0}, {10, 0}, {10, 10}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The segment counts must match those used for the two reference lists: 4 when closed, 3
        // when open.
        VertexList out = Polygon::smoothedCornersVertices(c.vertices, 1, c.closed ? 4 : 3, false, c.closed);
        // A zero-length edge has no direction, and dividing by its length would yield NaN or
        // infinity; stopping here names that cause before the positions are compared.
        for (const P& point : out) ASSERT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
        expectVertices(out, c.closed ? expected : expectedOpen);
    }
    // A polygon of one point repeated rounds nothing.
    for (const P& point : Polygon::smoothedCornersVertices({{3, 3}, {3, 3}, {3, 3}}, 1, 4, false, true)) {
        EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
    }
}

TEST_F(PolygonTest, SmoothedAcuteCornerIsTangent) {
    // The 45-degree corner at (10, 0): the arc is tangent to both edges.
    VertexList triangle = {{0, 0}, {10, 0}, {0, 10}};
    VertexList out = Polygon::smoothedCornersVertices(triangle, 1, 6, false, true);
    ASSERT_EQ(out.size(), 21u);
    // With 6 segments a corner takes 7 points, so the second corner fills indices 7 to 13 and has
    // its middle at 10.
    const P a = out[7], b = out[13], c = {10, 0};
    EXPECT_NEAR(a.x, 9, 1e-5f);
    EXPECT_NEAR(a.y, 0, 1e-5f);
    P center = circumcenter(out[7], out[10], out[13]);
    // A zero dot product means that the radius to the arc's end is perpendicular to the edge,
    // which is what tangent means.
    EXPECT_NEAR((a.x - center.x) * (c.x - a.x) + (a.y - center.y) * (c.y - a.y), 0, 1e-3f);
    EXPECT_NEAR((b.x - center.x) * (c.x - b.x) + (b.y - center.y) * (c.y - b.y), 0, 1e-3f);
    EXPECT_NEAR(Utils::distanceBetweenPoints(b, c), 1, 1e-4f);
    EXPECT_TRUE(Polygon::polygonIsCCW(out));
}

TEST_F(PolygonTest, SmoothingKeepsShortStraightAndOpenEnds) {
    // Short edges with the keep flag: untouched.
    expectVertices(Polygon::smoothedCornersVertices(kUnitSquare, 1, 4, true, true), kUnitSquare);
    // Short edges without it: arcs of 0.4 of the shorter edge.
    VertexList shortArcs = Polygon::smoothedCornersVertices(kUnitSquare, 1, 2, false, true);
    ASSERT_EQ(shortArcs.size(), 12u);
    // The radius of 1 does not fit on edges of length 1, so the arc starts 0.4 * 1 away from the
    // corner, at (0, 0.4).
    EXPECT_NEAR(shortArcs[0].y, 0.4f, 1e-5f);
    // A straight corner stays a single point.
    VertexList withStraight = {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}};
    VertexList out = Polygon::smoothedCornersVertices(withStraight, 1, 3, false, true);
    // Four rounded corners give 4 points each and the straight one gives 1. The first corner fills
    // indices 0 to 3, so the straight point sits at 4.
    ASSERT_EQ(out.size(), 4u * 4 + 1);
    EXPECT_EQ(out[4], P(5, 0));
    // Open outline: the ends stay, only the inner corners round.
    VertexList open = {{0, 0}, {10, 0}, {10, 10}};
    VertexList rounded = Polygon::smoothedCornersVertices(open, 1, 3, false, false);
    // Two untouched ends plus 4 points for the one inner corner.
    ASSERT_EQ(rounded.size(), 6u);
    EXPECT_EQ(rounded.front(), P(0, 0));
    EXPECT_EQ(rounded.back(), P(10, 10));
    // A clockwise corner turns the other way: its arc bulges towards the corner all the same.
    VertexList cw = Polygon::smoothedCornersVertices(Polygon::reversedVertices(open), 1, 2, false, false);
    ASSERT_EQ(cw.size(), 5u);
    // Index 2 is the middle of the arc: the chord from (10, 1) to (9, 0) has its midpoint at (9.5,
    // 0.5), and halfway from there to the corner (10, 0) is (9.75, 0.25).
    EXPECT_NEAR(cw[2].x, 9.75f, 1e-4f);
    EXPECT_NEAR(cw[2].y, 0.25f, 1e-4f);
    EXPECT_TRUE(Polygon::smoothedCornersVertices({}, 1, 3, false, false).empty());
    // Negative segments: a smoothed corner adds nothing at all.
    EXPECT_EQ(Polygon::smoothedCornersVertices(open, 1, -1, false, false).size(), 2u);
}

}  // namespace
