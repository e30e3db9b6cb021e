// The checks a body's crossings pass before a cut: both edges' missing marks shared, the lists
// validated, and the chains of pieces an edge passes inside the body taken out.
#include "play/view/GameView.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using eng::Vec2;

// A point a test may leave out. With set false the record's setter is not called, so its missing
// mark stays as create() left it.
struct Point {
    bool set;
    Vec2 at;
};
constexpr Point kMissing{false, {0, 0}};

// Records named by letter, in list order, on pieces of their own (the 10 × 10 square at x = 20 × i)
// unless a case shares one.
class Records {
  public:
    // Without a piece the record gets a square of its own at 20 × the number of squares made so
    // far. A shared piece passed in does not count towards that number. The returned pointer stays
    // good for as long as this object lives.
    Intersection* add(const std::string& name, Point entry, Point exit, CuttablePolygon* piece = nullptr) {
        ForwardRefPtr<Intersection> record = Intersection::create();
        if (!piece) {
            ForwardRefPtr<CuttablePolygon> own = CuttablePolygon::create();
            const float x = 20.0f * static_cast<float>(pieces_.size());
            own->setAsBoxOfSizeAtOrigin(eng::Size(10, 10), Vec2(x, 0));
            pieces_.push_back(own);
            piece = own.get();
        }
        record->piece = piece;
        if (entry.set) record->setEntryPoint(entry.at);
        if (exit.set) record->setExitPoint(exit.at);
        // The list under test holds bare pointers, and the checks erase from it. This reference
        // keeps an erased record alive, so a test can still read it and its address still stands
        // for one name.
        held_.push_back(record);
        names_[record.get()] = name;
        list.push_back(record.get());
        return record.get();
    }
    std::string names(const std::vector<Intersection*>& of) const {
        // at() throws for a record that did not come through add(), so a foreign pointer in the
        // list fails the test instead of printing as an empty name.
        std::string out;
        for (Intersection* r : of) out += names_.at(r);
        return out;
    }
    std::string names() const { return names(list); }

    std::vector<Intersection*> list;

  private:
    std::vector<ForwardRefPtr<Intersection>> held_;
    std::vector<ForwardRefPtr<CuttablePolygon>> pieces_;
    std::map<const Intersection*, std::string> names_;
};

// Each record crosses its square at mid-height; "<" lacks the entry, ">" the exit, "v" passes
// through a corner, "=" runs along the bottom side.
void addByKind(Records& records, const std::string& name, char kind) {
    // This x has to agree with the square add() is about to make, which holds while each record
    // has its own piece and none has been taken out. The third record gets x = 40: its square
    // spans 40 to 50 and a whole crossing runs from (40, 5) to (50, 5).
    const float x = 20.0f * static_cast<float>(records.list.size());
    Point entry{true, {x, 5}}, exit{true, {x + 10, 5}};
    if (kind == '<') entry = kMissing;
    if (kind == '>') exit = kMissing;
    if (kind == 'v') entry = {true, {x, 0}};
    if (kind == '=') entry = {true, {x + 2, 0}}, exit = {true, {x + 8, 0}};
    records.add(name, entry, exit);
}

TEST(CrossingValidation, AListThatCannotMakeACleanCutIsEmptied) {
    struct Case {
        const char* kinds;  // one character per record: '.' a whole crossing, or a kind above
        bool kept;
    };
    // A lone record must be whole. Among several, one missing entry and one missing exit are still
    // accepted ("<.>"), but two of the same kind are not ("<.<"). A crossing through a corner or
    // along a side empties the list even between whole ones.
    const Case cases[] = {
        {"", true},     {".", true},    {"<", false},   {">", false},  {"v", false},
        {"=", false},   {"..", true},   {".<", true},   {"<.>", true}, {"<.<", false},
        {">.>", false}, {"..v", false}, {".=.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.kinds + "\"");
        Records records;
        std::string all;
        for (const char* k = c.kinds; *k; ++k) {
            // Letters follow the position, so "<.>" becomes "abc". The list has to come back
            // complete or empty; one that lost a single record matches neither expectation.
            const std::string name(1, static_cast<char>('a' + (k - c.kinds)));
            addByKind(records, name, *k);
            all += name;
        }
        GameView::checkIfSubIntersectionsAreValid(records.list);
        EXPECT_EQ(records.names(), c.kept ? all : "");
    }
}

TEST(CrossingValidation, BothEdgesShareTheMissingMarksOfAPiece) {
    Records zero, one;
    ForwardRefPtr<CuttablePolygon> shared = CuttablePolygon::create();
    ForwardRefPtr<CuttablePolygon> other = CuttablePolygon::create();
    // Both records must point to the same piece, since that is what pairs them across the two
    // edges. The a pair lacks its entry on edge zero and the b pair its exit on edge one, so marks
    // have to travel both ways.
    Intersection* a0 = zero.add("a", kMissing, {true, {10, 2}}, shared.get());
    Intersection* a1 = one.add("a", {true, {0, 8}}, {true, {10, 8}}, shared.get());
    Intersection* b1 = one.add("b", {true, {0, 1}}, kMissing, other.get());
    Intersection* b0 = zero.add("b", {true, {0, 3}}, {true, {5, 3}}, other.get());
    GameView::removeIntersectionsWithoutOpposite(zero.list, one.list);
    EXPECT_TRUE(a0->entryMissing && a1->entryMissing);
    // Only the mark that was missing is shared: the opposite end of each pair stays set on both
    // edges.
    EXPECT_FALSE(a0->exitMissing || a1->exitMissing);
    EXPECT_TRUE(b0->exitMissing && b1->exitMissing);
    EXPECT_FALSE(b0->entryMissing || b1->entryMissing);
}

TEST(CrossingValidation, AChainFollowsTheEdgeFromPieceToPieceWithinOneHundredth) {
    struct Record {
        const char* name;
        Point entry, exit;
    };
    struct Case {
        const char* name;
        std::vector<Record> records;
        const char* start;
        // True follows the edge forwards, from a record's exit to the next one's entry. False
        // follows it backwards, from a record's entry to the previous one's exit.
        bool entryMode;
        // The names still in the list afterwards. The start record goes with its chain in each
        // case, even when it links to nothing further.
        const char* left;
    };
    const Case cases[] = {
        {"begun inside: exit to entry",
         {{"a", {true, {10.005f, 0}}, {true, {20, 0}}},
          {"b", {true, {20, 0.009f}}, {true, {30, 0}}},
          {"c", {true, {40, 0}}, {true, {50, 0}}},
          {"s", kMissing, {true, {10, 0}}}},
         "s",
         true,
         "c"},
        {"a gap of 0.02 ends the chain",
         {{"a", {true, {10, 0}}, {true, {20, 0}}},
          {"b", {true, {20, 0.02f}}, {true, {30, 0}}},
          {"s", kMissing, {true, {10, 0}}}},
         "s",
         true,
         "b"},
        // One pass in list order: a record passed over before the chain reached it stays.
        {"passed over before the chain reached it",
         {{"b", {true, {20, 0}}, {true, {30, 0}}},
          {"a", {true, {10, 0}}, {true, {20, 0}}},
          {"s", kMissing, {true, {10, 0}}}},
         "s",
         true,
         "b"},
        {"ended inside: entry to exit",
         {{"s", {true, {30, 0}}, kMissing},
          {"b", {true, {20, 0}}, {true, {30, 0}}},
          {"a", {true, {10, 0}}, {true, {20, 0}}}},
         "s",
         false,
         ""},
        // A missing point matches nothing, also one that lies where the other record's point is.
        {"a missing exit links nothing",
         {{"s", kMissing, {true, {0, 0}}},
          {"a", {true, {0, 0}}, kMissing},
          {"b", {true, {0, 0}}, {true, {5, 0}}}},
         "s",
         true,
         "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Records records;
        // The start is found by name because its place varies: it stands last in some cases and
        // first in others, and one pass in list order makes that place matter.
        Intersection* start = nullptr;
        for (const Record& r : c.records) {
            Intersection* made = records.add(r.name, r.entry, r.exit);
            if (std::string(r.name) == c.start) start = made;
        }
        GameView::removeIntersectionsLinkedTo(start, records.list, c.entryMode);
        EXPECT_EQ(records.names(), c.left);
    }
}

TEST(CrossingValidation, TheBadChainStartsAtTheFirstRecordWithoutThePoint) {
    Records records;
    records.add("a", {true, {0, 0}}, {true, {10, 0}});
    records.add("s", kMissing, {true, {30, 0}});
    records.add("b", {true, {30, 0}}, {true, {40, 0}});
    records.add("t", kMissing, {true, {40, 0}});
    // False looks for a record without an exit. There is none here, so the list stays whole
    // although two records lack their entry.
    GameView::removeBadIntersections(records.list, false);
    EXPECT_EQ(records.names(), "asbt");
    // True starts at s, the first record without an entry. Its exit (30, 0) meets b's entry, so
    // both go. The chain then stands at (40, 0), but t has no entry to match, and a second bad
    // record is not taken up in the same call, so t stays.
    GameView::removeBadIntersections(records.list, true);
    EXPECT_EQ(records.names(), "at");
}

}  // namespace
