#include "themes/bodies/SolidBodyTheme.h"

SolidBodyTheme::SolidBodyTheme() = default;
