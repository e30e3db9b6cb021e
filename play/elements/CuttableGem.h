#pragma once

#include "core/base/ForwardRef.h"
#include "core/physics/Box2DCircle.h"
#include "core/shapes/Polygon.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/RenderTarget.h"
#include "play/elements/CuttableCompatible.h"
#include "play/elements/OpenGLDrawable.h"

// A round gem body that turns slowly as it is drawn. No level element builds one.
class CuttableGem : public Box2DCircle, public OpenGLDrawable, public CuttableCompatible {
  public:
    CuttableGem() = default;
    ~CuttableGem() override = default;

    static CuttableGem* create();

    // The circle's initialisation, no picture, a new gemPolygon, the spin.
    bool init() override;
    // Turns gemPolygon by one step and shows the picture (when there is one) as it stands.
    void draw() override;

    float spinPerFrame = 0.0f;  // radians
    ForwardRefPtr<Shapes::Polygon> gemPolygon;
    ForwardRefPtr<eng::RenderTarget> gemTexture;
    ForwardRefPtr<eng::Sprite> gemSprite;
};
