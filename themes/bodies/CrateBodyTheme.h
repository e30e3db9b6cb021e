#pragma once

#include "themes/bodies/BodyTheme.h"

// Painter of wooden crates; an explosive crate shows "BOOM" instead of its plank and nails.
class CrateBodyTheme : public BodyTheme {
  public:
    CrateBodyTheme();

    // `secondColor`, `thirdColor` or `mainColor`, one chance in three each, from the shared random
    // engine; the index is not read.
    Utils::ColorManagerColor particleColor(int index) override;

    bool isExplosive = false;
    // Shade in the border colour.
    bool hasShade = true;
};
