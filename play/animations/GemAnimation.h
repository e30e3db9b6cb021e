#pragma once

#include "engine/draw2d/Sprite.h"
#include "engine/render/RenderTarget.h"
#include "play/animations/ElementAnimation.h"

// A gem's pop: it grows while more than `turnFrame` frames are left, then shrinks, turning all the
// while, and is finished after `framesLeft` frames (30). Nothing makes one.
class GemAnimation : public ElementAnimation {
  public:
    GemAnimation() = default;
    ~GemAnimation() override = default;

    // Initialised as init does, autoreleased; null when the base initialisation fails.
    static GemAnimation* create(eng::Vec2 position, const Utils::ColorManagerColor& colour,
                                const Shapes::Polygon* outline, float angle);

    using ElementAnimation::init;
    // The base's init, then the shape turned by `angle` and the pop's settings.
    virtual bool init(eng::Vec2 position, const Utils::ColorManagerColor& colour,
                      const Shapes::Polygon* outline, float angle);
    // One frame of the pop.
    void draw() override;

    int32_t framesLeft = 0;
    int32_t turnFrame = 0;
    float growStep = 0.0f;
    float shrinkStep = 0.0f;
    float spinStep = 0.0f;  // radians
    // The picture shown is this target's texture; nothing sets it, so the gem has no picture.
    ForwardRefPtr<eng::RenderTarget> textureSource;
    ForwardRefPtr<eng::Sprite> sprite;
};
