#pragma once

#include "core/base/ForwardRef.h"
#include "engine/draw2d/VectorNode.h"
#include "play/animations/SliceAnimation.h"

// The plain streak: a comet with a round head of radius `lineWidth` and a tapering tail that
// stretches back to the stroke's start, opaque for the first half of its life and then fading out.
// Both pictures are drawn once and afterwards only moved, stretched and faded.
class SwordSliceAnimation : public SliceAnimation {
  public:
    SwordSliceAnimation() = default;
    // Takes the head and the tail out of the scene.
    ~SwordSliceAnimation() override;

    static SwordSliceAnimation* create();

    using SliceAnimation::draw;
    void draw(float p, eng::Vec2 point) override;

    ForwardRefPtr<eng::VectorNode> headNode;
    ForwardRefPtr<eng::VectorNode> tailNode;
    float tailLength = 0.0f;
};
