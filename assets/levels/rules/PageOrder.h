#pragma once

#include "LevelFacts.h"

#include <map>
#include <string>
#include <vector>

namespace levelrules {

// Which of two levels is the easier: the lower par, then the higher share of naive tries that
// win, then fewer kinds of effect, then the earlier win.
bool easier(const LevelFacts& a, const LevelFacts& b);

// A page's order: levels[order[k]] is entry k. Fixed entries (entry → level) keep their places;
// the others rise in waves, each wave's hardest followed by an easier level, and the page ends
// on its hardest. No two neighbours share their main family, nor the first entry with
// `before` (the main family of the level before the page; empty: none) or the last with
// `after` (the level after it), and no level comes before its entry in `earliest` (one a level;
// empty: anywhere). Empty when that cannot be had.
std::vector<int> orderPage(const std::vector<const LevelFacts*>& levels, const std::map<int, int>& fixed,
                           const std::string& before, const std::string& after = "",
                           const std::vector<int>& earliest = {});

}  // namespace levelrules
