#pragma once

#include <functional>

// A change to run right after the next step (bodies cannot be made or destroyed inside one).
// Whoever queues it owns it; the world never frees it.
class Box2DWorldStepAction {
  public:
    // Calls the action once and leaves it empty (it is empty already while it runs).
    void performAction();

    std::function<void()> action;
};
