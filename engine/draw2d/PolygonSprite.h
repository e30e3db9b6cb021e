#pragma once

#include <cstdint>
#include <vector>

#include "engine/draw2d/Sprite.h"
#include "engine/render/Renderer.h"

namespace eng {

// What a polygon sprite draws: vertices in the sprite's content space (points from its bottom-left
// corner), each with a colour and texture coordinates (0 to 1 across the whole texture, v from the
// top row of the picture, as the sprite's own rectangle has them), and triangles as three indices
// each into the vertex list.
struct SpritePolygon {
    std::vector<V2F_C4B_T2F> vertices;
    std::vector<uint16_t> indices;
};

// A sprite that draws its texture through triangles of its own instead of its rectangle: a picture
// shown only where some pieces of it lie. Until it is given a polygon it draws as a plain sprite.
//
// - Vertex colours are multiplied by the sprite's displayed colour and opacity (and premultiplied
//   by opacity under a blend whose source factor is ONE), as the rectangle's are.
// - Flipping applies to the rectangle only: a polygon's texture coordinates are drawn as given.
class PolygonSprite : public Sprite {
  public:
    static PolygonSprite* create();
    static PolygonSprite* createWithTexture(Texture* texture);

    // The polygon drawn: the one set, else the sprite's rectangle as two triangles (corners
    // bottom-left, bottom-right, top-left, top-right; white), to start a polygon from.
    SpritePolygon polygon() const;
    // Draws `polygon` from now on. Refused, with one log line and nothing changed, when its index
    // count is not a multiple of three or an index names no vertex. An empty polygon draws nothing.
    bool setPolygon(SpritePolygon polygon);
    // Back to the rectangle.
    void clearPolygon();
    bool hasPolygon() const { return hasPolygon_; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

  private:
    SpritePolygon polygon_;
    bool hasPolygon_ = false;
    std::vector<V2F_C4B_T2F> world_;  // the vertices through the last transform, kept for reuse
};

}  // namespace eng
