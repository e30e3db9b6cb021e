#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <vector>

class CuttablePolygon;

// Which pieces of one body ignore each other, by piece id: cell (i, j) set means piece i ignores
// piece j. A flat byte table, so the pairwise tests of regrouping cost one look-up each.
//
// Every id used with a matrix must be smaller than its size (regrouping keeps it so). An id
// outside answers "ignore" when read, so that no piece is merged through a broken id, and is
// dropped when written; the first bad read and the first bad write of a matrix each log a line.
class CuttableOverlapMatrix : public eng::Ref {
  public:
    CuttableOverlapMatrix() = default;
    ~CuttableOverlapMatrix() override = default;

    // An empty matrix (size 0), autoreleased.
    static CuttableOverlapMatrix* create();
    // Size n, only the n diagonal cells set (no piece ignores another); autoreleased. A negative
    // size makes an empty matrix, with one log line.
    static CuttableOverlapMatrix* createWithSize(int32_t n);

    virtual bool init();

    // Other's size × size cells into the same rows and columns here (this matrix must be at least
    // as large; cells outside it are dropped).
    void copyOverlapFrom(const CuttableOverlapMatrix* other);
    // Sets cells (a, b) and (b, a).
    void setPolygon(int32_t a, int32_t b);
    // Hands the piece's relations on to its halves (either may be null): each half ignores every
    // piece the piece ignored or was ignored by. A half never comes to ignore the other half or
    // the piece itself.
    void splitPolygon(const CuttablePolygon* piece, const CuttablePolygon* halfA,
                      const CuttablePolygon* halfB);
    // Cell (a, b) or cell (b, a), by the pieces' ids.
    bool polygonShouldIgnorePolygon(const CuttablePolygon* a, const CuttablePolygon* b) const;

    // One cell; an id outside the size answers true.
    bool cell(int32_t i, int32_t j) const;
    void setCell(int32_t i, int32_t j, bool value);

    int32_t size = 0;
    std::vector<uint8_t> cells;  // row i at i × size

  private:
    bool holds(int32_t i) const { return i >= 0 && i < size; }
    void reportRead(int32_t i, int32_t j) const;

    mutable bool reportedRead_ = false;
    bool reportedWrite_ = false;
};
