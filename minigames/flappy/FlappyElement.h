#pragma once

// Common base of the flappy game's pipes and coins: the removal list holds both. Carries nothing
// of its own.
class FlappyElement {
  public:
    virtual ~FlappyElement() = default;
};
