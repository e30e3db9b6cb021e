#include "themes/bodies/PlimoBodyTheme.h"

PlimoBodyTheme::PlimoBodyTheme() = default;
