#pragma once

#include "core/base/ForwardRef.h"
#include "engine/base/Types.h"
#include "themes/bodies/CrateBodyTheme.h"
#include "themes/bodies/DottedBodyTheme.h"
#include "themes/bodies/SolidBodyTheme.h"

#include <memory>

namespace Utils {
class UCGContext;
}

// The common colour of a switch and the bodies linked to it, with the three painters made from
// its two colours.
class SwitchTheme {
  public:
    SwitchTheme();
    SwitchTheme(const SwitchTheme&) = delete;
    SwitchTheme& operator=(const SwitchTheme&) = delete;

    // Each builder reads `switchColor` and `baseColor` (both must be set) and replaces its painter.
    void createDottedBodyFromSwitchColors();
    void createSwitchBombThemeFromSwitchColors();
    void createPlimoBodyThemeFromSwitchColors();

    // The switch button on its base plate, in the context's own coordinates; `rect` is the whole
    // switch texture (origin (0, 0)). A pressed button sinks 0.65 of the height into the plate,
    // which straddles the rectangle's bottom edge. Draws through two child contexts of its own, so
    // the caller's clip and colours are untouched.
    void drawSwitchInContext(ForwardRefPtr<Utils::UCGContext> context, const eng::Rect& rect, bool raised);

    // Waiting look of linked bodies that appear when the switch flips.
    std::unique_ptr<DottedBodyTheme> dottedBodyTheme;
    // Linked bodies that vanish when the switch flips.
    std::unique_ptr<SolidBodyTheme> plimoBodyTheme;
    // Linked bombs that vanish when the switch flips.
    std::unique_ptr<CrateBodyTheme> bombBodyTheme;
    eng::Color4F switchColor{0.0f, 0.0f, 0.0f, 0.0f};
    // The switch's base plate and the switch bomb's frame.
    eng::Color4F baseColor{0.0f, 0.0f, 0.0f, 0.0f};
};
