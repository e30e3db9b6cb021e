#pragma once

#include "minigames/flip/FlipElement.h"

#include <cstdint>

namespace eng {
class Sprite;
}

// A coin or a bullet pickup of the flip game's grid, at a cell centre of the world node.
class FlipSensor : public FlipElement {
  public:
    static constexpr int32_t kCoin = 1;
    static constexpr int32_t kBulletPickup = 0;

    // Removes the sprite from its parent.
    ~FlipSensor() override;

    int32_t kind = kCoin;
    float radius = 0.0f;
    // The cell's top edge (world-node y): dropped once it is below the screen.
    float top = 0.0f;
    bool taken = false;
    // Owned by the world node.
    eng::Sprite* sprite = nullptr;
};
