#pragma once

#include "core/effects/ExplosionFire.h"
#include "core/effects/Fire.h"

// Owning handle of one element, burning or explosion: exactly one of the two is set once an element
// has been added. Move-only; the element goes with the handle.
class FirePtrType {
  public:
    FirePtrType() = default;
    ~FirePtrType();
    FirePtrType(FirePtrType&& other) noexcept;
    FirePtrType& operator=(FirePtrType&& other) noexcept;
    FirePtrType(const FirePtrType&) = delete;
    FirePtrType& operator=(const FirePtrType&) = delete;

    // Replace whatever the handle held with a new element of every field zero.
    void AddFire();
    void AddExplosion();
    // `fire` when set, else `explosion`.
    FireCompatible* GetPtr() const;
    // Destroys the element held.
    void Remove();

    Fire* fire = nullptr;
    ExplosionFire* explosion = nullptr;
};
