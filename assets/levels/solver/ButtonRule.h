#pragma once

#include "assets/levels/solver/Moves.h"
#include "assets/levels/solver/Solver.h"

#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace runner {
class LevelRun;
}

namespace solver {

// A box in level points (y up): left, bottom, right, top.
struct LevelBox {
    float left = 0, bottom = 0, right = 0, top = 0;
    // Overlapping with some area: boxes that only touch are clear of each other.
    bool overlaps(const LevelBox& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
    bool contains(eng::Vec2 p) const { return p.x > left && p.x < right && p.y > bottom && p.y < top; }
    // The segment a–b passes through the box's inside.
    bool crossedBy(eng::Vec2 a, eng::Vec2 b) const;
};

struct NamedBox {
    std::string name;
    LevelBox box;
};

// The screens a level's characters, ropes and strokes stay clear of the buttons at.
const std::vector<Screen>& buttonScreens();

// The in-level buttons the player can see, as the play view has laid them out: "power-up",
// "help", "quit", "restart" and "lives" (the life row, or the life count).
std::vector<NamedBox> inLevelButtons(const runner::LevelRun& run);
// The characters' boxes (each part of a victim, hostage or the hero's body; the hero's picture),
// named "<kind> <element index>".
std::vector<NamedBox> characterBoxes(const runner::LevelRun& run);

// The in-level buttons' boxes at every screen of the rule, laid out with the level's place and par
// and not run: what the search's strokes keep clear of.
std::vector<LevelBox> buttonBoxes(const rapidjson::Value& level, int world, int index, int par);
// A stroke passes through the box, or a throw's touch point lies in it.
bool passesUnder(const Move& move, const LevelBox& box);

// What of the level reaches under a button at `screen`, laid out with the level's place and par
// and not run: "<what> under <button>" for each character, rope (its two anchors' line, "rope N")
// and stroke of `solution` (a throw: its touch point; "move N"). Empty: clear.
std::vector<std::string> buttonBreaches(const rapidjson::Value& level, const Moves& solution, const Screen& screen,
                                        int world, int index, int par);
// The same for a pack entry: its level ("j"), recorded solution ("d" "solution") and par ("tr").
// A solution that cannot be read is reported as a breach, not taken for none.
std::vector<std::string> entryBreaches(const rapidjson::Value& entry, const Screen& screen, int world, int index);

}  // namespace solver
