/*
 * Passes each fixture a ray meets to a std::function; the two objects point at each other, and the
 * owner deletes the adapter with itself.
 */
#include "core/physics/Box2DRayCastCallback.h"

float Box2DWorldCallback::ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                                        float fraction) {
    if (!callBack || !callBack->callback) return 0.0f;
    return callBack->callback(fixture, point, normal, fraction);
}

Box2DRayCastCallback::Box2DRayCastCallback() : worldCallback(new Box2DWorldCallback()) {
    worldCallback->setCallBack(this);
}

Box2DRayCastCallback::~Box2DRayCastCallback() {
    delete worldCallback;
}
