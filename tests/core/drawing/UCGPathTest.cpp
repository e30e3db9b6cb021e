/*
 * Checks the point list of a path object and the small rectangle helpers. Moving, adding lines and
 * closing append points, while translating and rotating rewrite the existing ones. The squircle
 * outline is compared with worked corner points and with the circles its corners lie on.
 */
#include "core/drawing/UCGPath.h"
#include "engine/base/AutoreleasePool.h"

#include <gtest/gtest.h>

namespace {

using eng::Vec2;

// The pool scope opens before a test body runs and closes after the body's local paths have been
// let go.
struct PathObjects : testing::Test {
    eng::AutoreleasePool::Scope pool;
};

TEST_F(PathObjects, BuildCloseMoveAndTurn) {
    auto path = Utils::UCGPathCreateMutable();
    ASSERT_TRUE(path);
    EXPECT_GE(path->capacity(), 32u);
    EXPECT_GE(Utils::UCGPathCreateMutable(100)->capacity(), 100u);
    Utils::UCGPathCloseSubpath(path.get());
    EXPECT_EQ(path->count(), 0u) << "closing an empty path adds nothing";

    Utils::UCGPathMoveToPoint(path.get(), nullptr, 1, 2);
    Utils::UCGPathAddLineToPoint(path.get(), nullptr, 3, 2);
    Utils::UCGPathAddLineToPoint(path.get(), nullptr, 3, 5);
    Utils::UCGPathCloseSubpath(path.get());
    // Leaves the point list as it is: three points and the closing copy still make 4.
    Utils::UCGPathAddEllipseInRect(path.get(), nullptr, {0, 0, 10, 10});
    ASSERT_EQ(path->count(), 4u);
    EXPECT_EQ(path->pointAt(3), Vec2(1, 2));

    Utils::UCGPathTranslatePath(path.get(), -1, 10);
    const Vec2 moved[] = {{0, 12}, {2, 12}, {2, 15}, {0, 12}};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(path->pointAt(i), moved[i]) << i;

    // A quarter turn maps an offset (x, y) from the centre to (-y, x). The corner (2, 15) is (2,
    // 3) away from (0, 12), turns to (-3, 2) and lands on (-3, 14).
    Utils::UCGPathRotatePathAboutPoint(path.get(), {0, 12}, 1.5707964f);
    const Vec2 turned[] = {{0, 12}, {0, 14}, {-3, 14}, {0, 12}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(path->pointAt(i).x, turned[i].x, 1e-5f) << i;
        EXPECT_NEAR(path->pointAt(i).y, turned[i].y, 1e-5f) << i;
    }
    // The smart pointer still holds the path, so its points can be read after this call.
    Utils::UCGPathRelease(path.get());
    EXPECT_EQ(path->count(), 4u);
}

TEST_F(PathObjects, SquircleOutline) {
    auto path = Utils::UCGPathCreateMutable();
    Utils::UCGPathMoveToPoint(path.get(), nullptr, -1, -1);  // kept: the outline is appended
    Utils::UCGPathCreateSquirclePath(path.get(), {0, 0, 100, 50}, 10);
    // One point was there before the outline's 21. It also shifts the outline by one, so a 1-based
    // number below is the index into the path.
    ASSERT_EQ(path->count(), 22u);
    EXPECT_EQ(path->pointAt(0), Vec2(-1, -1));
    struct Case {
        size_t number;  // 1-based, as in the outline's table
        Vec2 point;
    };
    // Corner points come every 22.5 degrees. Number 4 is the middle of the first corner: 10 - 10
    // cos 45 = 2.9289 and 40 + 10 sin 45 = 47.0711. Number 21 repeats number 1 and closes the
    // outline.
    const Case cases[] = {
        {1, {0, 10}},
        {2, {0, 40}},
        {6, {10, 50}},
        {7, {90, 50}},
        {11, {100, 40}},
        {12, {100, 10}},
        {16, {90, 0}},
        {17, {10, 0}},
        {21, {0, 10}},
        {4, {2.9289323f, 47.0710677f}},
        {9, {97.0710677f, 47.0710677f}},
        {14, {97.0710677f, 2.9289323f}},
        {19, {2.9289323f, 2.9289323f}},
        {3, {0.761205f, 43.8268346f}},
        {20, {0.761205f, 6.1731654f}},
    };
    for (const auto& c : cases) {
        Vec2 p = path->pointAt(c.number);
        EXPECT_NEAR(p.x, c.point.x, 1e-4f) << c.number;
        EXPECT_NEAR(p.y, c.point.y, 1e-4f) << c.number;
    }
    // Every corner point lies on its quarter circle of radius 10.
    const Vec2 centers[4] = {{10, 40}, {90, 40}, {90, 10}, {10, 10}};
    // A corner owns numbers 2 + 5 x corner to 6 + 5 x corner, so the centres must be listed in the
    // outline's order.
    for (size_t corner = 0; corner < 4; ++corner) {
        for (size_t k = 0; k < 5; ++k) {
            Vec2 p = path->pointAt(2 + corner * 5 + k);
            EXPECT_NEAR(p.distance(centers[corner]), 10.0f, 1e-4f) << corner << "/" << k;
        }
    }
}

TEST(DrawingValues, RectanglesIncludeTheirEdges) {
    const eng::Rect r = Utils::UCGRectMake(0, 0, 10, 5);
    EXPECT_EQ(r, eng::Rect(0, 0, 10, 5));
    EXPECT_EQ(Utils::UCGPointMake(1, 2), Vec2(1, 2));
    EXPECT_EQ(Utils::UCGSizeMake(3, 4), eng::Size(3, 4));
    struct PointCase {
        Vec2 point;
        bool inside;
    };
    const PointCase points[] = {
        {{10, 2}, true}, {{0, 0}, true}, {{10, 5}, true}, {{10.01f, 2}, false}, {{5, -0.01f}, false}};
    for (const auto& c : points) EXPECT_EQ(Utils::UCGRectContainsPoint(r, c.point), c.inside) << c.point.x;
    struct RectCase {
        eng::Rect other;
        bool intersects;
    };
    // The fifth case overlaps in x but starts at y = 6, above the edge at 5: a gap on one axis is
    // enough to miss.
    const RectCase rects[] = {{{10, 0, 5, 5}, true},  // shares an edge
                              {{10, 5, 1, 1}, true},  // shares a corner
                              {{10.5f, 0, 5, 5}, false}, {{2, 2, 1, 1}, true},
                              {{-5, 6, 20, 1}, false},   {{-5, -5, 20, 20}, true}};
    for (const auto& c : rects) {
        EXPECT_EQ(Utils::UCGRectIntersectsRect(r, c.other), c.intersects) << c.other.origin.x;
        EXPECT_EQ(Utils::UCGRectIntersectsRect(c.other, r), c.intersects) << c.other.origin.x;
    }
}

}  // namespace
