/*
 * Arranges a page's levels so that difficulty rises in waves and neighbouring main families
 * differ. orderPage sets the fixed entries, sorts the rest with easier and has waves propose a
 * sequence; a backtracking search then fills the free entries from first to last, trying levels
 * close to that proposal first. Levels are handled as indices into the caller's list, and the
 * result holds those indices. An empty result can mean bad fixed entries, a clash, a failed search
 * or a page without levels.
 */
#include "PageOrder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <tuple>

namespace levelrules {

bool easier(const LevelFacts& a, const LevelFacts& b) {
    // The naive share is negated so that a higher share sorts as easier. Levels equal in all four
    // values are neither easier, and the stable sort in orderPage then keeps them in list order.
    return std::make_tuple(a.par, -a.naive, a.effectsCount, a.winFrame) <
           std::make_tuple(b.par, -b.naive, b.effectsCount, b.winFrame);
}

namespace {

// The sorted levels in waves: each wave the easiest left but one, then a harder one than the
// next wave's start; the last wave all that is left, rising to the hardest.
std::vector<int> waves(std::vector<int> sorted, size_t width) {
    std::vector<int> out;
    while (sorted.size() > width + 1) {
        // With width 3 and levels 0 to 11 by difficulty, the waves come out as 0 1 3, 2 4 6, 5 7 9
        // and 8 10 11. The bound of size - 2 holds the hardest level back for the last wave.
        const size_t peak = std::min(2 * width - 3, sorted.size() - 2);
        std::vector<int> wave(sorted.begin(), sorted.begin() + static_cast<long>(width - 1));
        wave.push_back(sorted[peak]);
        out.insert(out.end(), wave.begin(), wave.end());
        // The peak lies behind the first width - 1 levels, so it is erased before them; the other
        // way round its index would have shifted.
        sorted.erase(sorted.begin() + static_cast<long>(peak));
        sorted.erase(sorted.begin(), sorted.begin() + static_cast<long>(width - 1));
    }
    out.insert(out.end(), sorted.begin(), sorted.end());
    return out;
}

}  // namespace

std::vector<int> orderPage(const std::vector<const LevelFacts*>& levels, const std::map<int, int>& fixed,
                           const std::string& before, const std::string& after,
                           const std::vector<int>& earliest) {
    const int n = static_cast<int>(levels.size());
    std::vector<int> order(static_cast<size_t>(n), -1);
    std::vector<bool> placed(static_cast<size_t>(n), false);
    for (const auto& [at, level] : fixed) {
        // The map's keys rule out two levels at one entry, and placed catches one level at two
        // entries. Together they keep the free levels and free entries equal in number, which the
        // filling of slots below relies on.
        if (at < 0 || at >= n || level < 0 || level >= n || placed[static_cast<size_t>(level)]) return {};
        order[static_cast<size_t>(at)] = level;
        placed[static_cast<size_t>(level)] = true;
    }
    std::vector<int> free;
    for (int k = 0; k < n; ++k) {
        if (!placed[static_cast<size_t>(k)]) free.push_back(k);
    }
    std::stable_sort(free.begin(), free.end(), [&](int a, int b) { return easier(*levels[a], *levels[b]); });
    std::vector<int> rank(static_cast<size_t>(n), 0);
    for (size_t k = 0; k < free.size(); ++k) rank[static_cast<size_t>(free[k])] = static_cast<int>(k);
    // Aims at about four waves: 20 free levels give a width of 5. At width 2 the peak would be
    // index 1 and the order would simply rise, so 3 is the least that gives a drop after a wave.
    const size_t width = std::max<size_t>(3, static_cast<size_t>(std::lround(free.size() / 4.0)));
    const std::vector<int> sequence = waves(free, width);
    std::vector<int> slots;
    for (int k = 0; k < n; ++k) {
        if (order[static_cast<size_t>(k)] < 0) slots.push_back(k);
    }
    for (size_t k = 0; k < slots.size(); ++k) order[static_cast<size_t>(slots[k])] = sequence[k];

    // The waves as they are when no neighbours clash; else the nearest order that keeps them
    // apart: slot by slot, the levels nearest in difficulty to the wave's first.
    std::vector<int> desired = order;
    const int hardest = free.empty() ? -1 : free.back();
    const int last = slots.empty() ? -1 : slots.back();
    std::vector<bool> used(static_cast<size_t>(n), false);
    std::vector<int> placedAt(static_cast<size_t>(n), -1);
    for (const auto& [at, level] : fixed) placedAt[static_cast<size_t>(at)] = level;
    auto familyAt = [&](int slot) -> const std::string* {
        if (slot < 0) return &before;
        if (slot == n) return &after;
        // Null means the entry is still undecided, so it cannot clash yet; the pair is tested when
        // that entry is filled.
        if (slot > n || placedAt[static_cast<size_t>(slot)] < 0) return nullptr;
        return &levels[static_cast<size_t>(placedAt[static_cast<size_t>(slot)])]->mainFamily();
    };
    // Bounds the search by the number of entries it tries to fill. Once spent, the search unwinds
    // and the page gets the same empty result as one with no solution.
    long budget = 200000;
    std::function<bool(size_t)> place = [&](size_t s) -> bool {
        if (s == slots.size()) return true;
        if (--budget < 0) return false;
        const int slot = slots[s];
        // Left: can the families still keep apart?
        std::map<std::string, int> left;
        for (int k : free) {
            if (!used[static_cast<size_t>(k)]) ++left[levels[static_cast<size_t>(k)]->mainFamily()];
        }
        const int remaining = static_cast<int>(slots.size() - s);
        for (const auto& [f, count] : left) {
            if (count > (remaining + 1) / 2) return false;
        }
        std::vector<int> choices;
        for (int k : free) {
            if (!used[static_cast<size_t>(k)]) choices.push_back(k);
        }
        // Choices are tried by distance in rank from the proposed level: for rank 5 the order is
        // 5, 4, 6, 3, 7, the easier first on a tie. The proposal itself therefore comes out
        // unchanged when nothing rules it out.
        const int want = rank[static_cast<size_t>(desired[static_cast<size_t>(slot)])];
        std::stable_sort(choices.begin(), choices.end(), [&](int a, int b) {
            return std::abs(rank[static_cast<size_t>(a)] - want) < std::abs(rank[static_cast<size_t>(b)] - want);
        });
        for (int k : choices) {
            // A level past the end of earliest has no limit, and fixed levels are not held to it.
            if (static_cast<size_t>(k) < earliest.size() && slot < earliest[static_cast<size_t>(k)]) continue;
            const std::string& f = levels[static_cast<size_t>(k)]->mainFamily();
            const std::string* previous = familyAt(slot - 1);
            const std::string* next = familyAt(slot + 1);
            if ((previous && !f.empty() && *previous == f) || (next && !f.empty() && *next == f)) continue;
            // Applies when the page's last entry is free; a level as hard as the hardest may also
            // end the page.
            if (slot == last && last == n - 1 && easier(*levels[static_cast<size_t>(k)], *levels[static_cast<size_t>(hardest)]))
                continue;
            used[static_cast<size_t>(k)] = true;
            placedAt[static_cast<size_t>(slot)] = k;
            if (place(s + 1)) return true;
            used[static_cast<size_t>(k)] = false;
            placedAt[static_cast<size_t>(slot)] = -1;
        }
        return false;
    };
    // Fixed neighbours that clash leave nothing to choose.
    for (int k = 0; k <= n; ++k) {
        const std::string* a = familyAt(k);
        const std::string* b = familyAt(k - 1);
        if (a && b && !a->empty() && *a == *b) return {};
    }
    if (!place(0)) return {};
    return placedAt;
}

}  // namespace levelrules
