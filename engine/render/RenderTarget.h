#pragma once

#include <cstdint>

#include "engine/core/Node.h"
#include "engine/render/Texture.h"

namespace eng {

class Sprite;

// Draws node trees into a texture.
//
//     target->beginWithClear(0, 0, 0, 0);
//     node->visit();          // the node's own transform applies, measured from the target's
//     target->end();          // bottom-left; its ancestors' transforms do not
//
// Each pass runs at `end` (so what is drawn after `end` does not reach the target, and a pass may
// run in the middle of a scene's visit). `begin` without a clear keeps what is there: a new
// target is transparent black. Passes may nest (another target's pass inside one).
//
// The texture holds the drawing bottom row first, so a sprite made directly from `texture()`
// shows it upside down (flip it, or scale it by -1 in y). The target's own `sprite()` is already
// flipped: a target added to the scene graph shows its drawing upright, centred on the target's
// position (the target's anchor and content size play no part). Its texture is not flagged
// premultiplied, so sprites of it blend straight alpha unless set to premultiplied.
class RenderTarget : public Node {
  public:
    enum class PixelFormat { RGBA8888 };
    // The depth-stencil format clipping inside a target needs (24-bit depth, 8-bit stencil).
    static constexpr uint32_t DEPTH24_STENCIL8 = 0x88F0;

    // Width and height in points; 0 = no depth-stencil buffer. Null (with a log line) on failure.
    static RenderTarget* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888,
                                uint32_t depthStencilFormat = 0);
    ~RenderTarget() override;

    virtual bool initWithSize(int width, int height, PixelFormat format, uint32_t depthStencilFormat);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depth, int stencil);
    void end();
    // A pass that only clears.
    void clear(float r, float g, float b, float a);

    Texture* texture() const { return texture_.get(); }
    Sprite* sprite() const { return sprite_; }
    int pixelsWide() const { return texture_ ? texture_->pixelsWide() : 0; }
    int pixelsHigh() const { return texture_ ? texture_->pixelsHigh() : 0; }

    // Draws `root` (its own transform applying) into a new texture of `size` points over
    // transparent black, and answers an upright sprite of it (anchor bottom-left, premultiplied
    // blend, so that it shows what the screen showed), autoreleased.
    static Sprite* snapshot(Node* root, const Size& size);
    // The visible size.
    static Sprite* snapshot(Node* root);

  private:
    void runPass();

    RefPtr<Texture> texture_;
    Sprite* sprite_ = nullptr;  // a child
    uint32_t framebuffer_ = 0;
    uint32_t depthStencil_ = 0;
    float widthPoints_ = 0, heightPoints_ = 0;
    bool inPass_ = false;
    bool clearColor_ = false, clearDepthStencil_ = false;
    float clear_[4] = {0, 0, 0, 0};
    float clearDepth_ = 1.0f;
    int clearStencil_ = 0;
};

}  // namespace eng
