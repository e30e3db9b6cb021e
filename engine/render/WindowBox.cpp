/*
 * Projects the four corners of a rectangle into the current viewport and keeps the extremes, so a
 * rotated rectangle gives its enclosing box. It needs a current GL context.
 */
#include "engine/render/WindowBox.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

namespace eng {

WindowBox windowBox(const Mat4& toClip, float x0, float y0, float x1, float y1) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Starts inverted, so the first corner replaces all four limits.
    WindowBox box{INFINITY, INFINITY, -INFINITY, -INFINITY, {viewport[0], viewport[1], viewport[2], viewport[3]}};
    for (const Vec2& corner : {Vec2(x0, y0), Vec2(x1, y0), Vec2(x0, y1), Vec2(x1, y1)}) {
        float v[4] = {corner.x, corner.y, 0.0f, 1.0f};
        toClip.transformVec4(v);
        const float ndcX = v[3] != 0.0f ? v[0] / v[3] : v[0];
        const float ndcY = v[3] != 0.0f ? v[1] / v[3] : v[1];
        // With a viewport at x 0, 800 wide, -1 gives 0, 0 gives 400 and 1 gives 800.
        const float px = viewport[0] + (ndcX + 1.0f) * 0.5f * viewport[2];
        const float py = viewport[1] + (ndcY + 1.0f) * 0.5f * viewport[3];
        box.minX = std::min(box.minX, px);
        box.maxX = std::max(box.maxX, px);
        box.minY = std::min(box.minY, py);
        box.maxY = std::max(box.maxY, py);
    }
    return box;
}

}  // namespace eng
