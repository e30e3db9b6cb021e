#pragma once

#include "assets/levels/solver/Moves.h"

namespace runner {
class LevelRun;
}

namespace solver {

// The strokes (or, in a throwing level, the throws) worth trying on the level as the run shows it
// now, in level points; their waits are 0. Strokes: across each cuttable rope at several points,
// through each cuttable body at several angles and offsets, through each unarmed enemy's head and
// torso, across each bomb or body that reacts to the blade. Throws: at each target (enemies,
// ropes, bombs, switches, blade-reacting bodies) straight from the shoulder, by one bounce off a
// fixed body's edge (aimed at the target's mirror image), and by two bounces off two edges whose
// ends the way meets (the image of the image).
Moves candidateMoves(const runner::LevelRun& run);

// The naive tries: a grid of long slashes across the level, or a throw straight at each enemy.
Moves naiveMoves(const runner::LevelRun& run);

}  // namespace solver
