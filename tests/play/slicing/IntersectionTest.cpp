// One blade edge's crossing of a piece: dropping bad crossings and building the two halves.
#include "play/slicing/Intersection.h"

#include "OutlineText.h"

#include "core/shapes/Polygon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::Vec2;

ForwardRefPtr<CuttablePolygon> pieceOf(const std::vector<Vec2>& vertices) {
    ForwardRefPtr<CuttablePolygon> piece = CuttablePolygon::create();
    // The order is kept as given. The tests pass their corners counter-clockwise, and the expected
    // halves below depend on that direction.
    for (const Vec2& v : vertices) piece->addVertex(v);
    return piece;
}

// The square (0, 0)–(10, 10), counter-clockwise from its lower-left corner.
const std::vector<Vec2> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

struct Point {
    bool set;
    Vec2 at;
};
constexpr Point kMissing{false, {0, 0}};

// Builds a record as a blade edge would leave it: an end that is not set keeps its missing mark
// from create().
ForwardRefPtr<Intersection> crossing(CuttablePolygon* piece, Point entry, Point exit) {
    ForwardRefPtr<Intersection> record = Intersection::create();
    record->piece = piece;
    if (entry.set) record->setEntryPoint(entry.at);
    if (exit.set) record->setExitPoint(exit.at);
    return record;
}

TEST(Intersection, ANewRecordHasBothPointsMissingAndNothingElse) {
    ForwardRefPtr<Intersection> record = Intersection::create();
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->entryMissing);
    EXPECT_TRUE(record->exitMissing);
    EXPECT_FALSE(record->isValid());
    EXPECT_EQ(record->piece, nullptr);
    EXPECT_FALSE(record->leftHalf);
    EXPECT_FALSE(record->rightHalf);
    EXPECT_FALSE(record->isLinked);
    EXPECT_EQ(record->edgeIndex, 0);
    record->setExitPoint(Vec2(1, 2));
    // One point is enough for isValid(), so it does not tell whether a record can be split;
    // splitPolygon() needs both.
    EXPECT_TRUE(record->isValid());
}

TEST(Intersection, ClearDropsCrossingsThroughAVertexOrAlongASide) {
    struct Case {
        const char* name;
        Point entry, exit;
        bool dropped;
    };
    // The pairs of near cases fence in the tolerances. An exit 8e-5 from a corner is on it, one
    // 2e-4 away is not. Beside the left side the cross product is 5e-6 × 10 = 5e-5, which counts
    // as along it, against 5e-4 × 10 = 5e-3, which does not. Both points must lie on the same side
    // for a drop.
    const Case cases[] = {
        {"straight through", {true, {0, 5}}, {true, {10, 5}}, false},
        {"entry on a vertex", {true, {0, 0}}, {true, {10, 5}}, true},
        {"exit within 1e-4 of a vertex", {true, {0, 5}}, {true, {10, 10.00008f}}, true},
        {"exit 2e-4 from a vertex", {true, {0, 5}}, {true, {10, 9.9998f}}, false},
        {"along the left side", {true, {0, 2}}, {true, {0, 8}}, true},
        {"along the bottom, backwards", {true, {7, 0}}, {true, {3, 0}}, true},
        // The side test is the raw cross product, not scaled by the side's length (10 here).
        {"along a side, 5e-6 off it", {true, {0.000005f, 2}}, {true, {0.000005f, 8}}, true},
        {"beside a side, 5e-4 off it", {true, {0.0005f, 2}}, {true, {0.0005f, 8}}, false},
        {"entry on no side's line", {true, {3, 3}}, {true, {0, 8}}, false},
        {"a point missing", {true, {0, 0}}, kMissing, false},
    };
    ForwardRefPtr<CuttablePolygon> piece = pieceOf(kSquare);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record per case, because a dropped one has lost both its marks and would spoil
        // the next comparison.
        ForwardRefPtr<Intersection> record = crossing(piece.get(), c.entry, c.exit);
        record->clear();
        // A drop marks both ends missing, whichever of them was at fault. With one end missing
        // from the start, clear() leaves the other alone, even on a corner.
        EXPECT_EQ(record->entryMissing, c.dropped || !c.entry.set);
        EXPECT_EQ(record->exitMissing, c.dropped || !c.exit.set);
    }
}

TEST(Intersection, SplitPolygonBuildsEachSideCounterClockwiseTheRightHalfLeftOfTheStroke) {
    struct Case {
        const char* name;
        Vec2 entry, exit;
        // The right half lists entry, exit and then the corners left of the stroke. The left half
        // lists entry, the corners right of the stroke and then exit. Going rightwards at y = 5,
        // the corners (10, 10) and (0, 10) therefore fall to the right half. Both orders run
        // counter-clockwise.
        std::vector<Vec2> right, left;
    };
    const Case cases[] = {
        {"rightwards across the middle",
         {0, 5},
         {10, 5},
         {{0, 5}, {10, 5}, {10, 10}, {0, 10}},
         {{0, 5}, {0, 0}, {10, 0}, {10, 5}}},
        {"leftwards across the middle",
         {10, 5},
         {0, 5},
         {{10, 5}, {0, 5}, {0, 0}, {10, 0}},
         {{10, 5}, {10, 10}, {0, 10}, {0, 5}}},
        // The left side's vertices run over the end of the list and on from its start.
        {"upwards, the left side wrapping",
         {5, 0},
         {5, 10},
         {{5, 0}, {5, 10}, {0, 10}, {0, 0}},
         {{5, 0}, {10, 0}, {10, 10}, {5, 10}}},
        // Vertices on the end points take no part: the end points stand for them.
        {"corner to corner", {0, 0}, {10, 10}, {{0, 0}, {10, 10}, {0, 10}}, {{0, 0}, {10, 0}, {10, 10}}},
        {"a corner cut off",
         {5, 0},
         {0, 5},
         {{5, 0}, {0, 5}, {0, 0}},
         {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}}},
        // With no vertex left of the line neither half gets a vertex.
        {"the piece wholly right of the line", {20, 10}, {20, 0}, {}, {}},
    };
    ForwardRefPtr<CuttablePolygon> piece = pieceOf(kSquare);
    // A recognisable id, to see that both halves take it over from the piece.
    piece->uniqueID = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForwardRefPtr<Intersection> record = crossing(piece.get(), {true, c.entry}, {true, c.exit});
        // The flag picks the half: true builds rightHalf, false builds leftHalf. Each call leaves
        // the other half as it is.
        record->splitPolygon(true);
        record->splitPolygon(false);
        ASSERT_TRUE(record->rightHalf);
        ASSERT_TRUE(record->leftHalf);
        // The text is compared from the first vertex on, so the same outline begun at another
        // corner counts as different. Coordinates are compared to the six decimals that are
        // printed.
        EXPECT_EQ(slicing_test::outlineText(record->rightHalf->vertices), slicing_test::outlineText(c.right));
        EXPECT_EQ(slicing_test::outlineText(record->leftHalf->vertices), slicing_test::outlineText(c.left));
        for (CuttablePolygon* half : {record->rightHalf.get(), record->leftHalf.get()}) {
            // A winding direction needs at least three vertices; in the last case the halves exist
            // but are empty.
            if (half->vertices.size() >= 3) EXPECT_TRUE(half->isCCW());
            // Each half leads back to the record that made it.
            EXPECT_EQ(half->intersection, record.get());
            EXPECT_EQ(half->uniqueID, 7);
        }
        EXPECT_TRUE(record->rightHalf->isRightHalf);
        EXPECT_FALSE(record->leftHalf->isRightHalf);
    }
}

TEST(Intersection, SplitPolygonWaitsForBothPoints) {
    ForwardRefPtr<CuttablePolygon> piece = pieceOf(kSquare);
    // Once with only the entry and once with only the exit: neither end alone may produce a half.
    for (const auto& [entry, exit] :
         {std::pair<Point, Point>{{true, {0, 5}}, kMissing}, {kMissing, {true, {10, 5}}}}) {
        ForwardRefPtr<Intersection> record = crossing(piece.get(), entry, exit);
        record->splitPolygon(true);
        record->splitPolygon(false);
        EXPECT_FALSE(record->rightHalf);
        EXPECT_FALSE(record->leftHalf);
    }
}

TEST(Intersection, ASecondSplitReplacesTheHalfItHeld) {
    ForwardRefPtr<CuttablePolygon> piece = pieceOf(kSquare);
    ForwardRefPtr<Intersection> record = crossing(piece.get(), {true, {0, 5}}, {true, {10, 5}});
    record->splitPolygon(true);
    // This reference keeps the first half alive. Were it freed, the second could be given the same
    // address and the comparison of pointers would prove nothing.
    ForwardRefPtr<CuttablePolygon> first = record->rightHalf;
    record->splitPolygon(true);
    EXPECT_NE(record->rightHalf.get(), first.get());
    // Four vertices again, not eight: the second split builds a new outline instead of adding to
    // the old one.
    EXPECT_EQ(record->rightHalf->vertices.size(), 4u);
}

}  // namespace
