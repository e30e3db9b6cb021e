/*
 * Picks the levels of one page from the candidates and orders them, or reports why no set fits.
 * choosePage first filters the candidates by the rules they meet on their own, then takes one for
 * each introduction, then fills the other places greedily and hands the full set to orderPage. If
 * the filling or the ordering fails, it starts again from the introductions with the candidates
 * shuffled, up to kAttempts times. The lambdas `blocked`, `take` and `starved` share the running
 * counts by reference, so whatever `take` adds changes what `blocked` answers next.
 */
#include "PageChoice.h"

#include "PageGates.h"
#include "PageOrder.h"
#include "Variety.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace levelrules {

namespace {

// Sets of candidates tried before a page is called starved.
constexpr int kAttempts = 200;

// Counts of candidates kept out, by rule.
struct Tally {
    // A sorted map, so the rules come out in the same order in every report.
    std::map<std::string, int> counts;
    void add(const std::string& rule) { ++counts[rule]; }
    std::string text() const {
        std::string out;
        for (const auto& [rule, n] : counts) out += "\n  " + rule + ": " + std::to_string(n);
        return out;
    }
};

// Reasons may carry figures or names after their first words. Matching by prefix folds them into
// one heading, so that the tally counts by rule instead of giving each par or template a line of
// its own.
std::string ruleOf(const std::string& reason) {
    if (reason.rfind("under a button", 0) == 0) return "under a button";
    // "par 4" → "par", "template x" → "template", the rest as it is.
    for (const char* rule : {"par", "naive", "template"}) {
        if (reason.rfind(rule, 0) == 0) return rule == std::string("par") ? "par outside the page's range"
                                               : rule == std::string("naive") ? "naive share above the ceiling"
                                                                              : "a template the page does not allow";
    }
    return reason;
}

}  // namespace

// The indexes in the result refer to `candidates`, not to the eligible ones. The failure paths
// return with `chosen` empty and the explanation in `report`.
PageChoice choosePage(const std::vector<Candidate>& candidates, const PageCurve& curve, int world, int page,
                      int levels, const WorldSoFar& around) {
    PageChoice out;
    const PageRow* row = curve.row(world, page);
    if (!row) {
        out.report = "no curve row for " + pageName(world, page);
        return out;
    }
    const VarietyRules& rules = curve.variety;
    const int cap = curve.mainFamilyCap(world);
    // Starts from the world's other pages and grows as `take` adds levels, so the world's cap
    // covers both together.
    std::map<std::string, int> used;  // main families of the world so far
    for (const LevelFacts& l : around.levels) ++used[l.mainFamily()];

    // The rules a candidate meets or breaks on its own.
    Tally tally;
    std::vector<int> eligible;
    for (size_t k = 0; k < candidates.size(); ++k) {
        const Candidate& c = candidates[k];
        if (!c.accepted) {
            tally.add("rejected by the solver");
            continue;
        }
        // A set, so that a candidate breaking one rule several times counts once for it. It may
        // still count under several rules, so the tally can add up to more than the number of
        // candidates kept out.
        std::set<std::string> broken;
        for (const std::string& b : levelRuleBreaks(c.facts, curve, world, page)) broken.insert(ruleOf(b));
        for (const LevelFacts& l : around.levels) {
            if (nearCopy(c.facts, l, rules)) {
                broken.insert("a near copy of a level of the world's other pages");
                break;
            }
        }
        if (used[c.facts.mainFamily()] >= cap) broken.insert("main family at the world's share");
        for (const std::string& b : broken) tally.add(b);
        if (broken.empty()) eligible.push_back(static_cast<int>(k));
    }

    std::vector<int> chosen;
    std::map<int, int> fixed;  // entry → index into chosen
    std::map<std::string, int> shapes, pageFamilies;
    int outsideMostly = 0;
    int cutAllWins = 0;
    int chains = 0;
    // A required share rounds up and an allowed share rounds down: with 10 levels, 0.25 asks for 3
    // chained levels but allows 2 cut-all wins. The 1e-9 keeps a product that floating point puts
    // a hair off a whole number from shifting the result by a level.
    const int chainsWanted = static_cast<int>(std::ceil(row->chained * levels - 1e-9));
    const int cutAllAllowed = static_cast<int>(std::floor(row->cutAll * levels + 1e-9));
    // How many levels may lie outside the "mostly" range; without that range the limit is the
    // whole page and so has no effect. mostlyAtLeast works from the world's levelsPerPage, so
    // `levels` is expected to equal it. With 10 levels and no mostlyOver, 8 must lie inside and 2
    // may lie outside.
    const int outsideAllowed = row->hasMostly ? levels - curve.mostlyAtLeast(world, page) : levels;
    // A third of the page rounded up, but at least 2: 10 levels allow 4 of a family, 3 levels
    // allow 2.
    const int perFamilyOnPage = std::max(2, (levels + 2) / 3);
    auto outside = [&](const LevelFacts& f) {
        return row->hasMostly && (f.par < row->mostlyLow || f.par > row->mostlyHigh);
    };
    // Why a candidate cannot join the page as it stands (empty: it can).
    auto blocked = [&](int k) -> std::string {
        const LevelFacts& f = candidates[static_cast<size_t>(k)].facts;
        // The first test that matches gives the reason, so a report counts a candidate under one
        // page rule even if several would keep it out.
        if (std::find(chosen.begin(), chosen.end(), k) != chosen.end()) return "already chosen";
        for (int c : chosen) {
            const LevelFacts& other = candidates[static_cast<size_t>(c)].facts;
            if (nearCopy(f, other, rules)) return "a near copy of a level of the page";
            if (f.mainFamily() == other.mainFamily() && f.shape == other.shape)
                return "main family and solution shape of a level of the page";
        }
        // Eligible candidates passed this test once, but `used` has grown with the levels taken
        // since.
        if (used[f.mainFamily()] >= cap) return "main family at the world's share";
        // Looked up, not indexed: an empty count would make the family look taken.
        const auto onPage = pageFamilies.find(f.mainFamily());
        if (onPage != pageFamilies.end() && onPage->second >= perFamilyOnPage)
            return "main family on a third of the page (neighbours)";
        // Indexing may add a shape with a count of zero. That does no harm here, since `shapes` is
        // read by its counts and not by its size, unlike pageFamilies.
        if (page >= rules.shapesFrom && shapes[f.shape] >= rules.sameShapePerPage) return "solution shape on sameShapePerPage levels";
        if (outside(f) && outsideMostly >= outsideAllowed) return "par outside \"mostly\" on a quarter of the page";
        if (f.cutAllWon && cutAllWins >= cutAllAllowed) return "cut-all wins on the page's share";
        return "";
    };
    // Call it only for a candidate that `blocked` has just let through, as it checks nothing
    // itself. Every count it changes must also be saved after the introductions and restored at
    // the start of an attempt, or one attempt would leak into the next.
    auto take = [&](int k) {
        const LevelFacts& f = candidates[static_cast<size_t>(k)].facts;
        chosen.push_back(k);
        ++used[f.mainFamily()];
        ++pageFamilies[f.mainFamily()];
        ++shapes[f.shape];
        outsideMostly += outside(f) ? 1 : 0;
        cutAllWins += f.cutAllWon ? 1 : 0;
        chains += f.chained ? 1 : 0;
    };
    // Writes the explanation to out.report, replacing what was there, and leaves it to the caller
    // to stop or go on. It judges the page as chosen at that moment, so it has to run before the
    // counts are reset.
    auto starved = [&](const std::string& what, const std::vector<int>& pool) {
        Tally now;
        for (int k : pool) {
            // Candidates that failed the level rules are already counted in `tally`.
            if (std::find(eligible.begin(), eligible.end(), k) == eligible.end()) continue;
            const std::string why = blocked(k);
            // An empty reason means the candidate could join by itself, but the place was held for
            // a new family or a chained level.
            if (why != "already chosen") now.add(why.empty() ? "would fit but another rule needs a different one" : why);
        }
        std::ostringstream s;
        s << pageName(world, page) << ": " << what << " (" << chosen.size() << " of " << levels << " levels chosen; "
          << candidates.size() << " candidates, " << eligible.size() << " meet the level rules)\n"
          << "candidates kept out by the level rules:" << tally.text() << "\n"
          << "eligible candidates kept out by the page as chosen:" << now.text();
        // What the page has used up, for the next proposals to bring something else.
        std::string full;
        for (const auto& [shape, n] : shapes) {
            if (n >= rules.sameShapePerPage) full += " " + shape;
        }
        if (!full.empty()) s << "\nsolution shapes the page has all it may of:" << full;
        out.report = s.str();
    };

    // The hand-laid introductions first, each at its entry: the easiest of its candidates.
    for (const Intro& intro : row->intros) {
        std::vector<int> pool;
        for (size_t k = 0; k < candidates.size(); ++k) {
            // The template lists must match exactly, order included. Candidates that are accepted
            // but not eligible stay in this pool so that a failure can name them.
            if (candidates[k].accepted && candidates[k].facts.templates == intro.templates) pool.push_back(static_cast<int>(k));
        }
        int best = -1;
        for (int k : pool) {
            if (std::find(eligible.begin(), eligible.end(), k) == eligible.end() || !blocked(k).empty()) continue;
            if (best < 0 || easier(candidates[static_cast<size_t>(k)].facts, candidates[static_cast<size_t>(best)].facts))
                best = k;
        }
        // A missing introduction ends the choice at once, without further attempts. The
        // introductions are taken in row order, so one taken earlier may be what blocks this one.
        if (best < 0) {
            std::string names;
            for (const std::string& t : intro.templates) names += (names.empty() ? "" : "+") + t;
            starved("no candidate for the intro at entry " + std::to_string(intro.at) + " (" + names + ", " +
                        std::to_string(pool.size()) + " solved)",
                    pool);
            // Each of its candidates with what kept it out on its own.
            out.report += "\nthe intro's candidates:";
            for (int k : pool) {
                const Candidate& c = candidates[static_cast<size_t>(k)];
                std::string why;
                // These are the level rules alone. "fits the level rules" therefore points to
                // another cause, such as the world's family share, a near copy, or a level already
                // taken for the page.
                for (const std::string& b : levelRuleBreaks(c.facts, curve, world, page)) why += (why.empty() ? "" : ", ") + b;
                out.report += "\n  candidate " + std::to_string(c.id) + ": " + (why.empty() ? "fits the level rules" : why);
            }
            return out;
        }
        // Read before `take` appends, so the size is the index the introduction is about to get.
        fixed[intro.at] = static_cast<int>(chosen.size());
        take(best);
    }

    // The rest: a family the page lacks while it needs more, else the family the world has used
    // least; among equals the candidate proposed first. A page that starves so is tried again
    // with the equals taken in other (fixed) orders: another set may fit where the first did not.
    // A family the page brings in waits for the introduction that teaches it: each candidate's
    // first entry after the introductions of the families it uses.
    std::vector<int> earliestEntry(candidates.size(), 0);
    for (size_t k = 0; k < candidates.size(); ++k) {
        for (const std::string& t : candidates[k].facts.templates) {
            // A negative entry means there is no introduction to wait for. A level whose families
            // are introduced at entries 0 and 3 may come at entry 4 or later; one with no such
            // family keeps 0.
            const int at = introductionAt(curve, world, page, t);
            if (at >= 0) earliestEntry[k] = std::max(earliestEntry[k], at + 1);
        }
    }
    const int needFamilies = familiesRequired(rules, page);
    // The state just after the introductions, from which every attempt restarts. The introductions
    // stay at the front of `chosen`, which keeps the indexes in `fixed` valid throughout.
    const std::vector<int> introsChosen = chosen;
    const std::map<std::string, int> usedBefore = used, shapesBefore = shapes, familiesBefore = pageFamilies;
    const int outsideBefore = outsideMostly;
    const int chainsBefore = chains, cutAllBefore = cutAllWins;
    // The fixed seed makes the same input give the same page. The generator runs on between
    // attempts, so they get different orders.
    std::mt19937 shuffle(1);
    std::string firstReport;
    size_t mostChosen = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        chosen = introsChosen;
        used = usedBefore;
        shapes = shapesBefore;
        pageFamilies = familiesBefore;
        outsideMostly = outsideBefore;
        chains = chainsBefore;
        cutAllWins = cutAllBefore;
        std::vector<int> pool = eligible;
        // The first attempt keeps the order in which the candidates were proposed. Later ones
        // shuffle by hand with swaps, since the result of std::shuffle may differ between standard
        // libraries.
        for (size_t k = pool.size(); attempt > 0 && k > 1; --k) std::swap(pool[k - 1], pool[shuffle() % k]);
        bool full = true;
        while (static_cast<int>(chosen.size()) < levels) {
            const int left = levels - static_cast<int>(chosen.size());
            const int missing = std::max(0, needFamilies - static_cast<int>(pageFamilies.size()));
            int best = -1;
            for (int k : pool) {
                if (!blocked(k).empty()) continue;
                const LevelFacts& f = candidates[static_cast<size_t>(k)].facts;
                const bool fresh = pageFamilies.find(f.mainFamily()) == pageFamilies.end();
                // Once the families still missing need all the places left, only a new family may
                // be taken. With 3 places left and 2 of 5 families present, 3 are missing, so a
                // family already on the page is passed over.
                if (missing >= left && !fresh) continue;
                // The places left are the chains the row still asks for.
                if (chainsWanted - chains >= left && !f.chained) continue;
                if (best < 0) {
                    best = k;
                    continue;
                }
                const LevelFacts& b = candidates[static_cast<size_t>(best)].facts;
                const bool bestFresh = pageFamilies.find(b.mainFamily()) == pageFamilies.end();
                // The preferences are ranked: new family, then chained, then the family least used
                // in the world. Where two candidates differ on a higher one, `continue` keeps the
                // lower ones from overturning it.
                if (missing > 0 && fresh != bestFresh) {
                    if (fresh) best = k;
                    continue;
                }
                // Chains first while the page has fewer than its row asks for.
                if (chains < chainsWanted && f.chained != b.chained) {
                    if (f.chained) best = k;
                    continue;
                }
                // Strictly less, so that on a tie the candidate earlier in the pool stays. This is
                // what lets the shuffle lead to a different set.
                if (used[f.mainFamily()] < used[b.mainFamily()]) best = k;
            }
            if (best < 0) {
                // Keeps the report of the attempt that got furthest. It needs its own copy,
                // because the next call of `starved` overwrites out.report; the test for an empty
                // report lets the first failure in even with nothing chosen.
                if (chosen.size() > mostChosen || firstReport.empty()) {
                    mostChosen = chosen.size();
                    starved(missing >= left ? "too few template families (" + std::to_string(pageFamilies.size()) +
                                                  " of " + std::to_string(needFamilies) + " needed)"
                                            : "too few candidates that fit",
                            eligible);
                    firstReport = out.report;
                }
                full = false;
                break;
            }
            take(best);
        }
        if (!full) continue;
        std::vector<const LevelFacts*> facts;
        std::vector<int> earliest;
        // `facts` and `earliest` run parallel to `chosen`, as the indexes in `fixed` and in the
        // returned order count along that list.
        for (int k : chosen) {
            facts.push_back(&candidates[static_cast<size_t>(k)].facts);
            earliest.push_back(earliestEntry[static_cast<size_t>(k)]);
        }
        const std::vector<int> order = orderPage(facts, fixed, around.before, around.after, earliest);
        // An empty order means this set cannot be arranged, so another set is tried.
        if (order.empty()) {
            if (chosen.size() > mostChosen || firstReport.empty()) {
                mostChosen = chosen.size();
                starved("no order keeps neighbouring levels of different main families and new families after "
                        "their introductions",
                        eligible);
                firstReport = out.report;
            }
            continue;
        }
        // Two steps of indexing: the order gives places in the local `chosen`, which in turn holds
        // candidate indexes.
        for (int k : order) out.chosen.push_back(chosen[static_cast<size_t>(k)]);
        std::ostringstream s;
        s << pageName(world, page) << ": " << levels << " levels from " << eligible.size() << " eligible of "
          << candidates.size() << " candidates; " << pageFamilies.size() << " families";
        if (attempt > 0) s << " (choice " << attempt + 1 << ")";
        out.report = s.str();
        return out;
    }
    // Reached when no attempt gave a page; out.chosen is still empty, which marks the failure.
    out.report = firstReport + "\n(" + std::to_string(kAttempts) + " choices tried; the fullest shown)";
    return out;
}

}  // namespace levelrules
