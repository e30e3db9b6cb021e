#pragma once

#include "minigames/flappy/FlappyElement.h"

namespace eng {
class Sprite;
}

// One pipe of a pair, in world-node coordinates.
class FlappyPipe : public FlappyElement {
  public:
    // Removes the sprite from its parent.
    ~FlappyPipe() override;

    // True for the pipe below the gap.
    bool lower = false;
    // Only lower pipes are ever marked: one point a pair.
    bool passed = false;
    float leftX = 0.0f;
    float rightX = 0.0f;
    // The gap-side end: the top of a lower pipe, the bottom of an upper one.
    float edgeY = 0.0f;
    // Owned by the world node.
    eng::Sprite* sprite = nullptr;
};
