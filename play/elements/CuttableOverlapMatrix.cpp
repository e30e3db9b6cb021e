/*
 * Keeps a square table of which pieces ignore each other and answers pair queries from it. The
 * size is fixed when the matrix is made, so a body about to gain pieces gets a larger matrix,
 * takes the old relations through copyOverlapFrom, and then splitPolygon passes them to the
 * halves. Relations are written in both directions, and a query accepts either one.
 */
#include "play/elements/CuttableOverlapMatrix.h"

#include "engine/base/Log.h"
#include "play/elements/CuttablePolygon.h"

CuttableOverlapMatrix* CuttableOverlapMatrix::create() {
    return eng::createAutoreleased<CuttableOverlapMatrix>();
}

CuttableOverlapMatrix* CuttableOverlapMatrix::createWithSize(int32_t n) {
    CuttableOverlapMatrix* matrix = create();
    if (!matrix) return nullptr;
    if (n < 0) {
        eng::log("CuttableOverlapMatrix: negative size %d, made empty", n);
        n = 0;
    }
    matrix->size = n;
    // Both factors are widened first, because a product such as 50000 × 50000 does not fit in 32
    // bits.
    matrix->cells.assign(static_cast<size_t>(n) * static_cast<size_t>(n), 0);
    // The diagonal makes a piece ignore itself; with n = 3 it is cells 0, 4 and 8.
    for (int32_t i = 0; i < n; ++i) matrix->cells[static_cast<size_t>(i) * n + i] = 1;
    return matrix;
}

bool CuttableOverlapMatrix::init() {
    return true;
}

void CuttableOverlapMatrix::reportRead(int32_t i, int32_t j) const {
    if (reportedRead_) return;
    reportedRead_ = true;
    eng::log("CuttableOverlapMatrix: piece ids (%d, %d) read outside size %d; answered as ignoring", i, j,
             size);
}

bool CuttableOverlapMatrix::cell(int32_t i, int32_t j) const {
    if (!holds(i) || !holds(j)) {
        reportRead(i, j);
        return true;
    }
    return cells[static_cast<size_t>(i) * size + j] != 0;
}

void CuttableOverlapMatrix::setCell(int32_t i, int32_t j, bool value) {
    if (!holds(i) || !holds(j)) {
        if (!reportedWrite_) {
            reportedWrite_ = true;
            eng::log("CuttableOverlapMatrix: piece ids (%d, %d) written outside size %d; dropped", i, j,
                     size);
        }
        return;
    }
    cells[static_cast<size_t>(i) * size + j] = value ? 1 : 0;
}

void CuttableOverlapMatrix::copyOverlapFrom(const CuttableOverlapMatrix* other) {
    if (!other || other == this) return;
    // Goes cell by cell because the row lengths differ: from size 2 into size 3, cell (1, 0) moves
    // from index 2 to index 3. Clear cells are copied too, so they overwrite relations already set
    // here.
    for (int32_t i = 0; i < other->size; ++i) {
        for (int32_t j = 0; j < other->size; ++j)
            setCell(i, j, other->cells[static_cast<size_t>(i) * other->size + j] != 0);
    }
}

void CuttableOverlapMatrix::setPolygon(int32_t a, int32_t b) {
    setCell(a, b, true);
    setCell(b, a, true);
}

void CuttableOverlapMatrix::splitPolygon(const CuttablePolygon* piece, const CuttablePolygon* halfA,
                                         const CuttablePolygon* halfB) {
    if (!piece) return;
    const int32_t p = piece->uniqueID;
    if (!holds(p)) {
        reportRead(p, p);
        return;
    }
    // The relations as they stand before the halves take them: a half set below must not pass
    // its new cells on to the other half.
    std::vector<int32_t> related;
    for (int32_t k = 0; k < size; ++k) {
        // Leaving out p skips its diagonal cell, which would otherwise make both halves ignore the
        // piece they came from.
        if (k != p && (cells[static_cast<size_t>(p) * size + k] || cells[static_cast<size_t>(k) * size + p]))
            related.push_back(k);
    }
    // If piece 1 is related only to 0 and its halves are 3 and 4, this sets (3, 0), (0, 3), (4, 0)
    // and (0, 4), and leaves (3, 4) clear.
    for (int32_t k : related) {
        for (const CuttablePolygon* half : {halfA, halfB}) {
            if (half) setPolygon(half->uniqueID, k);
        }
    }
}

bool CuttableOverlapMatrix::polygonShouldIgnorePolygon(const CuttablePolygon* a,
                                                       const CuttablePolygon* b) const {
    // A missing piece answers "do not ignore", the opposite of an id outside the table.
    if (!a || !b) return false;
    return cell(a->uniqueID, b->uniqueID) || cell(b->uniqueID, a->uniqueID);
}
