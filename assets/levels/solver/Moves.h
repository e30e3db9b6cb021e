#pragma once

#include "desktop/runner/Script.h"
#include "engine/base/Types.h"

#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace solver {

// One stroke or throw of a solution and the frames waited before it (level points, y up).
struct Move {
    bool isThrow = false;
    eng::Vec2 a;  // a stroke's first point, or the throw's
    eng::Vec2 b;  // a stroke's second point
    int wait = 0;
};

using Moves = std::vector<Move>;

// The moves as the runner plays them: each wait a frames step, strokes of 8 moves in 0 frames,
// throws held 0 frames.
std::vector<runner::ScriptStep> scriptSteps(const Moves& moves);
// The runner's script document of the moves, ending with `tail` frames (none when 0).
rapidjson::Value scriptDocument(const Moves& moves, int tail, rapidjson::Document::AllocatorType& a);
// The moves of a script made of waits, strokes and throws (in level points); false with the
// reason for any other step.
bool movesFromScript(const rapidjson::Value& script, Moves& moves, std::string& error);

// The variants a robust solution must survive: each changes one thing, a stroke or throw moved
// by `distance` level points in one of 8 directions (both ends together, or one end alone), or one
// wait changed by one of `waitChanges` frames (never below 0).
std::vector<Moves> variants(const Moves& moves, float distance, const std::vector<int>& waitChanges);

}  // namespace solver
