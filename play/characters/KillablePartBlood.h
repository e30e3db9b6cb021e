#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <cstdint>

// One running blood emitter of a body part: where and which way the blood sprays, and how many
// frames it has sprayed. It sprays every frame of its burst, then every fourth frame while below
// `totalFrames`; the part drops it at the first frame it does not spray.
class KillablePartBlood : public eng::Ref {
  public:
    KillablePartBlood() = default;
    ~KillablePartBlood() override = default;

    static KillablePartBlood* create();

    // No frame counted, a burst of 99 and a total of 150.
    virtual bool init();
    // Counts one frame: true while the count is below `burstFrames`, or below `totalFrames` and a
    // multiple of 4.
    bool shouldThrowBlood();

    eng::Vec2 emitOffset;    // from the part's position, in its unrotated frame
    float emitAngle = 0.0f;  // radians, added to the part's angle
    int32_t framesEmitted = 0;
    int32_t colorStep = 0;  // the gradient step of the next drop
    int32_t burstFrames = 99;
    int32_t totalFrames = 150;
};
