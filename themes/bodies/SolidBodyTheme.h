#pragma once

#include "themes/bodies/BodyTheme.h"

// Painter of ordinary bodies: a flat fill, an optional tiled pattern and a border.
class SolidBodyTheme : public BodyTheme {
  public:
    SolidBodyTheme();

    // 0 no band; 1 band in `secondColor` and a thin line; 2 the same at 0.3 of the width; 3 dots in
    // `secondColor` and a thin line.
    int borderStyle = 0;
    // 0 no pattern, 1 to 14 the pattern kinds.
    int patternKind = 0;
    // Leaves out the thin `thirdColor` line of styles 1 to 3.
    bool omitsInnerLine = false;
    // Mixed into `mainColor` for the pattern's ground colour.
    eng::Color4F patternDarkeningColor{0.0f, 0.0f, 0.0f, 1.0f};
    float patternDarkening = 0.25f;
};
