#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

// One finger (or the mouse) from began to ended/cancelled. Locations are in engine space (the
// view's coordinates: points, origin bottom-left); convert with `Node::convertToNodeSpace`.
class Touch : public Ref {
  public:
    bool init() { return true; }
    int id() const { return id_; }
    Vec2 location() const { return location_; }
    Vec2 previousLocation() const { return previous_; }
    Vec2 startLocation() const { return start_; }
    Vec2 delta() const { return location_ - previous_; }

  private:
    friend class EventDispatcher;
    int id_ = 0;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace eng
