#pragma once

#include "core/physics/Box2DPolygon.h"
#include "deps/box2d/box2d_check.h"

#include <cstdint>
#include <memory>

class Intersection;

// One convex piece of a cuttable body. A cut never changes a piece: it makes halves, which are
// new pieces; `uniqueID` is the piece's row and column in its body's overlap matrix.
class CuttablePolygon : public Box2DPolygon {
  public:
    CuttablePolygon() = default;
    ~CuttablePolygon() override = default;

    static CuttablePolygon* create();
    // A new piece made by copyFrom / copyWithoutVerticesFrom, autoreleased.
    static CuttablePolygon* createCopy(const CuttablePolygon* piece);
    static CuttablePolygon* createCopyWithoutVertices(const CuttablePolygon* piece);
    using Shapes::Shape::createCopy;

    // The base initialisation, then no cut shape and id 0.
    bool init() override;

    using Box2DPolygon::copyFrom;
    using Box2DPolygon::copyWithoutVerticesFrom;
    // The physics polygon's copies, plus the id.
    virtual void copyFrom(const CuttablePolygon* other);
    virtual void copyWithoutVerticesFrom(const CuttablePolygon* other);

    // Takes the shape, dropping the one held.
    void setShape(std::unique_ptr<b2Shape> shape);
    void deleteShape();

    bool isRightHalf = false;
    Intersection* intersection = nullptr;  // not owned: the crossing this half was cut from
    std::unique_ptr<b2Shape> cutShape;     // in physics units, for regrouping's touch test
    int32_t uniqueID = 0;
    int32_t compactIndex = 0;  // scratch of reduceOverlapMatrix
};
