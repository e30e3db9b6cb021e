/*
 * Stores which collision groups meet in a square table of separately allocated rows. The
 * constructor allocates the table and the destructor frees it with the same count, and readers and
 * setters check their indexes before touching a cell.
 */
#include "core/physics/Box2DCollisionMatrix.h"

#include "engine/base/Log.h"

Box2DCollisionMatrix::Box2DCollisionMatrix(int groups) : count(groups < 0 ? 0 : groups) {
    if (groups < 0) eng::log("Box2DCollisionMatrix: negative group count %d, made empty", groups);
    // Made in the body because `matrix` is declared before `count`; a member initialiser would
    // read `count` before it is set.
    matrix = createCollisionMatrix(count);
}

Box2DCollisionMatrix::~Box2DCollisionMatrix() {
    clearCollisionMatrix(matrix, count);
}

bool Box2DCollisionMatrix::holds(short group) const {
    return group >= 0 && group < count;
}

void Box2DCollisionMatrix::reportOutside(short a, short b) const {
    // Reads and writes share this flag, so after the first bad pair later ones pass silently, even
    // when they differ.
    if (reported_) return;
    reported_ = true;
    eng::log("Box2DCollisionMatrix: group pair (%d, %d) outside %d groups", a, b, count);
}

bool Box2DCollisionMatrix::groupIndex(short a, short b) const {
    if (!holds(a) || !holds(b)) {
        reportOutside(a, b);
        return true;
    }
    return matrix[a][b];
}

void Box2DCollisionMatrix::setShouldCollide(bool collide, short a, short b) {
    if (!holds(a) || !holds(b)) {
        reportOutside(a, b);
        return;
    }
    matrix[a][b] = collide;
    matrix[b][a] = collide;
}

void Box2DCollisionMatrix::setShouldCollide(bool collide, short group) {
    if (!holds(group)) {
        reportOutside(group, group);
        return;
    }
    // Overwrites earlier pair settings of this group, so exceptions for single pairs must be set
    // afterwards. With 3 groups, group 1 changes row 1 and column 1, five cells in all.
    for (int k = 0; k < count; ++k) {
        matrix[group][k] = collide;
        matrix[k][group] = collide;
    }
}

bool** Box2DCollisionMatrix::createCollisionMatrix(int groups) const {
    // An empty matrix has no table; `holds` then refuses every index, so the null pointer is not
    // followed.
    if (groups <= 0) return nullptr;
    bool** table = new bool*[groups];
    for (int row = 0; row < groups; ++row) {
        table[row] = new bool[groups];
        for (int column = 0; column < groups; ++column) table[row][column] = true;
    }
    return table;
}

void Box2DCollisionMatrix::clearCollisionMatrix(bool** table, int groups) const {
    if (!table) return;
    // `groups` must be the count the table was made with, since it alone tells how many rows to
    // free.
    for (int row = 0; row < groups; ++row) delete[] table[row];
    delete[] table;
}
