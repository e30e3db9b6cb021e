/*
 * A circle shape that detaches itself from its world on destruction and accepts any ratio as valid
 * for a body.
 */
#include "core/physics/Box2DCircle.h"

#include "core/physics/Box2DWorld.h"

Box2DCircle::~Box2DCircle() {
    if (world) world->detachShape(this);
}

Box2DCircle* Box2DCircle::create() {
    return eng::createAutoreleased<Box2DCircle>();
}

bool Box2DCircle::init() {
    return Shapes::Circle::init();
}

bool Box2DCircle::isValidForBox2D(float) {
    return true;
}
