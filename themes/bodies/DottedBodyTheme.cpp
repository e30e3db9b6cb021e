#include "themes/bodies/DottedBodyTheme.h"

DottedBodyTheme::DottedBodyTheme() = default;
