#pragma once

// Common base of the flip game's elements (coins and pickups, shots, clouds): the removal list
// holds them all. Carries nothing of its own.
class FlipElement {
  public:
    virtual ~FlipElement() = default;
};
