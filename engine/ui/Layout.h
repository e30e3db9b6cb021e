#pragma once

#include "engine/ui/Widget.h"

namespace eng {

// A widget that holds other widgets, with an optional solid background over its content size
// and optional clipping of its children to that rectangle (axis-aligned in the frame: clipped
// layouts are not meant to be rotated).
class Layout : public Widget {
  public:
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type) { backgroundType_ = type; }
    BackGroundColorType backGroundColorType() const { return backgroundType_; }
    // Also switches the background on (SOLID).
    void setBackGroundColor(const Color3B& color);
    const Color3B& backGroundColor() const { return backgroundColor_; }
    // 255 by default; multiplied by the layout's displayed opacity.
    void setBackGroundColorOpacity(uint8_t opacity) { backgroundOpacity_ = opacity; }
    uint8_t backGroundColorOpacity() const { return backgroundOpacity_; }

    virtual void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Widget::visit;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

  private:
    BackGroundColorType backgroundType_ = BackGroundColorType::NONE;
    Color3B backgroundColor_ = Color3B::WHITE;
    uint8_t backgroundOpacity_ = 255;
    bool clipping_ = false;
};

}  // namespace eng
