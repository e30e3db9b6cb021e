#pragma once

#include "core/base/ForwardRef.h"
#include "engine/base/Types.h"
#include "engine/core/Node.h"
#include "play/animations/OutAnimation.h"

// The hero's dash along a long stroke: its dash picture shown running from the stroke's start to
// its end, facing the way it runs, and hidden again when the effect goes.
class HeroSliceAnimation : public OutAnimation {
  public:
    HeroSliceAnimation() = default;
    // Hides the picture.
    ~HeroSliceAnimation() override;

    static HeroSliceAnimation* create();

    void draw() override;

    // The dash picture; held, so that a picture redrawn meanwhile stays safe to hide.
    ForwardRefPtr<eng::Node> heroNode;
    eng::Vec2 startPoint;
    eng::Vec2 endPoint;
};
