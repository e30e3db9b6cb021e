#pragma once

#include "engine/base/Types.h"

#include <string>

namespace eng {
class Label;
}

// The label and colour conversions shared by the button families.
class ButtonLabels {
  public:
    // A label through `ApplicationUtils::createLabel`, cascading opacity on: with `maxWidth` > 0
    // wrapped at that width, centred, top-aligned, its height growing with the text; otherwise one
    // line, left- and top-aligned. Autoreleased; null when it cannot be made.
    static eng::Label* create(const std::string& text, const std::string& font, float fontSize,
                              float maxWidth);
    // Each component × 255, truncated (0.5 gives 127).
    static eng::Color4B bytes(const eng::Color4F& colour);
    static eng::Color3B rgbBytes(const eng::Color4F& colour);
};
