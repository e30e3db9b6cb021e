#pragma once

// The character height every body template and head is drawn at: the regions of the template are
// those of CharacterTheme::updateSizes at this height (the tests read the same constant).
namespace pictures {

inline constexpr float kFigureHeight = 480.0f;

}  // namespace pictures
