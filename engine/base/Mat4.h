#pragma once

#include "engine/base/Types.h"

namespace eng {

// 4x4 transform, column-major (element (row r, column c) at m[c * 4 + r]), as GL expects it.
// Points are column vectors: `a * b` applies b first, then a.
struct Mat4 {
    float m[16];

    // Identity.
    Mat4();

    static Mat4 identity() { return Mat4(); }
    // Orthographic projection onto the GL clip cube.
    static Mat4 ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
    static Mat4 translation(float x, float y, float z = 0.0f);
    // Counter-clockwise about the z axis, in radians (the mathematical sense; nodes turn clockwise
    // and negate their angle themselves).
    static Mat4 rotationZ(float radians);
    static Mat4 scaling(float x, float y, float z = 1.0f);

    Mat4 operator*(const Mat4& o) const;
    Mat4& operator*=(const Mat4& o) { return *this = *this * o; }
    bool operator==(const Mat4& o) const;
    bool operator!=(const Mat4& o) const { return !(*this == o); }

    // In-place right-multiplications: `t.translate(...)` = t * translation(...).
    Mat4& translate(float x, float y, float z = 0.0f);
    Mat4& rotateZ(float radians);
    Mat4& scale(float x, float y, float z = 1.0f);

    // General inverse; a singular matrix answers identity and `ok` false.
    Mat4 inverse(bool* ok = nullptr) const;

    // The point (x, y, 0, 1) transformed, divided by w.
    Vec2 transformPoint(const Vec2& p) const;
    // The axis-aligned bounds of the rectangle's four corners transformed.
    Rect transformBounds(const Rect& r) const;
    // The full 4-vector transform of (x, y, z, w) in place.
    void transformVec4(float v[4]) const;

    float at(int row, int column) const { return m[column * 4 + row]; }
};

}  // namespace eng
