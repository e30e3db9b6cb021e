#pragma once

#include "engine/base/Mat4.h"

namespace eng {

// Where a rectangle lands in window pixels (origin bottom left, not rounded), through a
// transform to clip space and the current viewport, with that viewport beside it.
struct WindowBox {
    float minX, minY, maxX, maxY;
    int viewport[4];
};

WindowBox windowBox(const Mat4& toClip, float x0, float y0, float x1, float y1);

}  // namespace eng
