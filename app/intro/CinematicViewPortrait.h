#pragma once

#include "core/colors/ColorManagerColor.h"
#include "engine/base/Types.h"
#include "engine/core/Node.h"

#include <string>

class CharacterTheme;

// A portrait card for portrait-layout cinematics: a character in a rounded square with its name
// and, from 1 on, a victory count. Its creator sets the fields, then calls `layout`. Nothing in the
// game creates one yet.
class CinematicViewPortrait : public eng::Node {
  public:
    // Autoreleased; null when the node cannot initialise.
    static CinematicViewPortrait* create();
    bool init() override;

    // Builds the card for a square of side `size`; the node is anchored at its top left and takes
    // size × (the square, the name and, with a count, the count).
    void layout(float size);

    // Fills the square.
    Utils::ColorManagerColor backgroundColor;
    // Not owned; none draws no portrait.
    CharacterTheme* character = nullptr;
    bool mirrored = false;
    std::string name;
    int count = 0;
    eng::Color4F textColor{0, 0, 0, 1};
    bool overlay = false;
    eng::Color4F overlayColor{0, 0, 0, 1};
};
