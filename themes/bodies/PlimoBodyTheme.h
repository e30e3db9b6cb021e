#pragma once

#include "themes/bodies/BodyTheme.h"

// Painter of a half-transparent fill with an outline band, both in `secondColor`.
class PlimoBodyTheme : public BodyTheme {
  public:
    PlimoBodyTheme();
};
