/*
 * Makes pendulum weights; copy() calls the plain shape's copyFrom by name, so the circle's physics
 * settings stay as init left them.
 */
#include "play/elements/CuttablePendulum.h"

CuttablePendulum* CuttablePendulum::create() {
    return eng::createAutoreleased<CuttablePendulum>();
}

bool CuttablePendulum::init() {
    return Box2DCircle::init();
}

CuttablePendulum* CuttablePendulum::copy() {
    CuttablePendulum* pendulum = create();
    if (pendulum) pendulum->Shapes::Shape::copyFrom(static_cast<const Shapes::Shape*>(this));
    return pendulum;
}
