/*
 * Ties a distance-limiting joint to the chain that shows it. createRopeRepresentation derives the
 * segment count from the joint's maxLength, so that must be set first, and draw only forwards to
 * the chain. Copies made for a cut point to the same chain, which lives as long as one of them
 * holds it.
 */
#include "play/elements/CuttableRope.h"

#include "engine/base/Log.h"

#include <cmath>

namespace {
constexpr int32_t kMinimumSegments = 5;
// Beyond this the count is not a rope of a level but broken numbers.
constexpr double kMaximumSegments = 100000.0;
}  // namespace

CuttableRope* CuttableRope::create() {
    return eng::createAutoreleased<CuttableRope>();
}

bool CuttableRope::init() {
    if (!Box2DRopeJoint::init()) return false;
    representation.reset();
    return true;
}

CuttableRope* CuttableRope::copy() {
    CuttableRope* rope = create();
    if (rope) rope->copyFrom(this);
    return rope;
}

void CuttableRope::copyFrom(const CuttableRope* other) {
    if (!other || other == this) return;
    Box2DRopeJoint::copyFrom(static_cast<const Box2DRopeJoint*>(other));
    openGLView = other->openGLView;
    if (context) context->removeFromParent();
    context.reset();
    isCuttable = other->isCuttable;
    representation = other->representation;
}

void CuttableRope::draw() {
    if (representation) representation->draw();
}

int32_t CuttableRope::segmentsForLength(float maxLength, float segmentLength) {
    // A length of 300 with segments of 16 gives 18.75, so 19 segments; a length of 40 gives 3,
    // which is raised to 5 below.
    const double count = std::ceil(static_cast<double>(maxLength) / static_cast<double>(segmentLength));
    // Written as a negated test so that NaN (0 ÷ 0) fails it as well as infinity (a length ÷ 0).
    // Neither may reach the integer cast, whose result would be undefined.
    if (!(count <= kMaximumSegments)) {
        eng::log("CuttableRope: a rope of length %g with segments of %g; drawn with %d segments",
                 static_cast<double>(maxLength), static_cast<double>(segmentLength), kMinimumSegments);
        return kMinimumSegments;
    }
    if (count < kMinimumSegments) return kMinimumSegments;
    return static_cast<int32_t>(count);
}

void CuttableRope::createRopeRepresentation(eng::Vec2 anchorA, eng::Vec2 anchorB, float gravity,
                                            float thickness, float segmentLength,
                                            const Utils::ColorManagerColor& colourA,
                                            const Utils::ColorManagerColor& colourB, eng::Node* node) {
    const int32_t segments = segmentsForLength(maxLength, segmentLength);
    ForwardRefPtr<CuttableRopeRepresentation> made = CuttableRopeRepresentation::create();
    if (!made) return;
    made->init(anchorA, anchorB, gravity, maxLength, segments, thickness, colourA, colourB, node);
    // Stored only after its init, so a failed creation above leaves the previous chain in place.
    representation = made;
}
