/*
 * Checks the levels of a page or of a whole world against the limits in a PageCurve and reports
 * each failure as a GateBreak: a key for the place and a text for the reader. The page gates take
 * levels in entry order, since a level's index becomes the entry in its key; the world gates take
 * PlacedLevels, which carry their own page and entry. The gates share no state, so their order
 * does not matter. againstList then compares the keys they produced with a stored list, so the
 * spelling of a key matters: changing it turns listed breaks into new ones.
 */
#include "PageGates.h"

#include "Variety.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace levelrules {

namespace {

// Rounds to a whole number, 7.6 to "8", so the result suits a message and not a comparison.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", v);
    return text;
}

// A key of the scope or of what lies within it: "world0-1 entry 3" and "world0-1: f S" are of
// "world0-1", "world0-3 entry 4 ~ ..." of "world0"; "world0-10" is not of "world0-1".
bool within(const std::string& key, const std::string& scope) {
    // The character after the prefix decides: for the scope "world0-1", the key "world0-10" goes
    // on with "0" and is refused. A pair's key starts with its first level, so under a page scope
    // it belongs to that level's page.
    return key.rfind(scope, 0) == 0 &&
           (key.size() == scope.size() || std::string(" :-").find(key[scope.size()]) != std::string::npos);
}

std::string ofPage(size_t count, size_t levels) {
    return std::to_string(count) + " of " + std::to_string(levels);
}

}  // namespace

std::string entryKey(int world, int page, int entry) {
    return pageName(world, page) + " entry " + std::to_string(entry);
}

std::vector<GateBreak> plainMoveBreaks(const PageCurve& curve, int world, int page,
                                       const std::vector<LevelFacts>& levels) {
    std::vector<GateBreak> out;
    const PageRow* row = curve.row(world, page);
    // A page without a row in the curve yields no breaks, here and in the other gates that read a
    // row.
    if (!row || page < curve.variety.plainWinsFrom) return out;
    for (size_t k = 0; k < levels.size(); ++k) {
        const LevelFacts& l = levels[k];
        // Introductions are skipped before their tries are looked at, so one without recorded
        // tries makes no break either.
        if (isIntro(*row, l)) continue;
        if (!l.triesRecorded) {
            out.push_back(
                {entryKey(world, page, static_cast<int>(k)), "its tries were never recorded", true});
        } else if (l.plainThreeStarWins > 0) {
            out.push_back(
                {entryKey(world, page, static_cast<int>(k)),
                 "won with three stars by one plain move (" + std::to_string(l.plainThreeStarWins) + " do)"});
        }
    }
    return out;
}

std::vector<GateBreak> cutAllBreaks(const PageCurve& curve, int world, int page,
                                    const std::vector<LevelFacts>& levels) {
    const PageRow* row = curve.row(world, page);
    if (!row || row->cutAll >= 1.0) return {};
    size_t wins = 0, untried = 0;
    for (const LevelFacts& l : levels) {
        untried += l.triesRecorded ? 0 : 1;
        // An unrecorded level counts as a win, so missing tries can push a page over its limit but
        // cannot help it pass.
        wins += !l.triesRecorded || l.cutAllWon ? 1 : 0;
    }
    // Rounds down: a share of 0.3 allows 3 of 12 levels. The small term keeps a product that
    // should be whole from losing one, as 0.29 * 100 comes out just under 29 in floating point.
    const size_t allowed =
        static_cast<size_t>(std::floor(row->cutAll * static_cast<double>(levels.size()) + 1e-9));
    if (wins <= allowed) return {};
    std::string what = "cut-all wins " + ofPage(wins, levels.size());
    if (untried > 0) what += " (" + std::to_string(untried) + " never tried counted as wins)";
    // The break is marked untried when the recorded wins alone would pass. With 3 allowed, 5 wins
    // of which 2 are untried leave 3 and set the flag; with 1 untried, 4 remain and it stays
    // false.
    return {
        {pageName(world, page), what + ", at most " + std::to_string(allowed), wins - untried <= allowed}};
}

std::vector<GateBreak> chainedBreaks(const PageCurve& curve, int world, int page,
                                     const std::vector<LevelFacts>& levels) {
    const PageRow* row = curve.row(world, page);
    if (!row || row->chained <= 0) return {};
    size_t chains = 0;
    for (const LevelFacts& l : levels) chains += l.chained ? 1 : 0;
    // Rounds up, as this share is a minimum: 0.3 of 12 levels asks for 4. Here the small term is
    // subtracted, because 0.07 * 100 comes out just over 7 and would otherwise ask for 8.
    const size_t wanted =
        static_cast<size_t>(std::ceil(row->chained * static_cast<double>(levels.size()) - 1e-9));
    if (chains >= wanted) return {};
    return {{pageName(world, page),
             ofPage(chains, levels.size()) + " chained, at least " + std::to_string(wanted)}};
}

std::vector<GateBreak> finaleBreaks(const PageCurve& curve, int world, int page,
                                    const std::vector<LevelFacts>& levels) {
    const PageRow* row = curve.row(world, page);
    const WorldCurve* w = curve.world(world);
    if (!row || !w || !row->hasFinale) return {};
    const std::string key = pageName(world, page);
    const int last = w->levelsPerPage - 1;
    const Intro* finale = curve.finale(world, page);
    if (!finale) return {{key, "the row names no intro at its last entry " + std::to_string(last)}};
    // The size is tested first, so a page of the wrong length fails here without its last level
    // being read. The templates must match as whole lists, order included.
    if (levels.size() != static_cast<size_t>(w->levelsPerPage) ||
        levels.back().templates != finale->templates)
        return {{key, "its last entry is not the row's finale " + finale->templates.front()}};
    const int par = levels.back().par;
    if (par < row->finaleLow || par > row->finaleHigh)
        return {{key, "its finale's par " + std::to_string(par) + " is outside " +
                          std::to_string(row->finaleLow) + "-" + std::to_string(row->finaleHigh)}};
    return {};
}

// Walks the row's intros once, keeping both the earliest usable one and the one named after the
// family; the named one wins even when it comes later. With "tutorial_rope" at 0 and
// "tutorial_cascade" at 4, "bomb_cascade" gets 4 and "crate" gets 0.
int introductionAt(const PageCurve& curve, int world, int page, const std::string& family) {
    const PageRow* row = curve.row(world, page);
    if (!row || std::find(row->adds.begin(), row->adds.end(), family) == row->adds.end()) return -1;
    const Intro* finale = curve.finale(world, page);
    auto endsWith = [](const std::string& s, const std::string& end) {
        return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
    };
    int first = -1, named = -1;
    for (const Intro& intro : row->intros) {
        // An intro of its own teaches nothing before it.
        for (const std::string& t : intro.templates) {
            if (t == family) return -1;
        }
        // The finale is recognised by its address, so PageCurve::finale has to point into this
        // row's own intros and not at a copy. This skip comes after the loop above, so a family
        // used in the finale or in an intro of several templates still gives -1.
        if (&intro == finale || intro.templates.size() != 1) continue;
        if (first < 0 || intro.at < first) first = intro.at;
        std::string taught = intro.templates.front();
        if (taught.rfind("tutorial_", 0) == 0) taught = taught.substr(9);
        // The added underscore makes the match start at a word: "cascade" fits "bomb_cascade" but
        // not "bombcascade".
        if (family == taught || endsWith(family, "_" + taught)) named = intro.at;
    }
    return named >= 0 ? named : first;
}

std::vector<GateBreak> introOrderBreaks(const PageCurve& curve, int world, int page,
                                        const std::vector<LevelFacts>& levels) {
    std::vector<GateBreak> out;
    const PageRow* row = curve.row(world, page);
    if (!row) return out;
    for (const std::string& family : row->adds) {
        const int at = introductionAt(curve, world, page, family);
        // An introduction at entry 4 has entries 0 to 3 searched; -1 searches none.
        for (int k = 0; k < at && k < static_cast<int>(levels.size()); ++k) {
            const std::vector<std::string>& t = levels[static_cast<size_t>(k)].templates;
            // Any template of the level counts, not just its main family. A level that uses two
            // new families too soon gives two breaks with the same key, and one listed key covers
            // both in againstList.
            if (std::find(t.begin(), t.end(), family) != t.end())
                out.push_back({entryKey(world, page, k),
                               "uses " + family + " before its introduction at entry " + std::to_string(at)});
        }
    }
    return out;
}

std::vector<GateBreak> parBreaks(const PageCurve& curve, int world, int page,
                                 const std::vector<LevelFacts>& levels) {
    std::vector<GateBreak> out;
    const PageRow* row = curve.row(world, page);
    if (!row) return out;
    size_t within = 0;
    for (size_t k = 0; k < levels.size(); ++k) {
        const LevelFacts& l = levels[k];
        int low = 0, high = 0;
        parRange(curve, world, page, l, low, high);
        if (l.par < low || l.par > high)
            out.push_back({entryKey(world, page, static_cast<int>(k)), "par " + std::to_string(l.par) +
                                                                           " outside " + std::to_string(low) +
                                                                           "-" + std::to_string(high)});
        // Counted apart from the test above, so a finale judged by its own par range still counts
        // here by the page's "mostly" range. The local name hides the helper within() in this
        // function.
        within += l.par >= row->mostlyLow && l.par <= row->mostlyHigh ? 1 : 0;
    }
    const int needed = curve.mostlyAtLeast(world, page);
    if (row->hasMostly && within < static_cast<size_t>(needed)) {
        out.push_back({pageName(world, page),
                       ofPage(within, levels.size()) + " at par " + std::to_string(row->mostlyLow) + "-" +
                           std::to_string(row->mostlyHigh) + ", at least " + std::to_string(needed)});
    }
    return out;
}

// Grouping first means three levels alike make one break and not three pairs. The key leaves the
// entry numbers to the text, so a listed break still matches after the page is reordered.
std::vector<GateBreak> familyShapeBreaks(int world, int page, const std::vector<LevelFacts>& levels) {
    std::map<std::string, std::vector<size_t>> groups;  // "family shape" → entries
    for (size_t k = 0; k < levels.size(); ++k)
        groups[levels[k].mainFamily() + " " + levels[k].shape].push_back(k);
    std::vector<GateBreak> out;
    for (const auto& [group, entries] : groups) {
        if (entries.size() < 2) continue;
        std::string what = "entries";
        for (size_t k : entries) what += " " + std::to_string(k);
        out.push_back({pageName(world, page) + ": " + group, what + " share main family and solution shape"});
    }
    return out;
}

std::vector<GateBreak> nearCopyBreaks(const PageCurve& curve, int world,
                                      const std::vector<PlacedLevel>& levels) {
    std::vector<GateBreak> out;
    for (size_t a = 0; a < levels.size(); ++a) {
        // Each pair is met once, the level earlier in the list first. The key follows that order,
        // so passing the same levels in another order can produce a key that no longer matches a
        // listed one.
        for (size_t b = a + 1; b < levels.size(); ++b) {
            const LevelFacts& la = *levels[a].facts;
            const LevelFacts& lb = *levels[b].facts;
            if (!nearCopy(la, lb, curve.variety)) continue;
            std::string templates;
            for (const std::string& t : la.templates) templates += (templates.empty() ? "" : "+") + t;
            out.push_back({entryKey(world, levels[a].page, levels[a].entry) + " ~ " +
                               entryKey(world, levels[b].page, levels[b].entry),
                           number(levelDistance(la, lb)) + " points apart (" + templates + ")"});
        }
    }
    return out;
}

std::vector<GateBreak> familyShareBreaks(const PageCurve& curve, int world,
                                         const std::vector<PlacedLevel>& levels) {
    std::vector<const LevelFacts*> all;
    for (const PlacedLevel& l : levels) all.push_back(l.facts);
    const int cap = curve.mainFamilyCap(world);
    std::vector<GateBreak> out;
    for (const auto& [family, count] : mainFamilyCounts(all)) {
        // A count equal to the cap passes: with a cap of 6, a family that leads 7 levels breaks.
        if (count > cap)
            out.push_back(
                {"world" + std::to_string(world) + ": " + family,
                 "the main family of " + std::to_string(count) + " levels, at most " + std::to_string(cap)});
    }
    return out;
}

// Matches by key alone; neither the text nor the untried flag affects it. The first pass reports
// found breaks missing from the list, without testing their scope, so the caller has to pass
// breaks of that scope. The second pass reports listed keys that were not found.
std::vector<std::string> againstList(const std::string& name, const std::set<std::string>& listed,
                                     const std::string& scope, const std::vector<GateBreak>& found) {
    std::vector<std::string> faults;
    std::set<std::string> seen;
    for (const GateBreak& b : found) {
        seen.insert(b.key);
        if (!listed.count(b.key))
            faults.push_back("\"" + b.key + "\" is a new break, not in " + name + ": " + b.what);
    }
    for (const std::string& key : listed) {
        // Keys outside the scope were not checked in this call, so their absence from the found
        // breaks says nothing about them.
        if (!within(key, scope) || seen.count(key)) continue;
        const size_t entry = key.find(" entry ");
        // A single level's key is split for the message: "world0-5 entry 3" becomes "strike entry
        // 3 from world0-5's line". A pair's key also contains " entry ", so the " ~ " test keeps
        // it whole.
        if (entry != std::string::npos && key.find(" ~ ") == std::string::npos) {
            faults.push_back(key + " meets the gate now: strike " + key.substr(entry + 1) + " from " +
                             key.substr(0, entry) + "'s line of " + name);
        } else {
            faults.push_back("\"" + key + "\" meets the gate now: strike it from " + name);
        }
    }
    return faults;
}

}  // namespace levelrules
