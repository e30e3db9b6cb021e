#pragma once

#include <cstdint>

namespace Utils {

// A colour or opacity fraction (normally 0 to 1) as a byte: truncated like the other colour
// conversions, held to 0 … 255 outside that range (NaN gives 0), so 1.2 stays 255 and −0.1
// stays 0 instead of wrapping round.
inline uint8_t colorByte(float fraction) {
    const float scaled = fraction * 255.0f;
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return static_cast<uint8_t>(scaled);
}

}  // namespace Utils
