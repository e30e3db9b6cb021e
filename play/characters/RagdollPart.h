#pragma once

#include <cstddef>

namespace ragdoll {

// The parts of a ragdoll in the order the builder makes them: the order of a fresh victim's
// `parts`, by which a like character takes copies of an earlier one's pictures.
enum Part : size_t {
    kBody,
    kLeftArm,
    kRightArm,
    kLeftForeArm,
    kRightForeArm,
    kLeftLeg,
    kRightLeg,
    kLeftBottomLeg,
    kRightBottomLeg,
    kLeftFoot,
    kRightFoot,
    kHead,
    kPartCount
};

}  // namespace ragdoll
