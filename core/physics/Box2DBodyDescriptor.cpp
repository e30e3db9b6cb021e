/*
 * Describes Box2D bodies and turns the descriptions into body definitions. The three factories
 * share one helper and differ only in the type they pass.
 */
#include "core/physics/Box2DBodyDescriptor.h"

namespace {
ForwardRefPtr<Box2DBodyDescriptor> withType(int32_t type) {
    auto result = AssignForwardRef(new Box2DBodyDescriptor());
    result->type = type;
    return result;
}
}  // namespace

ForwardRefPtr<Box2DBodyDescriptor> Box2DBodyDescriptor::staticBody() {
    return withType(b2_staticBody);
}
ForwardRefPtr<Box2DBodyDescriptor> Box2DBodyDescriptor::dynamicBody() {
    return withType(b2_dynamicBody);
}
ForwardRefPtr<Box2DBodyDescriptor> Box2DBodyDescriptor::kinematicBody() {
    return withType(b2_kinematicBody);
}

// Fields are copied by hand, so a new setting has to be added here and in `bodyDefWithType`; left
// out, it would silently fall back to its default.
ForwardRefPtr<Box2DBodyDescriptor> Box2DBodyDescriptor::copy() const {
    auto result = AssignForwardRef(new Box2DBodyDescriptor());
    result->type = type;
    result->angularDamping = angularDamping;
    result->linearDamping = linearDamping;
    result->gravityScale = gravityScale;
    result->allowSleep = allowSleep;
    result->fixedRotation = fixedRotation;
    result->bullet = bullet;
    return result;
}

// The type comes from the argument alone; the description's own `type` is not read, so a caller
// that wants it must pass it in.
b2BodyDef Box2DBodyDescriptor::bodyDefWithType(b2BodyType bodyType) const {
    b2BodyDef def;
    def.type = bodyType;
    def.position.SetZero();
    def.angle = 0.0f;
    def.linearVelocity.SetZero();
    def.angularVelocity = 0.0f;
    def.userData.pointer = 0;
    def.awake = true;
    def.enabled = true;
    def.angularDamping = angularDamping;
    def.linearDamping = linearDamping;
    def.gravityScale = gravityScale;
    // Box2D's own default is true while descriptions start with false, so without this line bodies
    // could fall asleep against the description.
    def.allowSleep = allowSleep;
    def.fixedRotation = fixedRotation;
    def.bullet = bullet;
    return def;
}
