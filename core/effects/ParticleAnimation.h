#pragma once

#include "core/base/ForwardRef.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {
class Sprite;
class SpriteBatch;
}  // namespace eng

// One pooled particle: a sprite that jumps, falls under a per-step gravity down to a terminal fall
// speed, turns, and shrinks as its life percent runs out. Subclasses choose the motion through the
// four initialisers, which `reset` calls before applying the speed and scale factors.
class ParticleAnimation : public eng::Ref {
  public:
    ~ParticleAnimation() override;

    // Subclasses call it from their own init.
    virtual bool init();
    // Sets gravity, verticalSpeed, minimumVerticalSpeed and horizontalSpeed (before speedFactor).
    virtual void initializeJump();
    // Sets percentStep.
    virtual void initializePercent();
    // Sets rotationSpeed.
    virtual void initializeRotation();
    // The scale before scaleFactor.
    virtual float initializeScale();

    // A new hidden sprite over the batch node's texture, added to the batch (the previous sprite is
    // let go).
    void init(eng::SpriteBatch* batchNode);

    // 0.000 to 0.999 from the shared random engine.
    static float randomPercent();

    // Back to the start position with full life and fresh draws from the initialisers.
    void reset();
    // One frame of motion; sets `finished` once the life percent has run out.
    void step();

    bool finished = false;
    ForwardRefPtr<eng::Sprite> sprite;
    float gravity = 0.0f;
    float verticalSpeed = 0.0f;  // up is positive
    float minimumVerticalSpeed = 0.0f;
    float horizontalSpeed = 0.0f;
    float rotationSpeed = 0.0f;  // degrees taken from the sprite's rotation per step
    float scale = 0.0f;
    float percentStep = 0.0f;
    float percent = 0.0f;
    eng::Vec2 startPosition;
    float speedFactor = 0.0f;
    float scaleFactor = 0.0f;
};
