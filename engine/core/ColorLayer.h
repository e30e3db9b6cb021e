#pragma once

#include "engine/core/Scene.h"

namespace eng {

// A filled rectangle covering its content size (default: the visible size), bottom-left at its
// position. Its opacity is the fill's alpha: created with (0, 0, 0, 200) it draws black at 200.
// Straight alpha blending (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) unless set otherwise.
class ColorLayer : public Layer {
  public:
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);

    const BlendFunc& blendFunc() const { return blend_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

  private:
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace eng
