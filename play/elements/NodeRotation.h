#pragma once

// A shape turns counter-clockwise in radians; an engine node clockwise in degrees (180/π as a
// 32-bit float).
inline float nodeRotation(float radians) {
    return radians * -57.29578f;
}
