#include "core/physics/Box2DWorldStepAction.h"

#include <utility>

void Box2DWorldStepAction::performAction() {
    // Moved out first: the action may queue this object again or free what it captured.
    std::function<void()> run = std::move(action);
    action = nullptr;
    if (run) run();
}
