// A masked button's background fades with the alpha of its state's colour. Every masked button the
// game shows is meant to be opaque, but for the few whose clear background is the design (each
// listed with its reason beside this check): this finds any other whose colours are not.
#pragma once

#include <string>
#include <vector>

namespace eng {
class Node;
}

namespace layout {

// "<path>: normal alpha 0.50, pressed alpha 1.00" for every masked button under `root`, shown or
// not, whose normal or pressed background colour has an alpha other than 1 and that is not one of
// the buttons meant to be clear.
std::vector<std::string> unmeantClearMaskedButtons(const eng::Node* root);

}  // namespace layout
