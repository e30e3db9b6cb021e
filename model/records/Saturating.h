#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

// Sums of stored counts held inside int: a damaged row must not overflow a total.
namespace Saturating {

// The value clamped to int's range.
inline int toInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// a + b, held at INT_MIN or INT_MAX instead of overflowing.
inline int add(int a, int b) {
    return toInt(static_cast<int64_t>(a) + static_cast<int64_t>(b));
}

}  // namespace Saturating
