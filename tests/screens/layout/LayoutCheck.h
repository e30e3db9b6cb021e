// The layout check the screen tests share: it looks at a settled screen the way a player does.
// Over the running scene's visible nodes it reports a label, icon or button that leaves the screen
// or the card it stands on, labels lying over each other or over a button they are not part of, a
// caption larger than its button, and text too faint against what is drawn behind it.
#pragma once

#include "engine/base/Types.h"

#include <string>
#include <vector>

namespace eng {
class Node;
}

namespace layout {

enum class FindingKind {
    OffScreen,        // a box leaves the visible screen
    OffCard,          // a box leaves the card or panel it stands on (or is cut by its clipping)
    LabelsOverlap,    // two labels' texts lie over each other
    LabelOverButton,  // a label lies over a button it is not part of
    LabelCovered,     // an icon or button drawn over a label it is not part of
    CaptionTooLarge,  // a button's caption is larger than its tap area
    LowContrast,      // a text's contrast with what is drawn behind it is below the minimum
};

const char* kindName(FindingKind kind);

struct Finding {
    FindingKind kind = FindingKind::OffScreen;
    // The node reported, from the scene down ("Scene/PopupView/.../Label'音乐'").
    std::string path;
    // The other node of a pair (the card, the button, the second label), or empty.
    std::string other;
    // Boxes in screen points, the measured contrast.
    std::string detail;
    // "<kind>: <path> [| <other>] (<detail>)".
    std::string text() const;
};

struct CheckOptions {
    // Subtrees left out (a level's characters and scenery: only its interface is looked at).
    std::vector<const eng::Node*> ignored;
    // WCAG's minimum for large text.
    float minimumContrast = 3.0f;
    // The contrast needs two renders of the running scene (with and without the labels).
    bool contrast = true;
    // Slack in points before a box counts as leaving another (rounding, antialiased edges).
    float slack = 1.0f;
};

// Checks the subtree of `root` (the running scene) as the last frame drew it. With `contrast` it
// draws the scene twice more (every label hidden, then as it is), so the frame buffer holds the
// scene as shown afterwards. Main thread, with the director's view current.
std::vector<Finding> checkLayout(eng::Node* root, const CheckOptions& options = CheckOptions());

// WCAG's relative luminance of an sRGB colour (0..255 a channel), and the contrast of two.
double relativeLuminance(double r, double g, double b);
double contrastRatio(double luminanceA, double luminanceB);

// "Scene/PopupView/Label'text'": class names (and node names where set) from the top down.
std::string nodePath(const eng::Node* node);

// A frame's worth of findings, one per line, prefixed with the screen size ("540x960").
std::string describe(const std::vector<Finding>& findings, const std::string& prefix);

}  // namespace layout
