#pragma once

#include "core/base/ForwardRef.h"
#include "engine/core/Node.h"
#include "play/animations/OutAnimation.h"
#include "play/rope/CuttableRopeRepresentation.h"

// A cut rope falling away: a picture of the rope as last drawn slides down by `fallStep` points a
// frame while it fades out.
class RopeAnimation : public OutAnimation {
  public:
    RopeAnimation() = default;
    // Takes the picture out of the scene.
    ~RopeAnimation() override;

    static RopeAnimation* create();

    // Keeps the rope until this frame's drawing and puts its snapshot where the rope was drawn.
    void setRope(CuttableRopeRepresentation* newRope);
    void draw() override;

    ForwardRefPtr<eng::Node> snapshot;
    ForwardRefPtr<CuttableRopeRepresentation> rope;
    float fallStep = 0.0f;  // points a frame; negative is down
};
