/*
 * Reaches a trail through a lookup in its renderer on each use instead of trusting the stored
 * pointer, so createFire and letGo do nothing once the animation is gone.
 */
#include "core/effects/FireAnimationHandle.h"

#include "core/effects/FireAnimation.h"
#include "core/effects/FireAnimationManager.h"

FireAnimation* FireAnimationHandle::get() const {
    if (!manager_) return nullptr;
    return manager_->animationWithRegistration(animation_, registration_);
}

void FireAnimationHandle::createFire(float radius, eng::Vec2 point) const {
    if (FireAnimation* animation = get()) animation->createFire(radius, point);
}

void FireAnimationHandle::letGo() {
    if (FireAnimation* animation = get()) animation->removeWhenEmpty = true;
    *this = FireAnimationHandle();
}
