// The polygon's GL buffers: positions, texture coordinates (stretched, repeated from the top or
// centred) and the outline.
#include "core/shapes/Polygon.h"

#include <algorithm>
#include <cmath>

namespace Shapes {

// Each textured build of the polygon runs through this overload. The box origin maps to texture
// coordinate (0, 0) and textureSize is the length that one repeat covers: with the box at x = 10
// and a texture 50 wide, a point at x = 110 gets u = (110 - 10) / 50 = 2. Neither dimension of
// textureSize may be zero, as both are inverted.
void Polygon::calculateOpenGLVerticesWithContainingBox(eng::Rect box, eng::Size textureSize) {
    int floats = static_cast<int>(vertices.size() * 2);
    // Sizes both buffers to two floats per vertex, which the indexed writes below rely on.
    prepareOpenGLVertices(floats);
    float inverseWidth = 1.0f / textureSize.width;
    float inverseHeight = 1.0f / textureSize.height;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const eng::Vec2& p = vertices[i];
        openGLVertices[2 * i] = p.x;
        openGLVertices[2 * i + 1] = p.y;
        openGLTextureVertices[2 * i] = (p.x - box.origin.x) * inverseWidth;
        openGLTextureVertices[2 * i + 1] = (p.y - box.origin.y) * inverseHeight;
    }
}

void Polygon::calculateOpenGLVerticesWithContainingBox(eng::Rect box) {
    // With the box itself as the texture size, the coordinates run from 0 to 1 across it, so the
    // texture is stretched once.
    calculateOpenGLVerticesWithContainingBox(box, box.size);
}

void Polygon::calculateOpenGLVertices() {
    calculateOpenGLVerticesWithContainingBox(containingBox());
}

void Polygon::calculateOpenGLVerticesWithRepeatingTextureSizeFromTop(eng::Size textureSize, eng::Rect box,
                                                                     bool alignTop) {
    calculateOpenGLVerticesWithContainingBox(box, textureSize);
    if (!alignTop) return;
    // The fraction of a repeat left over is taken off v, so that a whole number of repeats falls
    // on the edge at origin.y + height. A box 250 high with a texture 100 high has 2.5 repeats, so
    // v there goes from 2.5 to 2.
    float repeats = box.size.height * (1.0f / textureSize.height);
    addOffsetYToOpenGLTextureVertices(-(repeats - std::floor(repeats)));
}

void Polygon::calculateOpenGLVerticesWithRepeatingTextureSizeFromTop(eng::Size textureSize, bool alignTop) {
    calculateOpenGLVerticesWithRepeatingTextureSizeFromTop(textureSize, containingBox(), alignTop);
}

void Polygon::calculateOpenGLVerticesWithRepeatingTextureSizeCentered(eng::Size textureSize, eng::Rect box,
                                                                      bool center) {
    calculateOpenGLVerticesWithContainingBox(box, textureSize);
    if (!center) return;
    // Puts the middle of a texture repeat on the middle of the box. For a box 250 wide and a
    // texture 100 wide the shift is -0.01 * 75 = -0.75, which moves u at the centre from 1.25 to
    // 0.5.
    addOffsetToOpenGLTextureVertices(
        {-(1.0f / textureSize.width) * ((box.size.width - textureSize.width) * 0.5f),
         -(1.0f / textureSize.height) * ((box.size.height - textureSize.height) * 0.5f)});
}

void Polygon::calculateOpenGLVerticesWithRepeatingTextureSizeCentered(eng::Size textureSize, bool center) {
    calculateOpenGLVerticesWithRepeatingTextureSizeCentered(textureSize, containingBox(), center);
}

// The offset is added to the stored coordinates, so repeated calls accumulate until a build writes
// them afresh.
void Polygon::addOffsetToOpenGLTextureVertices(eng::Vec2 offset) {
    // Only pairs that the last build wrote: a stale buffer is never written past its end.
    size_t pairs = std::min(vertices.size(), openGLTextureVertices.size() / 2);
    for (size_t i = 0; i < pairs; ++i) {
        openGLTextureVertices[2 * i] += offset.x;
        openGLTextureVertices[2 * i + 1] += offset.y;
    }
}

void Polygon::addOffsetYToOpenGLTextureVertices(float dy) {
    addOffsetToOpenGLTextureVertices({0.0f, dy});
}

void Polygon::calculateOpenGLLineVertices() {
    clearOpenGLLineVertices();
    openGLLineVertices.resize(vertices.size() * 2);
    for (size_t i = 0; i < vertices.size(); ++i) {
        openGLLineVertices[2 * i] = vertices[i].x;
        openGLLineVertices[2 * i + 1] = vertices[i].y;
    }
}

}  // namespace Shapes
