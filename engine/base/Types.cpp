/*
 * Holds the out-of-line parts of the value types: vector length and distance, the named colour and
 * blend constants, and the byte-to-float colour conversion.
 */
#include "engine/base/Types.h"

#include <cmath>

namespace eng {

float Vec2::length() const { return std::sqrt(x * x + y * y); }
float Vec2::distance(const Vec2& o) const { return (*this - o).length(); }

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};

// Dividing by 255, not 256, lets a full byte reach exactly 1: 51 becomes 0.2 and 255 becomes 1.
Color4F Color4F::fromBytes(const Color4B& c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{1, 0x0303};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{0x0302, 0x0303};
const BlendFunc BlendFunc::ADDITIVE{0x0302, 1};
const BlendFunc BlendFunc::DISABLE{1, 0};

}  // namespace eng
