#pragma once

#include "core/base/ForwardRef.h"
#include "core/graphics/OpenGLPolygonTexture.h"
#include "core/physics/Box2DCircle.h"
#include "play/elements/CuttableCompatible.h"
#include "play/elements/OpenGLDrawable.h"
#include "play/projectiles/RibbonTrail.h"

// A thrown grenade: its picture turning with its body and a ribbon behind it. Nothing in the game
// throws one.
class Grenade : public Box2DCircle, public OpenGLDrawable, public CuttableCompatible {
  public:
    Grenade() = default;
    // The trail leaves its parent and the picture stops showing.
    ~Grenade() override;

    static Grenade* create();

    // 150 frames to live.
    bool init() override;
    // The trail, then the picture at the grenade, turned as its body is.
    void draw() override;

    ForwardRefPtr<RibbonTrail> trail;
    ForwardRefPtr<OpenGLPolygonTexture> picture;
};
