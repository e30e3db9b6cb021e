#pragma once

#include "core/colors/ColorManagerColor.h"
#include "engine/base/Types.h"

// Base of the body painters: the colours and darkening settings every painter kind reads. The
// catalogue makes each painter and fills its fields once; what a colour paints depends on the kind.
class BodyTheme {
  public:
    BodyTheme();
    virtual ~BodyTheme();
    BodyTheme(const BodyTheme&) = delete;
    BodyTheme& operator=(const BodyTheme&) = delete;

    // The colour of one particle of the body when it breaks; the base answers `mainColor`.
    virtual Utils::ColorManagerColor particleColor(int index);

    // The solid painter strokes its outer band when set; no other kind reads it.
    bool hasOuterBorder = true;
    // Share of `darkeningColor` mixed into `mainColor` for the border colour.
    float darkeningFactor = 0.15f;
    eng::Color4F darkeningColor{0.0f, 0.0f, 0.0f, 1.0f};
    // The body's fill.
    Utils::ColorManagerColor mainColor;
    Utils::ColorManagerColor secondColor;
    Utils::ColorManagerColor thirdColor;
    Utils::ColorManagerColor fourthColor;
    Utils::ColorManagerColor fifthColor;
};
