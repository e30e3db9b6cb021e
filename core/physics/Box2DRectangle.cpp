/*
 * Makes autoreleased rectangles and has the world detach the body when one is destroyed.
 */
#include "core/physics/Box2DRectangle.h"

#include "core/physics/Box2DWorld.h"

Box2DRectangle::~Box2DRectangle() {
    if (world) world->detachShape(this);
}

Box2DRectangle* Box2DRectangle::create() {
    return eng::createAutoreleased<Box2DRectangle>();
}

bool Box2DRectangle::init() {
    return Shapes::Rectangle::init();
}
