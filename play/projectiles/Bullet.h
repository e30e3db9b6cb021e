#pragma once

#include "core/base/ForwardRef.h"
#include "core/physics/Box2DCircle.h"
#include "core/shapes/Polygon.h"
#include "play/elements/CuttableCompatible.h"
#include "play/elements/OpenGLDrawable.h"
#include "play/projectiles/RibbonTrail.h"

#include <cstdint>

namespace eng {
class VectorNode;
}

// A round bullet drawn as a dot in its polygon's colour, with a ribbon behind it. Nothing in the
// game fires one.
class Bullet : public Box2DCircle, public OpenGLDrawable, public CuttableCompatible {
  public:
    Bullet() = default;
    // The trail and the dot leave their parents.
    ~Bullet() override;

    static Bullet* create();

    // A colour polygon, 20 bounces and 300 frames to live.
    bool init() override;
    // The dot (made at the first call) at the bullet, then the trail.
    void draw() override;

    ForwardRefPtr<RibbonTrail> trail;
    // Its colour colours the dot.
    ForwardRefPtr<Shapes::Polygon> polygon;
    int32_t bouncesLeft = 20;
    eng::VectorNode* dotNode = nullptr;  // retained once made
};
