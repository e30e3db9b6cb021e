#pragma once

#include "engine/base/Types.h"
#include "engine/core/Node.h"

namespace eng {
class VectorNode;
}

// A spinner: a ring of spokes fading counter-clockwise that turns one spoke every 4 frames while
// animating.
class ActivityIndicatorNode : public eng::Node {
  public:
    static ActivityIndicatorNode* create();
    bool init() override;

    // Redraws in `color` at `size` points square; a negative size is the default 30 points.
    void update(const eng::Color4F& color, float size);
    void startAnimating();
    void stopAnimating();
    void update(float dt) override;

    eng::VectorNode* spokes = nullptr;
    bool hidesWhenStopped = true;
    int spokeCount = 12;
    int frameCounter = 0;
    // Degrees between two spokes.
    float stepAngle = 0.0f;
};
