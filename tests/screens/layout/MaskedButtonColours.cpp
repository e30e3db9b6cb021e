/*
 * Walks a node tree depth first and writes one line of text for each masked button with a normal
 * or pressed alpha other than 1. Before a button is reported, a small table of predicates is asked
 * whether its clear background is intended, and the first one that accepts it keeps it off the
 * list. Both colours are read from the button's fields, so the result does not depend on which
 * state is being drawn.
 */
#include "tests/screens/layout/MaskedButtonColours.h"

#include "tests/screens/layout/LayoutCheck.h"

#include "engine/core/Node.h"
#include "ui/buttons/CountMaskedButtonWithBackground.h"
#include "ui/buttons/MaskedButtonWithBackground.h"
#include "ui/locks/LockedContentLayer.h"

#include <cstdio>
#include <functional>

namespace layout {

namespace {

struct MeantClear {
    // Whether `button` is this kind of button.
    std::function<bool(const MaskedButtonWithBackground* button)> is;
    const char* reason;
};

const std::vector<MeantClear>& meantClear() {
    static const std::vector<MeantClear> list = {
        {[](const MaskedButtonWithBackground* button) {
             // Only the overlay's own unlockButton, as its direct child, matches; another masked
             // button under the same overlay is still reported.
             const auto* overlay = dynamic_cast<const LockedContentLayer*>(button->parent());
             return overlay &&
                    static_cast<const MaskedButtonWithBackground*>(overlay->unlockButton) == button;
         },
         "a lock overlay's price button is clear (all four components 0) on the dark veil, showing only its "
         "border, coin and price, and turns the star colour while pressed"},
    };
    return list;
}

bool isMeantClear(const MaskedButtonWithBackground* button) {
    for (const MeantClear& m : meantClear())
        if (m.is(button)) return true;
    return false;
}

void visit(const eng::Node* node, std::vector<std::string>& found) {
    if (const auto* button = dynamic_cast<const MaskedButtonWithBackground*>(node)) {
        const float normal = button->normalBackgroundColor.a, pressed = button->selectedBackgroundColor.a;
        // The comparison is exact: an alpha of 0.999 is reported although it prints as 1.00.
        if ((normal != 1.0f || pressed != 1.0f) && !isMeantClear(button)) {
            char alphas[64];
            std::snprintf(alphas, sizeof alphas, ": normal alpha %.2f, pressed alpha %.2f", normal, pressed);
            found.push_back(nodePath(node) + alphas);
        }
    }
    for (const eng::Node* child : node->children()) visit(child, found);
}

}  // namespace

std::vector<std::string> unmeantClearMaskedButtons(const eng::Node* root) {
    std::vector<std::string> found;
    if (root) visit(root, found);
    return found;
}

}  // namespace layout
