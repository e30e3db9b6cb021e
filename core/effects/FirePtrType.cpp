/*
 * Holds one element through two raw pointers: adding or move-assigning first destroys the element
 * held, and a move empties its source, so a single handle does the delete.
 */
#include "core/effects/FirePtrType.h"

#include <utility>

FirePtrType::~FirePtrType() {
    Remove();
}

FirePtrType::FirePtrType(FirePtrType&& other) noexcept
    : fire(std::exchange(other.fire, nullptr)), explosion(std::exchange(other.explosion, nullptr)) {}

FirePtrType& FirePtrType::operator=(FirePtrType&& other) noexcept {
    if (this != &other) {
        Remove();
        fire = std::exchange(other.fire, nullptr);
        explosion = std::exchange(other.explosion, nullptr);
    }
    return *this;
}

void FirePtrType::AddFire() {
    Remove();
    fire = new Fire();
}

void FirePtrType::AddExplosion() {
    Remove();
    explosion = new ExplosionFire();
}

FireCompatible* FirePtrType::GetPtr() const {
    if (fire) return fire;
    return explosion;
}

void FirePtrType::Remove() {
    // The member is nulled before the delete, so a repeated Remove deletes null, which does
    // nothing.
    delete std::exchange(fire, nullptr);
    delete std::exchange(explosion, nullptr);
}
