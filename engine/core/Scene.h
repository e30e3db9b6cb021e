#pragma once

#include "engine/core/Node.h"

namespace eng {

// The root of a displayed tree, sized to the visible size, bottom-left at its position.
// Subclass it for each screen; a transition scene answers true to `isTransition`.
class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;
    // Transitions (scenes that show two scenes) answer true; the director then leaves the
    // enter/exit calls of the scenes involved to the transition.
    virtual bool isTransition() const { return false; }
};

// A full-screen node (visible size), bottom-left at its position.
class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;
};

}  // namespace eng
