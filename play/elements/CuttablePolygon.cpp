/*
 * Adds an overlap-matrix id and an owned Box2D shape to a physics polygon. Both copy methods carry
 * the id over but not the cut shape, the side or the crossing, so a new half has those set
 * separately.
 */
#include "play/elements/CuttablePolygon.h"

#include <utility>

CuttablePolygon* CuttablePolygon::create() {
    return eng::createAutoreleased<CuttablePolygon>();
}

CuttablePolygon* CuttablePolygon::createCopy(const CuttablePolygon* piece) {
    CuttablePolygon* copy = create();
    // A null piece is not an error here: copyFrom does nothing and the caller gets a fresh piece
    // with id 0.
    if (copy) copy->copyFrom(piece);
    return copy;
}

CuttablePolygon* CuttablePolygon::createCopyWithoutVertices(const CuttablePolygon* piece) {
    CuttablePolygon* copy = create();
    if (copy) copy->copyWithoutVerticesFrom(piece);
    return copy;
}

bool CuttablePolygon::init() {
    if (!Box2DPolygon::init()) return false;
    deleteShape();
    uniqueID = 0;
    return true;
}

void CuttablePolygon::copyFrom(const CuttablePolygon* other) {
    if (!other) return;
    Box2DPolygon::copyFrom(static_cast<const Box2DPolygon*>(other));
    // Until it is given another id, the copy shares its original's row and column in the matrix.
    uniqueID = other->uniqueID;
}

void CuttablePolygon::copyWithoutVerticesFrom(const CuttablePolygon* other) {
    if (!other) return;
    Box2DPolygon::copyWithoutVerticesFrom(static_cast<const Box2DPolygon*>(other));
    uniqueID = other->uniqueID;
}

void CuttablePolygon::setShape(std::unique_ptr<b2Shape> shape) {
    cutShape = std::move(shape);
}

void CuttablePolygon::deleteShape() {
    cutShape.reset();
}
