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

// The player's plain tries, each on its own: a horizontal slash through each enemy's torso and a
// cut across the middle of each cuttable rope, or in a throwing level a star straight at each enemy
// and at each cuttable rope's middle.
Moves plainMoves(const runner::LevelRun& run);

// Cut-all's next move as the level stands now: across the first cuttable rope while `ropes`, else
// through the first living enemy (a slash, or a star in a throwing level); false when there is none.
bool nextCutAllMove(const runner::LevelRun& run, bool ropes, Move& move);

// The naive tries: a grid of long slashes across the level, or a throw straight at each enemy.
Moves naiveMoves(const runner::LevelRun& run);

}  // namespace solver
