#include "PageOrder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

namespace levelrules {

bool easier(const LevelFacts& a, const LevelFacts& b) {
    return std::make_tuple(a.par, -a.naive, a.effectsCount, a.winFrame) <
           std::make_tuple(b.par, -b.naive, b.effectsCount, b.winFrame);
}

namespace {

// The sorted levels in waves: each wave the easiest left but one, then a harder one than the
// next wave's start; the last wave all that is left, rising to the hardest.
std::vector<int> waves(std::vector<int> sorted, size_t width) {
    std::vector<int> out;
    while (sorted.size() > width + 1) {
        const size_t peak = std::min(2 * width - 3, sorted.size() - 2);
        std::vector<int> wave(sorted.begin(), sorted.begin() + static_cast<long>(width - 1));
        wave.push_back(sorted[peak]);
        out.insert(out.end(), wave.begin(), wave.end());
        sorted.erase(sorted.begin() + static_cast<long>(peak));
        sorted.erase(sorted.begin(), sorted.begin() + static_cast<long>(width - 1));
    }
    out.insert(out.end(), sorted.begin(), sorted.end());
    return out;
}

}  // namespace

std::vector<int> orderPage(const std::vector<const LevelFacts*>& levels, const std::map<int, int>& fixed,
                           const std::string& before) {
    const int n = static_cast<int>(levels.size());
    std::vector<int> order(static_cast<size_t>(n), -1);
    std::vector<bool> placed(static_cast<size_t>(n), false);
    for (const auto& [at, level] : fixed) {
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
    const size_t width = std::max<size_t>(3, static_cast<size_t>(std::lround(free.size() / 4.0)));
    const std::vector<int> sequence = waves(free, width);
    std::vector<int> slots;
    for (int k = 0; k < n; ++k) {
        if (order[static_cast<size_t>(k)] < 0) slots.push_back(k);
    }
    for (size_t k = 0; k < slots.size(); ++k) order[static_cast<size_t>(slots[k])] = sequence[k];

    auto family = [&](int slot) -> const std::string& {
        static const std::string none;
        if (slot < 0) return before;
        if (slot >= n) return none;
        return levels[static_cast<size_t>(order[static_cast<size_t>(slot)])]->mainFamily();
    };
    auto clash = [&](int slot) {
        if (slot < 0 || slot >= n) return false;
        const std::string& f = family(slot);
        return (!f.empty() && f == family(slot - 1)) || (slot + 1 < n && f == family(slot + 1));
    };
    std::vector<bool> movable(static_cast<size_t>(n), true);
    for (const auto& [at, level] : fixed) movable[static_cast<size_t>(at)] = false;
    // The page's hardest stays last: it may only trade places with a level as hard.
    const int last = slots.empty() ? -1 : slots.back();
    for (int pass = 0; pass < 4; ++pass) {
        bool clean = true;
        for (int i = 0; i < n; ++i) {
            if (!clash(i)) continue;
            clean = false;
            // The nearest in difficulty among the swaps that leave both places clear.
            int best = -1, bestGap = 0;
            for (int s : {i, i - 1}) {
                if (s < 0 || !movable[static_cast<size_t>(s)]) continue;
                for (int j = 0; j < n; ++j) {
                    if (j == s || !movable[static_cast<size_t>(j)]) continue;
                    const int a = order[static_cast<size_t>(s)], b = order[static_cast<size_t>(j)];
                    if ((s == last || j == last) && (easier(*levels[a], *levels[b]) || easier(*levels[b], *levels[a])))
                        continue;
                    std::swap(order[static_cast<size_t>(s)], order[static_cast<size_t>(j)]);
                    const bool ok = !clash(s) && !clash(j) && !clash(s - 1) && !clash(s + 1) && !clash(j - 1) &&
                                    !clash(j + 1);
                    std::swap(order[static_cast<size_t>(s)], order[static_cast<size_t>(j)]);
                    const int gap = std::abs(rank[static_cast<size_t>(a)] - rank[static_cast<size_t>(b)]) +
                                    std::abs(s - j);
                    if (ok && (best < 0 || gap < bestGap)) {
                        best = s * n + j;
                        bestGap = gap;
                    }
                }
            }
            if (best >= 0) std::swap(order[static_cast<size_t>(best / n)], order[static_cast<size_t>(best % n)]);
        }
        if (clean) return order;
    }
    for (int i = 0; i < n; ++i) {
        if (clash(i)) return {};
    }
    return order;
}

}  // namespace levelrules
