#pragma once

#include "minigames/flappy/FlappyElement.h"

namespace eng {
class Sprite;
}

// A coin between two pairs of pipes, worth 5 coins.
class FlappyCoin : public FlappyElement {
  public:
    // Removes the sprite from its parent.
    ~FlappyCoin() override;

    // Centre x + radius: dropped once it is left of the screen.
    float rightX = 0.0f;
    float radius = 0.0f;
    // Owned by the world node.
    eng::Sprite* sprite = nullptr;
};
