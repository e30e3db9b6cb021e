/*
 * Drives a body by velocity and watches how far its shape has gone to decide when the next move
 * begins. Each change of move runs in a fixed order: forceCenter() places the shape,
 * updateCurrents() takes that place as the new start, and updateVelocity() aims along the new
 * move.
 */
#include "play/animations/KinematicAnimation.h"

#include "core/geometry/GeometryHelpers.h"
#include "core/physics/Box2DWorld.h"
#include "play/elements/CuttableComposedShape.h"

#include <cmath>

KinematicAnimation* KinematicAnimation::create() {
    return eng::createAutoreleased<KinematicAnimation>();
}

bool KinematicAnimation::init() {
    state = 0;
    return true;
}

void KinematicAnimation::update() {
    if (!shape || waypoints.size() < 2) return;
    const eng::Vec2 position = shape->position;
    if (state == 0) {
        origin = position;
        waypointIndex = 1;
        updateCurrents();
        updateVelocity();
        state = 1;
        return;
    }
    if (state != 1) return;
    // Distance is measured from the move's start, so a frame that overshoots also counts as
    // arrival.
    if (Utils::distanceBetweenPoints(position, segmentStart) < segmentLength) return;
    ++waypointIndex;
    // With three entries the index runs 1, 2, then 3 equals the size and wraps to 1; entry 0 is no
    // move and is skipped. The return to `origin` is a jump, not a travelled move.
    if (waypointIndex == static_cast<int32_t>(waypoints.size())) {
        waypointIndex = 1;
        forceCenter(origin);
    } else {
        // Exactly at the move's end: no overshoot carries over.
        forceCenter(segmentStart + currentTarget);
    }
    updateCurrents();
    updateVelocity();
}

void KinematicAnimation::forceCenter(eng::Vec2 p) {
    if (!shape) return;
    shape->position = p;
    // The body is moved too, or it would carry on from the overshot place.
    if (shape->body && world) shape->body->SetTransform(world->addRatioToPoint(p), shape->body->GetAngle());
}

void KinematicAnimation::updateCurrents() {
    if (waypointIndex < 0 || waypointIndex >= static_cast<int32_t>(waypoints.size())) return;
    currentTarget = waypoints[static_cast<size_t>(waypointIndex)];
    segmentLength = Utils::distanceBetweenPoints(eng::Vec2(0, 0), currentTarget);
    if (shape) segmentStart = shape->position;
}

void KinematicAnimation::updateVelocity() {
    if (!shape || !shape->body || shape->body->GetType() == b2_staticBody) return;
    const float a = Utils::angleRadianBetweenPoints(eng::Vec2(0, 0), currentTarget);
    const b2Vec2 v(speed * std::cos(a), speed * std::sin(a));
    if (v.x != 0.0f || v.y != 0.0f) {
        // Awake with its sleep time cleared: a kinematic body asleep would not move.
        shape->body->SetAwake(true);
        shape->body->SetLinearVelocity(v);
    }
}
