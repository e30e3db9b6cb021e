/*
 * Describes fixtures, each description starting with a filter of its own, and turns them into
 * Box2D fixture definitions.
 */
#include "core/physics/Box2DFixtureDescriptor.h"

Box2DFixtureDescriptor::Box2DFixtureDescriptor()
    : contactFilter(AssignForwardRef(new Box2DContactFilterDescriptor())) {}

ForwardRefPtr<Box2DFixtureDescriptor> Box2DFixtureDescriptor::copy() const {
    auto result = AssignForwardRef(new Box2DFixtureDescriptor());
    result->density = density;
    result->restitution = restitution;
    result->friction = friction;
    result->isSensor = isSensor;
    result->isChain = isChain;
    // Replaces the default filter made by the constructor; if this description's filter was
    // emptied, the copy keeps that default.
    if (contactFilter) result->contactFilter = contactFilter->copy();
    return result;
}

b2FixtureDef Box2DFixtureDescriptor::fixtureDefWithShape(b2Shape* shape) const {
    b2FixtureDef def;
    // The definition only points at the shape, which must stay alive until Box2D has created the
    // fixture and cloned it. `isChain` has no place in the definition, so whoever builds the shape
    // must read it.
    def.shape = shape;
    def.userData.pointer = 0;
    def.friction = friction;
    def.restitution = restitution;
    def.density = density;
    def.isSensor = isSensor;
    if (contactFilter) {
        def.filter.groupIndex = contactFilter->groupIndex;
        def.filter.categoryBits = contactFilter->categoryBits;
        def.filter.maskBits = contactFilter->maskBits;
    }
    return def;
}
