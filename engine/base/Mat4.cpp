/*
 * Builds, combines and inverts 4x4 transforms and applies them to points and rectangles. The
 * factories start from the identity and overwrite only the entries they need. translate(),
 * rotateZ() and scale() multiply such a matrix in on the right, so the step added last acts first
 * on a point. transformBounds() relies on transformPoint(), which relies on transformVec4().
 */
#include "engine/base/Mat4.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

Mat4::Mat4() {
    std::memset(m, 0, sizeof m);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// Maps each range linearly onto -1..1. With left 0 and right 800, m[0] is 0.0025 and m[12] is -1,
// so x = 0 gives -1 and x = 800 gives 1. The z scale is negative because the view looks down -z: z
// = -nearZ gives -1 and z = -farZ gives 1. The two bounds of an axis must differ, or the division
// is by zero.
Mat4 Mat4::ortho(float left, float right, float bottom, float top, float nearZ, float farZ) {
    Mat4 r;
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    r.m[10] = -2.0f / (farZ - nearZ);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    return r;
}

Mat4 Mat4::translation(float x, float y, float z) {
    Mat4 r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

// A quarter turn has c = 0 and s = 1, which takes (1, 0) to (0, 1).
Mat4 Mat4::rotationZ(float radians) {
    Mat4 r;
    float c = std::cos(radians), s = std::sin(radians);
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}

Mat4 Mat4::scaling(float x, float y, float z) {
    Mat4 r;
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

// Order matters: translation(10, 0) * scaling(2, 2) takes x = 3 to 16, while the swapped product
// gives 26. The result is built in a separate matrix, so either operand may be the one assigned
// to, as in operator*=.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // Row `row` of this matrix times column `c` of o.
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = sum;
        }
    }
    return r;
}

// Compares bits, not values, with no tolerance: 0.0 and -0.0 differ, so rotationZ(0), whose m[4]
// is -0.0, does not equal identity().
bool Mat4::operator==(const Mat4& o) const {
    return std::memcmp(m, o.m, sizeof m) == 0;
}

Mat4& Mat4::translate(float x, float y, float z) {
    return *this *= translation(x, y, z);
}
Mat4& Mat4::rotateZ(float radians) {
    return *this *= rotationZ(radians);
}
Mat4& Mat4::scale(float x, float y, float z) {
    return *this *= scaling(x, y, z);
}

Mat4 Mat4::inverse(bool* ok) const {
    // Cofactor expansion (the classic 4x4 adjugate), in double for accuracy.
    const float* a = m;
    // Holds the adjugate in the same column-major layout, not yet divided by the determinant.
    double inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The adjugate times the matrix is det on the diagonal, so its first row times the first
    // column gives det without computing new cofactors.
    double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // The limit is absolute, so very small scales count as singular too: scaling(1e-5, 1e-5, 1e-5)
    // has a determinant near 1e-15 and is rejected, while scaling(0.001, 0.001) has 1e-6 and
    // passes.
    if (std::fabs(det) < 1e-12) {
        if (ok) *ok = false;
        return r;
    }
    // Narrowed to float only after the division, to keep the precision of the double terms.
    for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(inv[i] / det);
    if (ok) *ok = true;
    return r;
}

Vec2 Mat4::transformPoint(const Vec2& p) const {
    float v[4] = {p.x, p.y, 0.0f, 1.0f};
    transformVec4(v);
    // Affine transforms leave w at 1 and skip the division. With w = 0 there is nothing to divide
    // by, so x and y are returned as they are.
    if (v[3] != 0.0f && v[3] != 1.0f) return {v[0] / v[3], v[1] / v[3]};
    return {v[0], v[1]};
}

Rect Mat4::transformBounds(const Rect& r) const {
    // All four corners are needed because a rotation can make any of them the extreme one. A
    // quarter turn of Rect(0, 0, 2, 1) gives (0, 0), (0, 2), (-1, 0) and (-1, 2), so the bounds
    // are Rect(-1, 0, 1, 2).
    const Vec2 corners[4] = {transformPoint(r.origin), transformPoint(Vec2(r.maxX(), r.minY())),
                             transformPoint(Vec2(r.minX(), r.maxY())), transformPoint(Vec2(r.maxX(), r.maxY()))};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void Mat4::transformVec4(float v[4]) const {
    // Each output row reads all four inputs, so writing into v directly would spoil the later
    // rows.
    float r[4];
    for (int row = 0; row < 4; ++row) {
        r[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
    }
    for (int i = 0; i < 4; ++i) v[i] = r[i];
}

}  // namespace eng
