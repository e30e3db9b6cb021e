#pragma once

#include "core/base/ForwardRef.h"
#include "core/colors/ColorManagerColor.h"
#include "engine/base/Types.h"
#include "minigames/flip/FlipElement.h"
#include "play/projectiles/RibbonTrail.h"

namespace eng {
class Node;
class VectorNode;
}  // namespace eng

// One shot of the flip game: a dot in the theme's bullet colour with a ribbon trail, moving in a
// straight line and bouncing between the left and right bounds. It hits nothing; the view drops it
// once it leaves the visible band.
class FlipBullet : public FlipElement {
  public:
    // Removes the dot and the trail from their parent.
    ~FlipBullet() override;

    // One frame: moves by the velocity, bounces at the bounds (the ricochet sound), adds the trail
    // and the dot to the owner on the first call and moves them along.
    void draw();

    // The world node; not owned.
    eng::Node* owner = nullptr;
    eng::Vec2 position;
    // Points a frame.
    eng::Vec2 velocity;
    float leftBound = 0.0f;
    float rightBound = 0.0f;
    float radius = 0.0f;
    // Made on the first draw; owned by the owner node.
    eng::VectorNode* dot = nullptr;
    ForwardRefPtr<RibbonTrail> trail;
    Utils::ColorManagerColor colour;
};
