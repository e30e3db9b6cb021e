// The findings of the layout check that the game's design gives on purpose, each with its reason.
#pragma once

#include "tests/screens/layout/LayoutCheck.h"

#include <string>

namespace layout {

// Whether the finding on the screen ("<group>/<case>", e.g. "level/sword_par2") at the screen size
// ("540x960"; "" for any) is by design.
bool allowed(const std::string& screen, const Finding& finding, const std::string& size = "");

}  // namespace layout
