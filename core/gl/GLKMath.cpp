/*
 * Vector and 4×4 matrix arithmetic, with a matrix stack built on it. Translating, scaling or
 * rotating the stack builds a matrix and multiplies it onto the top from the right, so the
 * transform added last acts first on a point. Push duplicates the top and pop goes back to the
 * entry below.
 */
#include "core/gl/GLKMath.h"

#include <cmath>

namespace Utils {

const GLKMatrix4 GLKMatrixIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

float GLKVector3LengthSquared(GLKVector3 v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

float GLKVector3Length(GLKVector3 v) {
    return std::sqrt(GLKVector3LengthSquared(v));
}

GLKVector3 GLKVector3Scale(GLKVector3 v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}

GLKVector3 GLKVector3Normalize(GLKVector3 v) {
    const float length = GLKVector3Length(v);
    // Without this, 1/0 is infinite and 0 times infinity is NaN. Squares of tiny components can
    // underflow to 0 as well, and such a vector also gives zero.
    if (length == 0.0f) return {0, 0, 0};
    return GLKVector3Scale(v, 1.0f / length);
}

// Maps the box to -1..1 on each axis. With left 0 and right 480, m[0] is 2/480 and m[12] is -1, so
// x = 0 lands on -1 and x = 480 on 1. Opposite bounds must differ, or the divisor is zero.
GLKMatrix4 GLKMatrix4MakeOrtho(float left, float right, float bottom, float top, float nearZ, float farZ) {
    GLKMatrix4 r{};
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    r.m[10] = -2.0f / (farZ - nearZ);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    r.m[15] = 1.0f;
    return r;
}

GLKMatrix4 GLKMatrix4Multiply(const GLKMatrix4& a, const GLKMatrix4& b) {
    GLKMatrix4 r{};
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // Row of a times column of b. If a scales x by 2 and b moves x by 5, m[12] becomes 2 ·
            // 5 = 10: the move is scaled too.
            for (int k = 0; k < 4; ++k) sum += a.m[4 * k + row] * b.m[4 * c + k];
            r.m[4 * c + row] = sum;
        }
    }
    return r;
}

GLKMatrix4 GLKMatrix4MakeTranslation(float x, float y, float z) {
    GLKMatrix4 r = GLKMatrixIdentity;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

GLKMatrix4 GLKMatrix4MakeScale(float x, float y, float z) {
    GLKMatrix4 r = GLKMatrixIdentity;
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

// For a quarter turn about z, c is 0 and s is 1, so m[1] = 1 and m[4] = -1: the x axis turns onto
// y. The axis must not be zero.
GLKMatrix4 GLKMatrix4MakeRotation(float radians, float x, float y, float z) {
    const GLKVector3 axis = GLKVector3Normalize({x, y, z});
    x = axis.x;
    y = axis.y;
    z = axis.z;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float t = 1.0f - c;
    GLKMatrix4 r{};
    r.m[0] = c + t * x * x;
    r.m[1] = t * x * y + s * z;
    r.m[2] = t * x * z - s * y;
    r.m[4] = t * x * y - s * z;
    r.m[5] = c + t * y * y;
    r.m[6] = t * y * z + s * x;
    r.m[8] = t * x * z + s * y;
    r.m[9] = t * y * z - s * x;
    r.m[10] = c + t * z * z;
    r.m[15] = 1.0f;
    return r;
}

GLKMatrixStack GLKMatrixStackCreate(const void*) {
    GLKMatrixStack stack;
    stack.matrices.push_back(GLKMatrixIdentity);
    return stack;
}

namespace {
// The reference holds only until the vector next grows, so it is used at once and not kept.
GLKMatrix4& top(GLKMatrixStack& stack) {
    if (stack.matrices.empty()) stack.matrices.push_back(GLKMatrixIdentity);
    return stack.matrices.back();
}
}  // namespace

void GLKMatrixStackLoadMatrix4(GLKMatrixStack& stack, const GLKMatrix4& m) {
    top(stack) = m;
}

void GLKMatrixStackMultiplyMatrix4(GLKMatrixStack& stack, const GLKMatrix4& m) {
    GLKMatrix4& t = top(stack);
    // The product is built in a matrix of its own, so t can be both operand and destination.
    t = GLKMatrix4Multiply(t, m);
}

void GLKMatrixStackTranslate(GLKMatrixStack& stack, float x, float y, float z) {
    GLKMatrixStackMultiplyMatrix4(stack, GLKMatrix4MakeTranslation(x, y, z));
}

void GLKMatrixStackScale(GLKMatrixStack& stack, float x, float y, float z) {
    GLKMatrixStackMultiplyMatrix4(stack, GLKMatrix4MakeScale(x, y, z));
}

void GLKMatrixStackRotate(GLKMatrixStack& stack, float radians, float x, float y, float z) {
    GLKMatrixStackMultiplyMatrix4(stack, GLKMatrix4MakeRotation(radians, x, y, z));
}

void GLKMatrixStackPush(GLKMatrixStack& stack) {
    const GLKMatrix4 copy = top(stack);
    stack.matrices.push_back(copy);
}

void GLKMatrixStackPop(GLKMatrixStack& stack) {
    if (stack.matrices.size() > 1) stack.matrices.pop_back();
}

GLKMatrix4 GLKMatrixStackGetMatrix4(const GLKMatrixStack& stack) {
    // The stack is const here, so an empty one answers identity without gaining an entry.
    return stack.matrices.empty() ? GLKMatrixIdentity : stack.matrices.back();
}

}  // namespace Utils
