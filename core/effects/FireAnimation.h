#pragma once

#include <cstdint>
#include <vector>

#include "core/colors/ColorManagerColor.h"
#include "core/colors/GradientManager.h"
#include "core/effects/FirePtrType.h"
#include "engine/base/Types.h"

class FireAnimationManager;

// Kind of burning element: a gradient flame, an element of the animation's second colour, or (any
// other value) one of its first colour.
enum FireElementType : int32_t {
    FireElementTypeGradient = 0,
    FireElementTypeSecondColor = 1,
    FireElementTypeFirstColor = 2,
};

// One fire effect, owned by the renderer it is registered with: a burning trail fed once per frame
// with `createFire`, or an explosion started once with `createExplosionOfRadius`. An animation
// marked `removeWhenEmpty` leaves its renderer by itself once its last element has finished;
// that flag is also how a holder lets go of a trail it fed.
class FireAnimation {
  public:
    FireAnimation() = default;
    ~FireAnimation() = default;
    FireAnimation(const FireAnimation&) = delete;
    FireAnimation& operator=(const FireAnimation&) = delete;

    // One frame of a burning effect of `radius` at `point`; nothing while fireType is 0.
    void createFire(float radius, eng::Vec2 point);
    // A flash and twenty puffs flying out from `centre`.
    void createExplosionOfRadius(float radius, eng::Vec2 centre);
    Fire* createFireElementOfType(FireElementType type, int duration, float opacity, float scale,
                                  eng::Vec2 position);
    float fireElementScaleForRadius(float radius) const;
    // 0.000 to 0.999 from the shared random engine.
    static float randomPercent();
    bool isActive() const { return fireType != 0; }
    // Steps the elements, drops the finished ones and draws the rest.
    void draw();
    // Unregisters and destroys this animation: nothing may touch it afterwards.
    void removeFromManager();

    bool removeWhenEmpty = true;
    Utils::ColorManagerColor firstColor;
    Utils::ColorManagerColor secondColor;
    Utils::GradientManager gradient;
    std::vector<FirePtrType> finishedElements;  // scratch list of draw
    FireAnimationManager* manager = nullptr;
    std::vector<FirePtrType> elements;  // in creation order
    int32_t fireType = 0;
    int32_t flameDelay = 0;  // while negative, createFire counts it up and makes no flame
    int32_t spawnCounter = 0;

  private:
    friend class FireAnimationManager;
    friend class FireAnimationHandle;
    // Stamped by the renderer at registration; handles compare it to know they are still current.
    uint64_t registration_ = 0;

    float textureRadius() const;
    // A kept explosion element of the renderer, or a new one.
    FirePtrType spareExplosion();
    void prepareElement(FireCompatible* element);
};
