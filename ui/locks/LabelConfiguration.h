#pragma once

#include "engine/base/Types.h"

#include <string>

// The style of one label of the lock overlay.
struct LabelConfiguration {
    eng::Color4F color{0, 0, 0, 0};
    // Points.
    float fontSize = 0.0f;
    std::string text;
    // A font file found through the search paths, or a system font name.
    std::string fontName;
};
