#pragma once

#include "ui/views/MaskedView.h"

// The round "NEW" badge of a mode tile: the localised "NEW" in black on a star-coloured pill with
// a black border. Anchored at its middle once built; its owner places it.
class ModeViewNewBadge : public MaskedView {
  public:
    // Autoreleased and empty; null when the view cannot be initialised.
    static ModeViewNewBadge* create();

    // Builds the badge for a font size f in points: the label's size plus 4 × 0.2 f across and
    // 2 × 0.2 f down, rounded at 0.49 × its height, a border 0.15 f wide. Once per badge.
    void prepareForFontSize(float fontSize);
};
