#pragma once

#include "core/base/ForwardRef.h"
#include "core/physics/Box2DRevoluteJoint.h"
#include "core/shapes/Polygon.h"
#include "engine/core/Node.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/RenderTarget.h"
#include "play/elements/OpenGLDrawable.h"

// A pin of a level or a ragdoll joint: two bodies turning about a shared anchor, drawn as a small
// picture that follows shape A at local anchor A. `pinPolygon` carries the picture's place and
// tint (an x scale of −1 mirrors it).
class CuttablePin : public Box2DRevoluteJoint, public OpenGLDrawable {
  public:
    CuttablePin() = default;
    ~CuttablePin() override = default;

    static CuttablePin* create();

    // The revolute joint's initialisation and a new, empty pinPolygon.
    bool init() override;
    // A new pin of the same kind made by copyFrom.
    CuttablePin* copy() override;
    using Box2DRevoluteJoint::copyFrom;
    // The joint's copy; other's layer with a drawing context of its own to come; other's picture,
    // shared; a new pinPolygon with other's settings but no vertices; the flags and limits.
    virtual void copyFrom(const CuttablePin* other);
    // Also puts pinPolygon there.
    void setLocalAnchorA(eng::Vec2 anchor) override;
    // Nothing without a picture; the first draw makes the context, node and sprite.
    void draw() override;

    ForwardRefPtr<eng::RenderTarget> pinImage;
    ForwardRefPtr<eng::Sprite> pinSprite;
    ForwardRefPtr<eng::Node> pinNode;
    ForwardRefPtr<Shapes::Polygon> pinPolygon;
    CuttablePin* replacement = nullptr;  // not owned: this pin's copy in the current cut
    bool bringsShapeAToFront = false;
    bool bringsShapeBToFront = false;
    bool isAnchoredToScreen = false;
    bool swingsFreely = false;
    float limitLower = 0.0f;  // radians
    float limitUpper = 0.0f;
    bool isRagdollJoint = true;
};
