#pragma once

#include <cstdint>

#include "engine/base/Types.h"

class FireAnimation;
class FireAnimationManager;

// How a slice, star or bullet holds the trail it feeds. The renderer owns the animation and may
// destroy it (reset, removal); the handle then goes stale and everything through it does nothing.
// The renderer itself must outlive its handles.
class FireAnimationHandle {
  public:
    FireAnimationHandle() = default;

    // The animation, or null once it has left its renderer.
    FireAnimation* get() const;
    bool isValid() const { return get() != nullptr; }

    // One frame of the trail; nothing when stale.
    void createFire(float radius, eng::Vec2 point) const;
    // Marks the animation removeWhenEmpty, so that its renderer drops it once its last element has
    // finished, and forgets it.
    void letGo();

  private:
    friend class FireAnimationManager;
    FireAnimationHandle(FireAnimationManager* manager, FireAnimation* animation, uint64_t registration)
        : manager_(manager), animation_(animation), registration_(registration) {}

    FireAnimationManager* manager_ = nullptr;
    FireAnimation* animation_ = nullptr;
    uint64_t registration_ = 0;
};
