#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace eng {

// A node that keeps filled 2D geometry (in node space) and draws it every frame until `clear`.
//
// - Colours come in as four floats and are kept as bytes (× 255, truncated: 0.5 → 127).
// - Drawing blends straight alpha (SRC_ALPHA, ONE_MINUS_SRC_ALPHA); the node's displayed opacity
//   multiplies every vertex's alpha (black at 0.4 under opacity 255 dims what is behind by 40 %).
// - The node's own geometry draws first, then its children (as any node's content).
// - Drawing again with the same geometry, transform and opacity as the last frame submits the
//   vertices transformed then; geometry wholly outside what the renderer can show is skipped.
class VectorNode : public Node {
  public:
    static constexpr float DEFAULT_LINE_WIDTH = 2.0f;

    static VectorNode* create(float lineWidth = DEFAULT_LINE_WIDTH);
    bool init() override;

    float lineWidth() const { return lineWidth_; }
    void setLineWidth(float width) { lineWidth_ = width; }

    // Filled polygon as a triangle fan around the first point (a concave outline overlaps itself
    // where the fan leaves it); fewer than three points draw nothing. A border wider than 0 is
    // drawn along every edge, closing the outline, as round-ended segments of half its width.
    void drawPolygon(const Vec2* points, size_t count, const Color4F& fill, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* points, size_t count, const Color4F& color);
    // The rectangle between two opposite corners.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // A fan of `segments` triangles; vertex i at angle + 2πi/segments (radians, counter-clockwise
    // from +x), stretched by scaleX and scaleY about the centre.
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, float scaleX,
                         float scaleY, const Color4F& color);
    // A band of half-width `radius` from `from` to `to` with half-disc ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void clear();

    const BlendFunc& blendFunc() const { return blend_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    // Triangles kept (three vertices each).
    size_t triangleCount() const { return vertices_.size() / 3; }
    // The node-space bounds of the geometry (a zero rectangle without any).
    Rect geometryBounds() const;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

  protected:
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);
    void addFan(const Vec2& center, const Vec2* rim, size_t count, bool closed, const Color4B& color);

    std::vector<V2F_C4B_T2F> vertices_;  // node space
    // vertices_ as last drawn: through `drawnTransform_`, alpha × `drawnOpacity_`.
    std::vector<V2F_C4B_T2F> drawn_;
    std::vector<uint16_t> indices_;
    Mat4 drawnTransform_;
    uint8_t drawnOpacity_ = 0;
    bool drawnValid_ = false;
    mutable Rect bounds_;
    mutable bool boundsValid_ = false;
    float lineWidth_ = DEFAULT_LINE_WIDTH;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace eng
