#pragma once

#include "themes/bodies/BodyTheme.h"

// Painter without fill: an outline in `secondColor` and dots in `thirdColor`.
class DottedBodyTheme : public BodyTheme {
  public:
    DottedBodyTheme();
};
