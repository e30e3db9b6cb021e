/*
 * Puts bodies and ropes directly into a view's world, without going through level elements. One
 * helper makes a square body and the other ties two bodies together, so a scene has to create its
 * bodies before its ropes. Both read their settings from the view and add to its world and layers,
 * which must exist by then.
 */
#include "GoldenBodies.h"

#include "core/physics/Box2DBodyDescriptor.h"
#include "play/elements/CuttableComposedShape.h"
#include "play/elements/CuttablePolygon.h"
#include "play/elements/CuttableRope.h"
#include "play/elements/TexturedCuttableComposedShape.h"
#include "play/view/GameView.h"

namespace golden {

namespace {

// Fixed gives a plain kinematic body, and the other two give textured dynamic ones. LeftGravity
// differs from Movable only in the direction of its pull.
enum class Kind { Fixed, Movable, LeftGravity };

// A square body of one piece, described as element creation describes a body with those flags
// (its picture left out); level points are view points before the first layout.
CuttableComposedShape* addSquare(GameView& view, Kind kind, eng::Vec2 centre, float side, int index) {
    CuttableComposedShape* body =
        kind == Kind::Fixed ? CuttableComposedShape::create() : TexturedCuttableComposedShape::create();
    CuttablePolygon* piece = CuttablePolygon::create();
    // The outline has to be set before calculateArea() runs further down, since the area comes
    // from the pieces.
    piece->setAsBoxOfSize(eng::Size(side, side));
    body->addShape(piece);
    body->elementIndex = index;
    body->isBlastable = true;
    body->isFixed = kind == Kind::Fixed;
    body->isWatchedForRest = kind != Kind::Fixed;
    body->drawnByOwner = kind == Kind::Fixed;
    body->bodyDescriptor =
        kind == Kind::Fixed ? Box2DBodyDescriptor::kinematicBody() : Box2DBodyDescriptor::dynamicBody();
    body->bodyDescriptor->angularDamping = view.bodyAngularDamping;
    body->bodyDescriptor->linearDamping = view.bodyLinearDamping;
    // Each body gets its own copy, because the group index is changed next for fixed bodies.
    // Writing it to the preset itself would carry over to bodies made later.
    body->fixtureDescriptor = view.bodyFixturePreset->copy();
    if (kind == Kind::Fixed) body->fixtureDescriptor->contactFilter->groupIndex = 1;
    if (kind == Kind::LeftGravity) {
        body->hasLeftGravity = true;
        // The world's gravity is switched off for this body and replaced by a pull of the same
        // magnitude to the left. Without the zero scale it would drift down as well.
        body->bodyDescriptor->gravityScale = 0.0f;
        body->sideGravity = eng::Vec2(-view.gravityMagnitude, 0.0f);
    }
    body->openGLView = view.bodyLayer;
    body->position = centre;
    body->calculateArea();
    // The body enters the world last, when its descriptors, position and area are in place.
    view.world->addShape(body);
    return body;
}

void addRope(GameView& view, Shapes::Shape* a, Shapes::Shape* b, float length, bool cuttable) {
    CuttableRope* rope = CuttableRope::create();
    rope->shapeA = a;
    rope->shapeB = b;
    rope->maxLength = length;
    rope->isCuttable = cuttable;
    rope->openGLView = view.jointLayer;
    const Utils::ColorManagerColor red{1, 0, 0, 1}, blue{0, 0, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    // The rope is laid out between the positions the two bodies have now, so they must be placed
    // first. A cuttable rope gets red and blue, an uncuttable one gets grey for both colours.
    rope->createRopeRepresentation(a->position, b->position, view.gravityMagnitude * view.world->ratio,
                                   5.0f * GameView::finalScale, 8.0f * GameView::finalScale,
                                   cuttable ? red : grey, cuttable ? blue : grey, view.jointLayer);
    view.world->addJoint(rope);
}

}  // namespace

void buildRestingBodies(GameView& view) {
    addSquare(view, Kind::Fixed, {200, 40}, 20, 0);
    addSquare(view, Kind::LeftGravity, {250, 300}, 30, 1);
    addSquare(view, Kind::Movable, {40, 400}, 20, 2);
    addSquare(view, Kind::Movable, {300, -600}, 20, 3);
}

void buildRopeAndFall(GameView& view) {
    CuttableComposedShape* anchor = addSquare(view, Kind::Fixed, {160, 500}, 20, 0);
    CuttableComposedShape* hanging = addSquare(view, Kind::Movable, {160, 400}, 20, 1);
    CuttableComposedShape* floating = addSquare(view, Kind::LeftGravity, {190, 500}, 20, 2);
    // No rope refers to this box, so its pointer is not kept.
    addSquare(view, Kind::Movable, {40, 400}, 20, 3);
    // Both ropes start at their full length: the centres are 500 - 400 = 100 apart here and 190 -
    // 160 = 30 apart in the next call.
    addRope(view, anchor, hanging, 100, true);
    addRope(view, anchor, floating, 30, false);
}

}  // namespace golden
