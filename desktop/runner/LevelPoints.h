#pragma once

#include "engine/base/Types.h"

class GameView;

namespace runner {

// Level points (from the level origin, in level units, y up) and the points of a play view.
// Both work on any play view, also one hosted by a scene.
eng::Vec2 levelToView(const GameView& view, eng::Vec2 level);
eng::Vec2 viewToLevel(const GameView& view, eng::Vec2 point);
// A view point in the engine space that touches are injected in.
eng::Vec2 viewToTouch(const GameView& view, eng::Vec2 point);

}  // namespace runner
