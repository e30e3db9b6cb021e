/*
 * Measures how alike two levels are, counts what a page's levels share, and checks a single level
 * against its page's row of the curve. The functions keep no state and read only the facts and
 * rules passed to them. In levelRuleBreaks, parRange and isIntro settle which limits apply to the
 * level, and the breaks are gathered as short texts instead of stopping at the first one, unless
 * the page has no row at all.
 */
#include "Variety.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace levelrules {

namespace {

// The centre is compared exactly, so a poly even slightly off (0, 250) is an ordinary element and
// its offset counts.
bool ground(const Element& e) { return e.list == "poly" && e.hasCentre && e.x == 0 && e.y == 250; }

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}  // namespace

double levelDistance(const LevelFacts& a, const LevelFacts& b) {
    if (a.templates != b.templates || a.chained != b.chained || a.elements.size() != b.elements.size()) return kFar;
    double sum = 0;
    int pairs = 0;
    for (size_t k = 0; k < a.elements.size(); ++k) {
        const Element& ea = a.elements[k];
        const Element& eb = b.elements[k];
        if (ea.list != eb.list || ea.type != eb.type || ea.hero != eb.hero || ea.character != eb.character ||
            ea.hasCentre != eb.hasCentre)
            return kFar;
        // A skipped pair stays out of the divisor as well, so it cannot water down the mean. The
        // ground must be ground in both levels: if one of the two has moved, the pair is measured.
        if (ea.hero || !ea.hasCentre || (ground(ea) && ground(eb))) continue;
        sum += std::fabs(ea.x - eb.x) + std::fabs(ea.y - eb.y);
        ++pairs;
    }
    // Two measured pairs shifted by (30, 10) and (0, 20) give (40 + 20) / 2 = 30. With nothing to
    // measure the levels count as identical.
    return pairs == 0 ? 0 : sum / pairs;
}

bool nearCopy(const LevelFacts& a, const LevelFacts& b, const VarietyRules& rules) {
    return levelDistance(a, b) < rules.nearDistance;
}

std::map<std::string, int> mainFamilyCounts(const std::vector<const LevelFacts*>& levels) {
    std::map<std::string, int> counts;
    for (const LevelFacts* l : levels) ++counts[l->mainFamily()];
    return counts;
}

int familiesOf(const std::vector<const LevelFacts*>& page) { return static_cast<int>(mainFamilyCounts(page).size()); }

int mostSharedShape(const std::vector<const LevelFacts*>& page, std::string* shape) {
    std::map<std::string, int> counts;
    for (const LevelFacts* l : page) ++counts[l->shape];
    int most = 0;
    for (const auto& [s, n] : counts) {
        // The map runs in key order and the comparison is strict, so a tie goes to the shape that
        // sorts first. For an empty page `shape` is left untouched.
        if (n > most) {
            most = n;
            if (shape) *shape = s;
        }
    }
    return most;
}

bool isIntro(const PageRow& row, const LevelFacts& level) {
    for (const Intro& intro : row.intros) {
        if (intro.templates == level.templates) return true;
    }
    return false;
}

int familiesRequired(const VarietyRules& rules, int page) {
    return page >= rules.familiesPerPageFrom ? rules.familiesPerPage : 0;
}

void parRange(const PageCurve& curve, int world, int page, const LevelFacts& level, int& low, int& high) {
    const PageRow* row = curve.row(world, page);
    if (!row) return;
    // A finale is the page's set piece: its par has a range of its own.
    const Intro* finale = curve.finale(world, page);
    const bool isFinale = finale && finale->templates == level.templates;
    low = isFinale ? row->finaleLow : row->parLow;
    high = isFinale ? row->finaleHigh : row->parHigh;
}

std::vector<std::string> levelRuleBreaks(const LevelFacts& level, const PageCurve& curve, int world, int page) {
    std::vector<std::string> breaks;
    const PageRow* row = curve.row(world, page);
    if (!row) return {"no curve row for " + pageName(world, page)};
    int parLow = 0, parHigh = 0;
    parRange(curve, world, page, level, parLow, parHigh);
    if (level.par < parLow || level.par > parHigh) breaks.push_back("par " + std::to_string(level.par));
    // An introduction is won by the plain move it teaches, so the naive try is its solution.
    if (level.naive > row->naive + 1e-9 && !isIntro(*row, level)) breaks.push_back("naive " + number(level.naive));
    const std::set<std::string> allowed = curve.allowedFamilies(world, page);
    // Only the first template outside the allowed families is named.
    for (const std::string& t : level.templates) {
        if (!allowed.count(t)) {
            breaks.push_back("template " + t);
            break;
        }
    }
    if (level.templates.empty()) breaks.push_back("no generation record");
    if (!level.buttonBreaches.empty()) breaks.push_back("under a button: " + level.buttonBreaches.front());
    if (level.triesRecorded && level.plainThreeStarWins > 0 && page >= curve.variety.plainWinsFrom && !isIntro(*row, level))
        breaks.push_back("won with three stars by one plain move");
    return breaks;
}

}  // namespace levelrules
