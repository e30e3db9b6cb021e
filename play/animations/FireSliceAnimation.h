#pragma once

#include "core/effects/FireAnimationHandle.h"
#include "play/animations/SliceAnimation.h"

// The fire streak: one burst of the sword's fire a frame at the head's place, fed to a trail that
// the slice fire manager owns. Gone from its manager, the trail takes nothing more.
class FireSliceAnimation : public SliceAnimation {
  public:
    FireSliceAnimation() = default;
    // Lets the trail go: its manager drops it once its last flame has burnt out.
    ~FireSliceAnimation() override;

    static FireSliceAnimation* create();

    using SliceAnimation::draw;
    void draw(float p, eng::Vec2 point) override;

    FireAnimationHandle fireAnimation;
};
