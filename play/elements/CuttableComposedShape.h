#pragma once

#include "core/base/ForwardRef.h"
#include "core/graphics/OpenGLPolygonTexture.h"
#include "core/physics/Box2DComposedShape.h"
#include "engine/base/RefVector.h"
#include "play/elements/CuttableCompatible.h"
#include "play/elements/CuttableOverlapMatrix.h"
#include "play/elements/OpenGLDrawable.h"

#include <cstdint>

class Switch;
namespace eng {
class VectorNode;
}

// A level body: one Box2D body whose children are convex pieces (CuttablePolygon), each its own
// fixture. A cut never changes a body: the bodies cut from it start as copyWithoutShapes() and get
// new pieces. Drawn flat, once, into a cached vector node that each frame only moves.
class CuttableComposedShape : public Box2DComposedShape, public OpenGLDrawable, public CuttableCompatible {
  public:
    CuttableComposedShape() = default;
    // Stops drawing its impacts; the drawing context leaves the scene with the drawable part.
    ~CuttableComposedShape() override;

    static CuttableComposedShape* create();

    // The composed shape's initialisation, then no overlap matrix, piece ids from 0, no switch.
    bool init() override;

    // The flat drawing into the drawing context, made under `openGLView` at the first call.
    void draw() override;
    // Draws the pieces into one cached vector node under `node` (made again only when it is new
    // there) and places it as the body stands.
    void drawShapes(eng::Node* node);
    // The impact pictures, moved and turned with the body.
    void drawImpacts();
    void clearImpacts();
    // The next draw builds the flat drawing again.
    void markShapeAsChanged(const Shapes::Shape* shape);

    // `nextPieceID`, then one more.
    int32_t nextUniqueID();
    // Numbers the pieces in child order and gives the body a fresh matrix where no piece ignores
    // another.
    void assignUniqueID();
    // Renumbers the pieces 0, 1, 2, … and rebuilds the matrix at the piece count, keeping every
    // relation; nothing for a body of fewer than two children.
    void reduceOverlapMatrix();
    // Mass × sideGravity at the centre of mass, on a dynamic body only (waking it).
    void applyLeftRightGravity();

    // A body of the same class with no pieces and what a body cut from this one keeps.
    virtual CuttableComposedShape* copyWithoutShapes();
    using Box2DComposedShape::copyWithoutShapesFrom;
    // What a body cut from `other` keeps: position, rotation and physics descriptions;
    // nextPieceID, isTooSmallToCut, isWatchedForRest, the three gravity flags, isBulletExclusive,
    // isPoisonous, sideGravity, isCuttable; openGLView.
    virtual void copyWithoutShapesFrom(const CuttableComposedShape* other);

    // The at-rest check: stopped on the 20th consecutive check slower than `threshold`; a faster
    // check (or a speed that is not a number) clears it and starts the count again.
    void updateStopped(float threshold) override;

    Switch* controllingSwitch = nullptr;  // not owned
    bool entersWorldOnSwitch = false;
    ForwardRefPtr<CuttableOverlapMatrix> overlapMatrix;
    int32_t nextPieceID = 0;
    bool showsHitCount = false;
    // Each holds its offset from the body's position (unrotated frame) in `offset`.
    eng::RefVector<OpenGLPolygonTexture> impacts;
    ForwardRefPtr<eng::VectorNode> flatDrawNode;
};
