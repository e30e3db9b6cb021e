#pragma once

#include "core/base/ForwardRef.h"
#include "core/colors/ColorManagerColor.h"
#include "core/physics/Box2DRopeJoint.h"
#include "play/elements/OpenGLDrawable.h"
#include "play/rope/CuttableRopeRepresentation.h"

// A rope of a level: a joint that only limits the distance between its two bodies, and the chain
// the player sees (`representation`, shared by the rope's copies). An uncuttable rope protects
// its bodies from the blade like a pin.
class CuttableRope : public Box2DRopeJoint, public OpenGLDrawable {
  public:
    CuttableRope() = default;
    ~CuttableRope() override = default;

    static CuttableRope* create();

    // The rope joint's initialisation, without a representation.
    bool init() override;
    // A new rope made by copyFrom.
    CuttableRope* copy() override;
    using Box2DRopeJoint::copyFrom;
    // The joint's copy; other's layer with a drawing context of its own to come; isCuttable; the
    // same representation.
    virtual void copyFrom(const CuttableRope* other);
    void draw() override;
    // The chain between the two anchors: maxLength ÷ segmentLength segments, rounded up, at least
    // 5; settled in its init and drawn under `node`.
    void createRopeRepresentation(eng::Vec2 anchorA, eng::Vec2 anchorB, float gravity, float thickness,
                                  float segmentLength, const Utils::ColorManagerColor& colourA,
                                  const Utils::ColorManagerColor& colourB, eng::Node* node);
    // The segment count createRopeRepresentation gives a rope of that maximum length.
    static int32_t segmentsForLength(float maxLength, float segmentLength);

    bool isCuttable = false;
    bool isMarkedForCut = false;
    ForwardRefPtr<CuttableRopeRepresentation> representation;
    CuttableRope* replacement = nullptr;  // not owned: this rope's copy in the current cut
};
