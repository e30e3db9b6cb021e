#include "tests/screens/layout/LayoutAllowList.h"

#include <vector>

namespace layout {

namespace {

struct Allowance {
    // A prefix of the screen's name ("" for every screen).
    const char* screen;
    FindingKind kind;
    // A part of the reported node's path, and of the other node's ("" for any).
    const char* path;
    const char* other;
    const char* reason;
};

const std::vector<Allowance>& allowances() {
    static const std::vector<Allowance> list = {
        {"popups/levels_", FindingKind::LowContrast, "LevelListView/", "",
         "a level page draws a locked level's number in the theme's background colour on its faint circle, "
         "and a finished level's in the theme's button text colour on the body painter's fill"},
        {"popups/consent_", FindingKind::LowContrast, "GDPRManagerPopupPage/", "",
         "the consent pages draw their titles in their blue on white and their buttons' captions in white on "
         "their blue and grey"},
        // The result panel centres its block and lifts the title 130 points above that, and starts its
        // content 50 points above the content's top, over the star row. With the experience box and the
        // coin box the block is tall enough on a 320 x 568 screen for both to show.
        {"level/complete_sword", FindingKind::OffScreen, "SuccessAlertView/BackgroundColorView/Node/Sprite", "",
         "the result panel's fixed 130-point lift takes its star row past the top of a short screen"},
        {"level/complete_sword", FindingKind::LabelCovered, "SuccessAlertView/BackgroundColorView/Node/MaskedView/",
         "SuccessAlertView/BackgroundColorView/Node/Sprite",
         "the result panel's content starts 50 points above its place, so the experience box's name meets the "
         "star row"},
        {"gallery/home2", FindingKind::OffScreen, "MainScreenView/NodeWithTopPadding/IconSpriteButtonWithHighlightedAlpha",
         "", "the mode browser's arrows are 1.1 times as wide as the side strip they are centred in, so their tap "
             "areas pass the screen's edges by a few points; the icons inside stay on it"},
        {"gallery/home2", FindingKind::OffScreen, "MainScreenView/NodeWithTopPadding/PageView/Layout/GameModeView", "",
         "the mode browser's page view does not clip: the next mode's tile peeks in from the right"},
    };
    return list;
}

}  // namespace

bool allowed(const std::string& screen, const Finding& finding) {
    for (const Allowance& a : allowances()) {
        if (a.kind != finding.kind || screen.rfind(a.screen, 0) != 0) continue;
        if (finding.path.find(a.path) == std::string::npos) continue;
        if (finding.other.find(a.other) == std::string::npos) continue;
        return true;
    }
    return false;
}

}  // namespace layout
