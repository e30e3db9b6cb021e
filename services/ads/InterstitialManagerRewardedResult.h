#pragma once

#include <cstdint>

// How a rewarded request ended.
enum class InterstitialManagerRewardedResult : int32_t {
    // The video played to its end.
    Rewarded = 0,
    // The video started but was dismissed before its end.
    Dismissed = 1,
    // No ad, a failed show, a failed start or the waiting time ran out before playing.
    Failed = 2,
};
