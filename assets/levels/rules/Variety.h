#pragma once

#include "LevelFacts.h"
#include "PageCurve.h"

#include <map>
#include <string>
#include <vector>

namespace levelrules {

// How far apart two levels are laid out: the mean |dx| + |dy| of the centres of their elements
// paired in list order, the heroes and the ground (the same in every level) left out. Levels of
// other templates, another chaining or element lists of another shape are `kFar` apart.
constexpr double kFar = 1e9;
double levelDistance(const LevelFacts& a, const LevelFacts& b);
bool nearCopy(const LevelFacts& a, const LevelFacts& b, const VarietyRules& rules);

// The main families of levels and how many levels each is the main one of.
std::map<std::string, int> mainFamilyCounts(const std::vector<const LevelFacts*>& levels);
// The distinct main families of a page.
int familiesOf(const std::vector<const LevelFacts*>& page);
// The most levels of a page that share one solution shape, and that shape.
int mostSharedShape(const std::vector<const LevelFacts*>& page, std::string* shape = nullptr);
// The fewest distinct families the page must have (0: no rule for it).
int familiesRequired(const VarietyRules& rules, int page);

// Whether the level is one of the page's hand-laid introductions.
bool isIntro(const PageRow& row, const LevelFacts& level);
// The par range a level of the page must lie in: its row's, or for the page's finale the
// finale's own (unchanged when the curve has no row for the page).
void parRange(const PageCurve& curve, int world, int page, const LevelFacts& level, int& low, int& high);
// The rules a level breaks on its own (an empty list: none): par (a finale's own range), "mostly"
// left to the page, naive share (but for an introduction), families allowed, the buttons, a
// three-star win by one plain move.
std::vector<std::string> levelRuleBreaks(const LevelFacts& level, const PageCurve& curve, int world, int page);

}  // namespace levelrules
