#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/render/Texture.h"

namespace eng {

// A textured rectangle covering the node's content size (anchor at the centre by default).
//
// - The texture rectangle is in points, measured from the top-left of the picture; setting it sets
//   the content size to its size. Setting the content size afterwards stretches the picture.
// - Flipping mirrors the picture inside the sprite's own rectangle (the node's transform and its
//   children are unchanged); a negative scale mirrors the whole node and subtree about the anchor.
// - Colour (tint) and opacity multiply the texture (premultiplied by opacity under a blend whose
//   source factor is ONE). Blend: premultiplied (ONE,
//   ONE_MINUS_SRC_ALPHA) for textures flagged premultiplied (every picture loaded from a file),
//   straight (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) otherwise (render-target textures); set explicitly
//   with `setBlendFunc` (setting a texture resets it to that default). Under either default blend
//   an opaque texture (`Texture::isOpaque`) at full opacity is drawn with blending off: the same
//   pixels, filled more cheaply.
// - A sprite without a texture draws nothing, whatever its content size. A missing picture file
//   gives such an empty sprite (and one log line), not null.
class Sprite : public Node {
  public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);

    bool init() override;
    // Null texture = empty sprite. The rect is in points, top-left origin.
    virtual bool initWithTexture(Texture* texture, const Rect& rect);
    bool initWithTexture(Texture* texture);
    bool initWithFile(const std::string& file);

    Texture* texture() const { return texture_.get(); }
    // The whole texture becomes the rectangle when the sprite had none.
    virtual void setTexture(Texture* texture);
    void setTexture(const std::string& file);
    const Rect& textureRect() const { return rect_; }
    virtual void setTextureRect(const Rect& rect);

    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setFlippedX(bool f) { flippedX_ = f; }
    void setFlippedY(bool f) { flippedY_ = f; }

    const BlendFunc& blendFunc() const { return blend_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // Off, opaque pictures blend like any other (for tests comparing the two).
    static void setOpaqueWithoutBlending(bool on);

    // The four corners (bottom-left, bottom-right, top-left, top-right) through `transform`, with
    // the sprite's colour and texture coordinates: what `draw` submits.
    void quadVertices(const Mat4& transform, struct V2F_C4B_T2F out[4]) const;

  private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool flippedX_ = false, flippedY_ = false;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace eng
