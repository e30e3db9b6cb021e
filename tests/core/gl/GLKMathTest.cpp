/*
 * Fixes the conventions of the vector, matrix and matrix-stack helpers by checking where points
 * land. Matrices hold sixteen floats column by column and act on column vectors, so in a product
 * the right-hand factor acts first, and the stack appends each step on the right in the same way.
 * The last test checks that the effect combines its projection and modelview matrices under the
 * same rule. None of these tests uses the engine fixture.
 */
#include "core/gl/GLKBaseEffect.h"
#include "core/gl/GLKMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Utils;

const float kPi = 3.14159265358979f;

// Column vector (x, y, z, 1) through m.
GLKVector3 transform(const GLKMatrix4& m, GLKVector3 v) {
    // Elements 12 to 14 hold the translation. The bottom row is ignored, so the result holds only
    // for matrices whose bottom row is 0, 0, 0, 1; a perspective matrix would also need a division
    // by w.
    return {m.m[0] * v.x + m.m[4] * v.y + m.m[8] * v.z + m.m[12],
            m.m[1] * v.x + m.m[5] * v.y + m.m[9] * v.z + m.m[13],
            m.m[2] * v.x + m.m[6] * v.y + m.m[10] * v.z + m.m[14]};
}

void expectMatrixNear(const GLKMatrix4& actual, const GLKMatrix4& expected, float tolerance = 1e-6f) {
    // The checks do not stop at the first mismatch, so the list of failing indexes shows whether a
    // row, a column or a single element is off.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "index " << i;
}

void expectVectorNear(GLKVector3 actual, GLKVector3 expected, float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A matrix without symmetry, so that a swapped index or a transposed product shows.
GLKMatrix4 sample() {
    GLKMatrix4 m;
    // Each value is a multiple of 0.5 and therefore exact: index 3 gives 9 % 7 - 2.5 + 3 = 2.5.
    for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(i * i % 7) - 2.5f + static_cast<float>(i);
    return m;
}

TEST(GLKVector3Test, LengthsScaleAndNormalise) {
    // The zero vector has no direction and must come back as zero, not as NaN from a division by
    // its length.
    const struct {
        GLKVector3 v;
        float lengthSquared;
        GLKVector3 unit;
    } cases[] = {
        {{3, 0, 4}, 25, {0.6f, 0, 0.8f}},
        {{0, -2, 0}, 4, {0, -1, 0}},
        {{1, 2, 2}, 9, {1 / 3.0f, 2 / 3.0f, 2 / 3.0f}},
        {{0, 0, 0}, 0, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v.x << ", " << c.v.y << ", " << c.v.z);
        EXPECT_FLOAT_EQ(GLKVector3LengthSquared(c.v), c.lengthSquared);
        EXPECT_FLOAT_EQ(GLKVector3Length(c.v), std::sqrt(c.lengthSquared));
        expectVectorNear(GLKVector3Normalize(c.v), c.unit);
    }
    expectVectorNear(GLKVector3Scale({1, -2, 3}, 2), {2, -4, 6});
}

TEST(GLKMatrix4Test, Orthographic) {
    const GLKMatrix4 m = GLKMatrix4MakeOrtho(0, 320, 0, 480, -1, 1);
    // Starts from all zeros, so elements not set below are checked to be zero. The scales are
    // 2/320 = 0.00625, 2/480 and -2/(1 - (-1)) = -1; the shifts are -320/320, -480/480 and, with
    // near and far symmetric, 0.
    GLKMatrix4 expected{};
    expected.m[0] = 0.00625f;
    expected.m[5] = 2.0f / 480;
    expected.m[10] = -1;
    expected.m[12] = -1;
    expected.m[13] = -1;
    expected.m[14] = 0;
    expected.m[15] = 1;
    expectMatrixNear(m, expected);

    // Corners of the box land on the corners of clip space.
    const struct {
        GLKVector3 in, out;
    } cases[] = {
        {{0, 0, 0}, {-1, -1, 0}},
        {{320, 480, 0}, {1, 1, 0}},
        {{160, 240, 0}, {0, 0, 0}},
        {{0, 0, 1}, {-1, -1, -1}},  // far plane at -1 in z: z = -far maps to +1
    };
    for (const auto& c : cases) expectVectorNear(transform(m, c.in), c.out, 1e-5f);
    // A box away from the origin brings every shift into play. In x, -10 becomes -10·2/40 - 20/40
    // = -1. In z, near 2 and far 10 give a scale of -0.25 and a shift of -1.5, so z = -2 lands on
    // -1 and z = -10 on 1.
    const GLKMatrix4 offset = GLKMatrix4MakeOrtho(-10, 30, 5, 25, 2, 10);
    expectVectorNear(transform(offset, {-10, 5, -2}), {-1, -1, -1}, 1e-5f);
    expectVectorNear(transform(offset, {30, 25, -10}), {1, 1, 1}, 1e-5f);
}

TEST(GLKMatrix4Test, ProductOrder) {
    const GLKMatrix4 m = sample();
    expectMatrixNear(GLKMatrix4Multiply(m, GLKMatrixIdentity), m);
    expectMatrixNear(GLKMatrix4Multiply(GLKMatrixIdentity, m), m);

    // translate × scale scales first, then moves.
    const GLKMatrix4 ts =
        GLKMatrix4Multiply(GLKMatrix4MakeTranslation(10, 20, 30), GLKMatrix4MakeScale(2, 3, 4));
    // (1,1,1) is scaled to (2,3,4) and then moved to (12,23,34).
    expectVectorNear(transform(ts, {1, 1, 1}), {12, 23, 34});
    const GLKMatrix4 st =
        GLKMatrix4Multiply(GLKMatrix4MakeScale(2, 3, 4), GLKMatrix4MakeTranslation(10, 20, 30));
    // With the factors swapped the point moves first, to (11,21,31), and the scale then multiplies
    // the shift as well.
    expectVectorNear(transform(st, {1, 1, 1}), {22, 63, 124});

    // Against a product worked out by hand: element (r, c) = sum over k of a(r, k) × b(k, c).
    GLKMatrix4 a{}, b{};
    for (int i = 0; i < 16; ++i) {
        a.m[i] = static_cast<float>(i + 1);
        b.m[i] = static_cast<float>(16 - i);
    }
    const GLKMatrix4 p = GLKMatrix4Multiply(a, b);
    // (row 0, column 0) = a[0]b[0] + a[4]b[1] + a[8]b[2] + a[12]b[3] = 1·16 + 5·15 + 9·14 + 13·13.
    EXPECT_FLOAT_EQ(p.m[0], 16 + 75 + 126 + 169);
    // (row 1, column 3) at index 13 = a[1]b[12] + a[5]b[13] + a[9]b[14] + a[13]b[15].
    EXPECT_FLOAT_EQ(p.m[13], 2 * 4 + 6 * 3 + 10 * 2 + 14 * 1);
}

TEST(GLKMatrix4Test, Rotation) {
    // Turns follow the right-hand rule: x goes to y about z, y to z about x, and z to x about y.
    const struct {
        float radians;
        GLKVector3 axis, in, out;
    } cases[] = {
        {kPi / 2, {0, 0, 2}, {1, 0, 0}, {0, 1, 0}},  // the axis is normalised first
        {kPi / 2, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {kPi / 2, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {kPi / 2, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {kPi, {0, 0, 1}, {1, 2, 3}, {-1, -2, 3}},
        {-kPi / 2, {0, 0, 5}, {1, 0, 0}, {0, -1, 0}},
        // A third of a turn about the diagonal cycles the axes.
        {2 * kPi / 3, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.radians << " about " << c.axis.x << ", " << c.axis.y << ", " << c.axis.z);
        const GLKMatrix4 r = GLKMatrix4MakeRotation(c.radians, c.axis.x, c.axis.y, c.axis.z);
        expectVectorNear(transform(r, c.in), c.out, 1e-5f);
        // A rotation leaves the origin and w alone, so these entries are compared exactly.
        EXPECT_EQ(r.m[3], 0.0f);
        EXPECT_EQ(r.m[12], 0.0f);
        EXPECT_EQ(r.m[15], 1.0f);
    }
}

TEST(GLKMatrixStackTest, PushPopAndTransforms) {
    // Without a starting matrix the stack begins with one identity, so there is a top to read or
    // change from the start.
    GLKMatrixStack stack = GLKMatrixStackCreate(nullptr);
    ASSERT_EQ(stack.matrices.size(), 1u);
    expectMatrixNear(GLKMatrixStackGetMatrix4(stack), GLKMatrixIdentity);

    GLKMatrixStackTranslate(stack, 3, 4, 5);
    const GLKMatrix4 moved = GLKMatrixStackGetMatrix4(stack);
    EXPECT_EQ(moved.m[12], 3.0f);
    EXPECT_EQ(moved.m[13], 4.0f);
    EXPECT_EQ(moved.m[14], 5.0f);

    // Push copies the top. The scale and rotation below act on that copy, which still carries the
    // translation.
    GLKMatrixStackPush(stack);
    GLKMatrixStackScale(stack, 2, 2, 2);
    GLKMatrixStackRotate(stack, kPi / 2, 0, 0, 1);
    // Applied to a point: rotate, then scale, then translate.
    expectVectorNear(transform(GLKMatrixStackGetMatrix4(stack), {1, 0, 0}), {3, 6, 5}, 1e-5f);
    // Dropping the copy must bring back the earlier matrix untouched by the scale and rotation.
    GLKMatrixStackPop(stack);
    expectMatrixNear(GLKMatrixStackGetMatrix4(stack), moved);

    GLKMatrixStackLoadMatrix4(stack, sample());
    expectMatrixNear(GLKMatrixStackGetMatrix4(stack), sample());
    // Load replaces the top instead of multiplying it; starting again from the identity makes the
    // product below equal to the sample itself.
    GLKMatrixStackLoadMatrix4(stack, GLKMatrixIdentity);
    GLKMatrixStackMultiplyMatrix4(stack, sample());
    expectMatrixNear(GLKMatrixStackGetMatrix4(stack), sample());

    // The last matrix is never popped.
    GLKMatrixStackPop(stack);
    GLKMatrixStackPop(stack);
    ASSERT_EQ(stack.matrices.size(), 1u);
    expectMatrixNear(GLKMatrixStackGetMatrix4(stack), sample());
}

TEST(GLKEffectTransformTest, ProductFollowsItsMatrices) {
    GLKBaseEffect effect;
    expectMatrixNear(effect.modelviewProjectionMatrix(), GLKMatrixIdentity);
    // A new effect has texturing off and full red and alpha. Program 0 is GL's name for no
    // program, so no shader has been built yet.
    EXPECT_FALSE(effect.texture.enabled);
    EXPECT_EQ(effect.color[0], 1.0f);
    EXPECT_EQ(effect.color[3], 1.0f);
    EXPECT_EQ(effect.flatShader.program, 0u);

    effect.projectionMatrix = GLKMatrix4MakeOrtho(0, 100, 0, 50, -1, 1);
    expectMatrixNear(effect.modelviewProjectionMatrix(), effect.projectionMatrix);
    // The origin moves to (50,25,0), the middle of the 100 × 50 box, which the projection maps to
    // (0,0,0).
    effect.modelviewMatrix = GLKMatrix4MakeTranslation(50, 25, 0);
    // Changed after the first product: the product follows.
    expectVectorNear(transform(effect.modelviewProjectionMatrix(), {0, 0, 0}), {0, 0, 0}, 1e-6f);
    effect.projectionMatrix = GLKMatrix4MakeScale(2, 2, 2);
    expectMatrixNear(effect.modelviewProjectionMatrix(),
                     GLKMatrix4Multiply(GLKMatrix4MakeScale(2, 2, 2), GLKMatrix4MakeTranslation(50, 25, 0)));
}

}  // namespace
