// Piece ids and the overlap matrix: which pieces of one body ignore each other.
#include "play/elements/CuttableComposedShape.h"
#include "play/elements/CuttableOverlapMatrix.h"
#include "play/elements/CuttablePolygon.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The matrix tests use a piece only as a carrier of its id, so it gets no outline and belongs to
// no body. The id is taken as given, which lets a test pass one outside the matrix or below zero.
ForwardRefPtr<CuttablePolygon> piece(int32_t id) {
    ForwardRefPtr<CuttablePolygon> p = CuttablePolygon::create();
    p->uniqueID = id;
    return p;
}

// The set cells, row by row, as "i,j".
std::vector<std::string> setCells(const CuttableOverlapMatrix& m) {
    // The list holds every set cell, so comparing it with an expected list also shows that no
    // other cell was set. The row by row order is what the expected lists below are written in.
    std::vector<std::string> cells;
    for (int32_t i = 0; i < m.size; ++i) {
        for (int32_t j = 0; j < m.size; ++j) {
            if (m.cell(i, j)) cells.push_back(std::to_string(i) + "," + std::to_string(j));
        }
    }
    return cells;
}

// A body of `count` square pieces, numbered as element creation numbers a cuttable body.
ForwardRefPtr<CuttableComposedShape> bodyOfPieces(int count) {
    // The squares are 10 wide and their centres 10 apart, so three pieces sit at x 0, 10 and 20
    // and touch edge to edge.
    ForwardRefPtr<CuttableComposedShape> body = CuttableComposedShape::create();
    for (int i = 0; i < count; ++i) {
        CuttablePolygon* p = CuttablePolygon::create();
        p->setAsBoxOfSizeAtCenter(eng::Size(10, 10), eng::Vec2(10.0f * i, 0));
        body->addShape(p);
    }
    // Ids are handed out once all pieces are in the body, so they and the matrix cover the whole
    // body: three pieces get 0, 1 and 2 and a matrix of size 3.
    body->assignUniqueID();
    return body;
}

// The cast is unchecked. It holds because bodyOfPieces() adds nothing but CuttablePolygon
// children, and i must be below the number of children.
CuttablePolygon* pieceOf(CuttableComposedShape& body, size_t i) {
    return static_cast<CuttablePolygon*>(body.children[i]);
}

TEST(OverlapMatrix, ANewMatrixHasExactlyItsDiagonalSet) {
    // Size 0 is the empty case: there is no cell to read, and both lists must be empty.
    for (int32_t n : {0, 1, 3}) {
        SCOPED_TRACE(n);
        ForwardRefPtr<CuttableOverlapMatrix> m = CuttableOverlapMatrix::createWithSize(n);
        std::vector<std::string> diagonal;
        for (int32_t i = 0; i < n; ++i) diagonal.push_back(std::to_string(i) + "," + std::to_string(i));
        EXPECT_EQ(m->size, n);
        EXPECT_EQ(setCells(*m), diagonal);
    }
}

TEST(OverlapMatrix, OneSetCellMakesBothPiecesIgnoreEachOther) {
    ForwardRefPtr<CuttableOverlapMatrix> m = CuttableOverlapMatrix::createWithSize(3);
    // Cell 0,2 is set and 2,0 stays clear, so the two positive answers below hold only if a query
    // looks at the cells of both directions.
    m->setCell(0, 2, true);  // one direction only
    // The names do not follow the ids: a is 0, b is 2 and c is 1, which leaves c without a
    // relation to either.
    ForwardRefPtr<CuttablePolygon> a = piece(0), b = piece(2), c = piece(1);
    EXPECT_TRUE(m->polygonShouldIgnorePolygon(a.get(), b.get()));
    EXPECT_TRUE(m->polygonShouldIgnorePolygon(b.get(), a.get()));
    EXPECT_FALSE(m->polygonShouldIgnorePolygon(a.get(), c.get()));
    EXPECT_FALSE(m->polygonShouldIgnorePolygon(c.get(), b.get()));
    // Unlike setCell(), this writes both directions: 0,1 and 1,0 both appear, while 2,0 is still
    // missing from the earlier one-way write.
    m->setPolygon(1, 0);
    EXPECT_EQ(setCells(*m), (std::vector<std::string>{"0,0", "0,1", "0,2", "1,0", "1,1", "2,2"}));
}

TEST(OverlapMatrix, SplittingHandsThePiecesRelationsToBothHalvesAndNoMore) {
    // Piece 1 ignores piece 0 (set one way) and is ignored by piece 3; its halves are 4 and 5.
    ForwardRefPtr<CuttableOverlapMatrix> m = CuttableOverlapMatrix::createWithSize(6);
    // The size of 6 already has rows for the halves 4 and 5. Splitting does not make room for new
    // ids, so they must fit beforehand.
    m->setCell(1, 0, true);
    m->setCell(3, 1, true);
    ForwardRefPtr<CuttablePolygon> cut = piece(1), halfA = piece(4), halfB = piece(5);
    m->splitPolygon(cut.get(), halfA.get(), halfB.get());
    // The halves get each relation in both directions even where the cut piece had it in one: 1,0
    // alone yields 4,0 and 0,4 as well as 5,0 and 0,5. The cut piece's own cells stay as they
    // were, so 0,1 and 1,3 are still clear.
    EXPECT_EQ(setCells(*m),
              (std::vector<std::string>{"0,0", "0,4", "0,5", "1,0", "1,1", "2,2", "3,1", "3,3", "3,4", "3,5",
                                        "4,0", "4,3", "4,4", "5,0", "5,3", "5,5"}));
    EXPECT_FALSE(m->polygonShouldIgnorePolygon(halfA.get(), halfB.get()))
        << "the halves do not ignore each other";
    EXPECT_FALSE(m->polygonShouldIgnorePolygon(halfA.get(), cut.get())) << "nor the piece they came from";

    // One half only (the other was too small to keep).
    ForwardRefPtr<CuttableOverlapMatrix> single = CuttableOverlapMatrix::createWithSize(6);
    single->setPolygon(1, 0);
    // A null half is skipped. Id 4 stands for nothing here and keeps only its diagonal cell, while
    // 5 takes over the relation to piece 0.
    single->splitPolygon(cut.get(), nullptr, halfB.get());
    EXPECT_EQ(setCells(*single), (std::vector<std::string>{"0,0", "0,1", "0,5", "1,0", "1,1", "2,2", "3,3",
                                                           "4,4", "5,0", "5,5"}));
}

TEST(OverlapMatrix, SplittingWithoutHalvesChangesNothingAndTheDiagonalIsNeverPassedOn) {
    ForwardRefPtr<CuttableOverlapMatrix> m = CuttableOverlapMatrix::createWithSize(4);
    m->setPolygon(2, 3);
    // The raw cells are copied, because the calls below change the matrix in place if they change
    // it at all.
    const std::vector<uint8_t> before = m->cells;
    ForwardRefPtr<CuttablePolygon> cut = piece(2);
    m->splitPolygon(cut.get(), nullptr, nullptr);
    EXPECT_EQ(m->cells, before);

    // A piece that ignores nothing but itself gives its halves nothing.
    ForwardRefPtr<CuttablePolygon> alone = piece(0), halfA = piece(1);
    // Piece 0 has no cell set but 0,0. Were that handed on like a relation, half 1 would end up
    // ignoring piece 0.
    m->splitPolygon(alone.get(), halfA.get(), nullptr);
    EXPECT_EQ(m->cells, before);
}

TEST(OverlapMatrix, CopyingPutsTheCellsAtTheSameRowsAndColumns) {
    ForwardRefPtr<CuttableOverlapMatrix> small = CuttableOverlapMatrix::createWithSize(2);
    small->setPolygon(0, 1);
    ForwardRefPtr<CuttableOverlapMatrix> large = CuttableOverlapMatrix::createWithSize(4);
    large->setPolygon(2, 3);
    // The sizes differ, so cells must be copied by row and column. A flat copy of the four set
    // cells of the small matrix would fill one line of four in the large one. The relation of 2
    // and 3 lies outside the copied area and must survive.
    large->copyOverlapFrom(small.get());
    EXPECT_EQ(setCells(*large),
              (std::vector<std::string>{"0,0", "0,1", "1,0", "1,1", "2,2", "2,3", "3,2", "3,3"}));
}

TEST(OverlapMatrix, AnIdOutsideTheSizeAnswersIgnoreAndWritesNothing) {
    eng::LogCapture log;
    ForwardRefPtr<CuttableOverlapMatrix> m = CuttableOverlapMatrix::createWithSize(2);
    // Size 2 admits the ids 0 and 1, so 2 is the first one too high and -1 the first one too low.
    ForwardRefPtr<CuttablePolygon> inside = piece(1), outside = piece(2), negative = piece(-1);
    EXPECT_TRUE(m->polygonShouldIgnorePolygon(inside.get(), outside.get()));
    EXPECT_TRUE(m->polygonShouldIgnorePolygon(negative.get(), inside.get()));
    // Two reads went outside the matrix but one line was logged: the read with id -1 adds nothing
    // after the first report.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "CuttableOverlapMatrix: piece ids (1, 2) read outside size 2; answered as ignoring"}));
    const std::vector<uint8_t> before = m->cells;
    m->setPolygon(0, 5);
    m->splitPolygon(inside.get(), outside.get(), nullptr);
    EXPECT_EQ(m->cells, before);
    // The dropped write to 0,5 adds the second line. The split towards id 2 adds none.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines().back(), "CuttableOverlapMatrix: piece ids (0, 5) written outside size 2; dropped");
}

TEST(PieceIds, EveryCuttablePieceGetsTheNextIdAndTheBodyAFreshMatrix) {
    ForwardRefPtr<CuttableComposedShape> body = bodyOfPieces(3);
    EXPECT_EQ(body->nextPieceID, 3);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(pieceOf(*body, i)->uniqueID, static_cast<int32_t>(i));
    ASSERT_TRUE(body->overlapMatrix);
    EXPECT_EQ(setCells(*body->overlapMatrix), (std::vector<std::string>{"0,0", "1,1", "2,2"}));
    // The call returns the next free id and then moves the counter on, so it gives 3 and leaves 4.
    // The counter has to be checked before this line as well as after it.
    EXPECT_EQ(body->nextUniqueID(), 3);
    EXPECT_EQ(body->nextPieceID, 4);
}

TEST(PieceIds, ReducingABodyOfOnePieceChangesNothing) {
    ForwardRefPtr<CuttableComposedShape> body = bodyOfPieces(1);
    // Renumbering one piece would give it id 0 and set the counter to 1. The values 7 and 5 are
    // chosen apart from those, so any renumbering would show.
    body->nextPieceID = 7;
    pieceOf(*body, 0)->uniqueID = 5;
    CuttableOverlapMatrix* matrix = body->overlapMatrix.get();
    body->reduceOverlapMatrix();
    EXPECT_EQ(body->nextPieceID, 7);
    EXPECT_EQ(pieceOf(*body, 0)->uniqueID, 5);
    // The pointers are compared, not the cells: the body must keep the very same matrix, not an
    // equal new one.
    EXPECT_EQ(body->overlapMatrix.get(), matrix);
}

TEST(PieceIds, ReducingRenumbersThePiecesAndKeepsTheirRelations) {
    // Three pieces left of a cut with ids 6, 2 and 9 in a shared matrix of 10; 6 and 9 ignore each
    // other.
    ForwardRefPtr<CuttableComposedShape> body = bodyOfPieces(3);
    // Ids up to 9 need a matrix of 10, and the counter is set to match. Both are put in by hand to
    // imitate a body whose matrix is larger than its piece count.
    body->overlapMatrix = CuttableOverlapMatrix::createWithSize(10);
    body->nextPieceID = 10;
    pieceOf(*body, 0)->uniqueID = 6;
    pieceOf(*body, 1)->uniqueID = 2;
    pieceOf(*body, 2)->uniqueID = 9;
    body->overlapMatrix->setPolygon(6, 9);
    body->reduceOverlapMatrix();
    EXPECT_EQ(body->nextPieceID, 3);
    // New ids follow the order of the children, not the order of the old ids: 6 becomes 0, 2
    // becomes 1 and 9 becomes 2. The relation of 6 and 9 therefore has to turn up at 0,2 and 2,0.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(pieceOf(*body, i)->uniqueID, static_cast<int32_t>(i));
    EXPECT_EQ(body->overlapMatrix->size, 3);
    EXPECT_EQ(setCells(*body->overlapMatrix), (std::vector<std::string>{"0,0", "0,2", "1,1", "2,0", "2,2"}));
}

}  // namespace
