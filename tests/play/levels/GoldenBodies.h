// Bodies and ropes that the golden levels build into the view's world by hand, as element
// creation builds them from level elements, once the level is loaded.
#pragma once

class GameView;

namespace golden {

// A fixed floor; a left-gravity body; a box that falls out of the level; a body that starts
// below the level's bottom.
void buildRestingBodies(GameView& view);
// A fixed anchor with a box hanging 100 below it on a cuttable rope of 100 and a floating box 30
// beside it on an uncuttable rope of 30; a box falling freely.
void buildRopeAndFall(GameView& view);

}  // namespace golden
