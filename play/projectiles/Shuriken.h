#pragma once

#include "core/base/ForwardRef.h"
#include "core/colors/ColorManagerColor.h"
#include "core/effects/FireAnimationHandle.h"
#include "core/graphics/OpenGLPolygonTexture.h"
#include "core/physics/Box2DCircle.h"
#include "engine/base/Types.h"
#include "play/elements/CuttableCompatible.h"
#include "play/elements/OpenGLDrawable.h"
#include "play/projectiles/RibbonTrail.h"

#include <cstdint>

class ParticleManager;
namespace Utils {
class GradientManager;
}

// A thrown star: a small fast circle that flies straight, bounces off bodies a limited number of
// times, kills or is parried by characters and can stick in bodies (the play view's contact rules
// decide). Each frame its picture spins and it feeds whichever trail the sword gave it: a ribbon,
// a fire or particles. Its remaining hits count its frames left to live.
class Shuriken : public Box2DCircle, public OpenGLDrawable, public CuttableCompatible {
  public:
    static constexpr int32_t kBounces = 20;
    static constexpr int32_t kLifeFrames = 300;
    static constexpr int kTrailParticlesPerFrame = 4;

    Shuriken() = default;
    // The trail leaves its parent, the picture stops showing and the fire is let go.
    ~Shuriken() override;

    static Shuriken* create();

    // 20 bounces and 300 frames to live.
    bool init() override;
    // One frame: the spinning picture at the star, then its trail.
    void draw() override;

    ForwardRefPtr<RibbonTrail> trail;
    ForwardRefPtr<OpenGLPolygonTexture> starTexture;
    FireAnimationHandle trailFire;
    float trailFireSize = 0.0f;
    ParticleManager* trailParticleManager = nullptr;  // not owned
    Utils::GradientManager* trailGradient = nullptr;  // not owned
    Utils::ColorManagerColor trailColor;
    int32_t trailStep = 0;
    float trailParticleScale = 1.0f;
    bool trailFollowsMotion = false;
    eng::Vec2 previousPosition;
    int32_t bouncesLeft = kBounces;
    bool hasBounced = false;
    bool isGolden = false;
    // Where the star was at the last crossing test against the ropes.
    eng::Vec2 ropeCheckPoint;
    float spinPerFrame = -0.6981317f;  // −40° a frame, radians
};
