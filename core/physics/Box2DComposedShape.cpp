/*
 * Adds physics to a composed shape. Both copies run the base class's copy first and then take over
 * the Box2D properties, and destruction detaches the shape from its world.
 */
#include "core/physics/Box2DComposedShape.h"

#include "core/physics/Box2DWorld.h"

Box2DComposedShape::~Box2DComposedShape() {
    if (world) world->detachShape(this);
}

Box2DComposedShape* Box2DComposedShape::create() {
    return eng::createAutoreleased<Box2DComposedShape>();
}

bool Box2DComposedShape::init() {
    return Shapes::ComposedShape::init();
}

void Box2DComposedShape::copyFrom(const Box2DComposedShape* other) {
    // A null source leaves this shape as it is.
    if (!other) return;
    Shapes::ComposedShape::copyFrom(static_cast<const Shapes::ComposedShape*>(other));
    Box2DWorld::copyShapeBox2DProperties(other, this);
}

void Box2DComposedShape::copyWithoutShapesFrom(const Box2DComposedShape* other) {
    if (!other) return;
    Shapes::ComposedShape::copyWithoutShapesFrom(static_cast<const Shapes::ComposedShape*>(other));
    Box2DWorld::copyShapeBox2DProperties(other, this);
}
