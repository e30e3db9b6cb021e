#pragma once

#include "engine/base/Types.h"
#include "play/animations/OutAnimation.h"

namespace eng {
class Node;
}

// A cut streak along a blade stroke: each frame its head runs on at constant speed from the
// stroke's start and reaches its end on the last step; the kind draws it there.
class SliceAnimation : public OutAnimation {
  public:
    SliceAnimation() = default;
    ~SliceAnimation() override = default;

    // nextStep, then the kind's draw at the head's place.
    void draw() override;
    // The kind's picture for percent `p` with the head at `point`; nothing here.
    virtual void draw(float p, eng::Vec2 point);

    eng::Node* parentNode = nullptr;  // not owned: where the pictures go
    float lineWidth = 0.0f;
    eng::Color4F color{0, 0, 0, 0};
    eng::Vec2 startPoint;
    eng::Vec2 endPoint;
    float particleSpeedFactor = 1.0f;
};
