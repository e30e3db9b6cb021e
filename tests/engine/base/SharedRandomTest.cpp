/*
 * Checks the shared random generator for repeatable sequences, the exact engine behind it and the
 * limits of its integer and float ranges. The engine is one state shared by the whole process, so
 * each test seeds it before drawing and does not depend on what ran earlier.
 */
#include "engine/base/SharedRandom.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using eng::SharedRandom;

// Each call moves the shared engine on, so comparing two lists needs a reseed before each.
std::vector<int> draw(int n, int lo, int hi) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(SharedRandom::intInRange(lo, hi));
    return out;
}

TEST(SharedRandom, ReseedGivesTheSameSequence) {
    SharedRandom::seed(1234);
    auto first = draw(50, 0, 999);
    SharedRandom::seed(1234);
    EXPECT_EQ(draw(50, 0, 999), first);
    SharedRandom::seed(1235);
    EXPECT_NE(draw(50, 0, 999), first);
}

TEST(SharedRandom, IsTheStandardThirtyTwoBitMersenneTwister) {
    // The 10000th output of a default-seeded mt19937 is fixed by the C++ standard.
    SharedRandom::seed(5489u);
    // Skipping 9999 outputs makes the next one the 10000th.
    SharedRandom::engine().discard(9999);
    EXPECT_EQ(SharedRandom::engine()(), 4123659995u);
}

TEST(SharedRandom, IntegerRangesAreClosed) {
    SharedRandom::seed(7);
    struct Range {
        int lo, hi;
    };
    for (Range r : {Range{0, 1}, Range{0, 2}, Range{0, 4}, Range{-3, 3}}) {
        SCOPED_TRACE(r.lo);
        std::set<int> seen;
        for (int v : draw(2000, r.lo, r.hi)) {
            EXPECT_GE(v, r.lo);
            EXPECT_LE(v, r.hi);
            seen.insert(v);
        }
        // The widest range has 7 values, so 2000 draws are ample to meet each one.
        EXPECT_EQ(seen.size(), static_cast<size_t>(r.hi - r.lo + 1));
    }
    EXPECT_EQ(SharedRandom::intInRange(5, 5), 5);
    // An upper bound below the lower one answers the lower bound.
    EXPECT_EQ(SharedRandom::intInRange(5, 2), 5);
}

TEST(SharedRandom, FloatRangeStaysInsideAndCanReachTheTop) {
    SharedRandom::seed(11);
    for (int i = 0; i < 2000; ++i) {
        float v = SharedRandom::floatInRange(-1.0f, 2.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 2.0f);
    }
    // A range one float step wide must give both ends.
    const float lo = 1.0f;
    const float hi = std::nextafter(lo, 2.0f);
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) seen.insert(SharedRandom::floatInRange(lo, hi));
    EXPECT_TRUE(seen.count(hi));
    EXPECT_TRUE(seen.count(lo));
    // No float lies between lo and hi, so a third value would be outside the range.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(SharedRandom::floatInRange(3.0f, 3.0f), 3.0f);
}

}  // namespace
