/*
 * Makes pins that stay invisible, since the empty draw never builds the context, node or sprite of
 * the base class.
 */
#include "play/elements/MotorCuttablePin.h"

MotorCuttablePin* MotorCuttablePin::create() {
    return eng::createAutoreleased<MotorCuttablePin>();
}

bool MotorCuttablePin::init() {
    return CuttablePin::init();
}

MotorCuttablePin* MotorCuttablePin::copy() {
    MotorCuttablePin* pin = create();
    if (pin) pin->copyFrom(this);
    return pin;
}

void MotorCuttablePin::draw() {}

void MotorCuttablePin::updateReferenceBody(Shapes::Shape* shape) {
    if (shape == shapeA) {
        referenceBody = shapeB;
        if (pinPolygon) pinPolygon->position = localAnchorB;
    } else {
        // Any shape other than shape A leads here, not just shape B. The anchor must change with
        // the body, because it is in that body's own coordinates.
        referenceBody = shapeA;
        if (pinPolygon) pinPolygon->position = localAnchorA;
    }
}
