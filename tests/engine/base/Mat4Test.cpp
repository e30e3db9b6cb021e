/*
 * Checks the matrix type through the 2D points it maps: composition order, inversion and
 * orthographic projection. Points are compared within a small tolerance, because a rotation by a
 * rounded pi does not land exactly on whole numbers.
 */
#include "engine/base/Mat4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

void expectNear(eng::Vec2 a, eng::Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

// In a product the right factor acts first: translation(5, 5) * scaling(2, -3) takes (1, 1) to (2,
// -3), then to (7, 2). Chained calls multiply on the right too, so translate(1, 2).scale(2, 2)
// scales first and gives (3, 4).
TEST(Mat4, TransformsComposeRightToLeft) {
    struct Case {
        const char* what;
        eng::Mat4 m;
        eng::Vec2 in, out;
    } cases[] = {
        {"identity", eng::Mat4::identity(), {3, 4}, {3, 4}},
        {"translate", eng::Mat4::translation(10, -2), {3, 4}, {13, 2}},
        {"rotate a quarter counter-clockwise", eng::Mat4::rotationZ(kPi / 2), {1, 0}, {0, 1}},
        {"scale then translate", eng::Mat4::translation(5, 5) * eng::Mat4::scaling(2, -3), {1, 1}, {7, 2}},
        {"translate then rotate", eng::Mat4::rotationZ(kPi) * eng::Mat4::translation(1, 0), {0, 0}, {-1, 0}},
        {"in-place chain", eng::Mat4().translate(1, 2).scale(2, 2), {1, 1}, {3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectNear(c.m.transformPoint(c.in), c.out);
    }
}

TEST(Mat4, InverseUndoesTheTransformAndSingularIsReported) {
    eng::Mat4 m = eng::Mat4::translation(12, -7) * eng::Mat4::rotationZ(0.7f) * eng::Mat4::scaling(2, -0.5f);
    bool ok = false;
    eng::Mat4 inv = m.inverse(&ok);
    ASSERT_TRUE(ok);
    expectNear(inv.transformPoint(m.transformPoint({3, 9})), {3, 9});
    eng::Mat4 product = m * inv;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], eng::Mat4().m[i], 1e-5f) << i;

    // Scaling x by 0 flattens the plane onto a line, so no inverse exists. ok is still true from
    // the first call, so the false expected below must be written by this one.
    eng::Mat4 flat = eng::Mat4::scaling(0, 1);
    flat.inverse(&ok);
    EXPECT_FALSE(ok);
}

TEST(Mat4, OrthoMapsTheBoxOntoClipSpace) {
    eng::Mat4 p = eng::Mat4::ortho(0, 320, 0, 240, -1, 1);
    expectNear(p.transformPoint({0, 0}), {-1, -1});
    expectNear(p.transformPoint({320, 240}), {1, 1});
    // 60 is a quarter of 240, so y becomes 2 * 0.25 - 1 = -0.5.
    expectNear(p.transformPoint({160, 60}), {0, -0.5f});
    // Column-major: the translation sits in elements 12 and 13.
    EXPECT_FLOAT_EQ(p.m[12], -1.0f);
    EXPECT_FLOAT_EQ(p.at(0, 3), -1.0f);
}

}  // namespace
