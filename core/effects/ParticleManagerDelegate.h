#pragma once

#include "core/base/ForwardRef.h"

class ParticleAnimation;
class ParticleManager;

// Makes the particles of one manager (the subclass that suits it), without a sprite yet.
class ParticleManagerDelegate {
  public:
    virtual ~ParticleManagerDelegate() = default;
    virtual ForwardRefPtr<ParticleAnimation> createAnimation(ParticleManager* manager) = 0;
};
