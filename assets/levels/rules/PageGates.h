#pragma once

#include "LevelFacts.h"
#include "PageCurve.h"

#include <set>
#include <string>
#include <vector>

namespace levelrules {

// What breaks a gate: the level, page, pair or family it names ("world0-5 entry 3", "world0-5",
// "world0: rope_crate"), and how.
struct GateBreak {
    std::string key;
    std::string what;
    // It breaks only because tries the gate needs were never recorded: a level to solve again
    // rather than one known to break.
    bool untried = false;
};

// "world0-5 entry 3"
std::string entryKey(int world, int page, int entry);

// The gates a committed page answers to, read from what the solver recorded with each level
// (never by playing it). A level whose tries were never recorded counts as breaking a gate that
// needs them.

// From the curve's plainWinsFrom page: no level but an introduction won with three stars by one
// plain move. One break a level.
std::vector<GateBreak> plainMoveBreaks(const PageCurve& curve, int world, int page,
                                       const std::vector<LevelFacts>& levels);
// The levels cut-all wins with three stars, within the row's share.
std::vector<GateBreak> cutAllBreaks(const PageCurve& curve, int world, int page,
                                    const std::vector<LevelFacts>& levels);
// At least the row's share of chained levels.
std::vector<GateBreak> chainedBreaks(const PageCurve& curve, int world, int page,
                                     const std::vector<LevelFacts>& levels);
// Where the row asks for one, the last entry is its finale, with a par in the finale's range.
std::vector<GateBreak> finaleBreaks(const PageCurve& curve, int world, int page,
                                    const std::vector<LevelFacts>& levels);
// The entry of the introduction that teaches a family the row brings in: the row's intro named
// after it ("tutorial_cascade" for "bomb_cascade"), else the row's first intro but its finale;
// -1 when the family is not brought in by the row, is an intro itself, or the row has none.
int introductionAt(const PageCurve& curve, int world, int page, const std::string& family);
// A family the row brings in comes no earlier than the introduction that teaches it: one break
// a level that uses it sooner.
std::vector<GateBreak> introOrderBreaks(const PageCurve& curve, int world, int page,
                                        const std::vector<LevelFacts>& levels);
// Each level's par within the row's range (a finale within its own), one break a level; and
// enough of the page within "mostly", one break for the page.
std::vector<GateBreak> parBreaks(const PageCurve& curve, int world, int page,
                                 const std::vector<LevelFacts>& levels);
// No two levels of a page of one main family and one solution shape: one break a family and
// shape ("world0-5: rope_crate R-E").
std::vector<GateBreak> familyShapeBreaks(int world, int page, const std::vector<LevelFacts>& levels);

// A world's levels in order, each with its page and entry.
struct PlacedLevel {
    int page = 0, entry = 0;
    const LevelFacts* facts = nullptr;
};
// No two levels of a world near copies: one break a pair ("world0-3 entry 4 ~ world0-7 entry 9").
std::vector<GateBreak> nearCopyBreaks(const PageCurve& curve, int world,
                                      const std::vector<PlacedLevel>& levels);
// No family the main one of more of the world's levels than the curve's share ("world0: rope_crate").
std::vector<GateBreak> familyShareBreaks(const PageCurve& curve, int world,
                                         const std::vector<PlacedLevel>& levels);

// A gate's breaks within `scope` (a page "world0-1", a world "world0") against the list of what
// broke it when the list was written (`name`, for the messages): each break not listed, and each
// listed entry of the scope that no longer breaks, as a line that says what to add or strike.
std::vector<std::string> againstList(const std::string& name, const std::set<std::string>& listed,
                                     const std::string& scope, const std::vector<GateBreak>& found);

}  // namespace levelrules
