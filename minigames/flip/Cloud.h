#pragma once

#include "minigames/flip/FlipElement.h"

namespace eng {
class Sprite;
}

// A cloud of the flip game's parallax layer.
class Cloud : public FlipElement {
  public:
    // Removes the sprite from its parent.
    ~Cloud() override;

    // Parallax-layer y of the cloud's top edge.
    float topY = 0.0f;
    // Owned by the parallax layer.
    eng::Sprite* sprite = nullptr;
};
