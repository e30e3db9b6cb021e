#include "themes/bodies/BodyTheme.h"

BodyTheme::BodyTheme() = default;
BodyTheme::~BodyTheme() = default;

Utils::ColorManagerColor BodyTheme::particleColor(int) {
    return mainColor;
}
