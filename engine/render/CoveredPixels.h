#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/Mat4.h"
#include "engine/render/Renderer.h"

namespace eng {

// The window pixels the triangles cover, summed over the triangles (a pixel under two triangles
// counts twice): the fragments a draw submits before any test, the measure of overdraw. Vertices
// go through `projection` into a viewport of `width` × `height` pixels; the parts outside it count
// nothing.
double coveredPixels(const Mat4& projection, int width, int height, const V2F_C4B_T2F* vertices,
                     const uint16_t* indices, size_t indexCount);

}  // namespace eng
