#include "tests/screens/layout/LayoutAllowList.h"

#include <vector>

namespace layout {

namespace {

struct Allowance {
    // A prefix of the screen's name ("" for every screen).
    const char* screen;
    FindingKind kind;
    // A part of the reported node's path, and of the other node's ("" for any); a part ending in
    // '$' must end the path.
    const char* path;
    const char* other;
    const char* reason;
    // The one screen size it shows at ("1536x2048"), or null for every size.
    const char* size = nullptr;
};

const char* const kBundles =
    "the shop's bundle cards show their coin and ticket amounts in white on the bundle's own bright colour "
    "(cyan, green, yellow, orange) under white stripes";

const char* const kExitPills =
    "the exit popup's two pills keep one size on every screen while their captions grow with its width: "
    "they cross the card's edges on a narrow screen and lie under their captions on a wide one";
// A lock's veil covers the whole locked item, and its padlock and count stand in one column at the
// item's middle, over the item's own title and play button, which show through the veil faded.
const char* const kLockVeil =
    "a locked item lies under its lock's dark veil, which swallows its taps: its title and play button "
    "show through it faded";
const char* const kShortBrowser =
    "on a short screen the mode browser's tiles are low, and the play button reaches the title above it";
const char* const kLockColumn =
    "a locked item's padlock and count stand in one column at its middle, over its play button faded under "
    "the veil";

const std::vector<Allowance>& allowances() {
    static const std::vector<Allowance> list = {
        {"popups/levels_", FindingKind::LowContrast, "LevelListView/", "",
         "a level page draws a locked level's number in the theme's background colour on its faint circle, "
         "and a finished level's in the theme's button text colour on the body painter's fill"},
        {"popups/consent_", FindingKind::LowContrast, "GDPRManagerPopupPage/", "",
         "the consent pages draw their titles in their blue on white and their buttons' captions in white on "
         "their blue and grey"},
        {"gallery/offer", FindingKind::LabelCovered, "/MaskedView/Node/NodeWithTopPadding/BackgroundColorView/Label",
         "/NodeWithTopPadding/MaskedView/Node/Sprite",
         "a power-up offer's amount sits on its own black disc across its picture's top-right corner"},
        {"gallery/skins", FindingKind::LabelCovered, "/SkinSelectorView/MaskedView/Node/Label",
         "/SkinSelectorView/MaskedView/Node/ThemeView/",
         "the hero is sized to the preview's width, so on a wide screen his head reaches the name above him"},
        // A bundle's amounts are plain counts; a pack's are rewards ("+%i") on its dark tile.
        {"gallery/shop", FindingKind::LowContrast, "ShopViewItem/ElementCountView/Label'2500'", "", kBundles},
        {"gallery/shop", FindingKind::LowContrast, "ShopViewItem/ElementCountView/Label'2'", "", kBundles},
        {"gallery/shop", FindingKind::LowContrast, "ShopViewItem/ElementCountView/Label'5000'", "", kBundles},
        {"gallery/shop", FindingKind::LowContrast, "ShopViewItem/ElementCountView/Label'5'", "", kBundles},
        {"gallery/shop", FindingKind::LowContrast, "ShopViewItem/ElementCountView/Label'25000'", "",
         kBundles},
        {"gallery/shop", FindingKind::LowContrast, "ShopViewItem/ElementCountView/Label'20'", "", kBundles},
        {"gallery/shop", FindingKind::LowContrast, "ShopViewItem/ElementCountView/Label'60000'", "",
         kBundles},
        {"gallery/shop", FindingKind::LowContrast, "ShopViewItem/ElementCountView/Label'50'", "", kBundles},
        // The result panel centres its block and lifts the title 130 points above that, and starts its
        // content 50 points above the content's top, over the star row. With the experience box and the
        // coin box the block is tall enough on a 320 x 568 screen for both to show.
        {"level/complete_", FindingKind::OffScreen, "SuccessAlertView/BackgroundColorView/Node/Sprite", "",
         "the result panel's fixed 130-point lift takes its star row past the top of a short screen"},
        {"level/complete_", FindingKind::LabelCovered, "SuccessAlertView/BackgroundColorView/Node/MaskedView/",
         "SuccessAlertView/BackgroundColorView/Node/Sprite",
         "the result panel's content starts 50 points above its place, so the experience box's name meets the "
         "star row"},
        {"gallery/home2", FindingKind::OffScreen, "MainScreenView/NodeWithTopPadding/IconSpriteButtonWithHighlightedAlpha",
         "", "the mode browser's arrows are 1.1 times as wide as the side strip they are centred in, so their tap "
             "areas pass the screen's edges by a few points; the icons inside stay on it"},
        {"gallery/home2", FindingKind::OffScreen, "MainScreenView/NodeWithTopPadding/PageView/Layout/GameModeView", "",
         "the mode browser's page view does not clip: the next mode's tile peeks in from the right"},
        // The exit popup's pills are scaled by the screen's proportions alone ((H / W) / 1.775 x 0.5),
        // so a pill is as many points wide on every screen, while the captions take the title's size
        // (0.55 of the close button's, which grows with the width) and the pills stand at 0.2 and 0.6
        // of the width. A pill must be at most 0.4 W wide and at least as wide as its caption, about
        // 0.24 W: no one picture is both at 320 and at 1080 wide. Ours fits a 540 x 960 window.
        {"popups/exit", FindingKind::OffCard, "ExitView#exitview/MaskedView/Node/NodeWithTopPadding/ImageView", "",
         kExitPills},
        {"popups/exit", FindingKind::LabelCovered, "ExitView#exitview/MaskedView/Node/NodeWithTopPadding/Label",
         "ExitView#exitview/MaskedView/Node/NodeWithTopPadding/ImageView/Sprite", kExitPills},
        {"popups/exit", FindingKind::LabelOverButton, "ExitView#exitview/MaskedView/Node/NodeWithTopPadding/Label",
         "ExitView#exitview/MaskedView/Node/NodeWithTopPadding/ImageView", kExitPills},
        // The same lift takes the title's top past the screen's at 320 x 568: by 6 points with no
        // star, wholly (and so not shown at all) with three and the coin box.
        {"level/complete_", FindingKind::OffScreen, "SuccessAlertView/BackgroundColorView/Label", "",
         "the result panel's fixed 130-point lift takes its title past the top of a short screen"},
        // Every level theme's menu text colour is black, and the panel's title takes it; the throwing
        // world's last page has a dark scenery, dimmed further by the panel (1.88 : 1).
        {"level/complete_throw_last", FindingKind::LowContrast, "SuccessAlertView/BackgroundColorView/Label'", "",
         "the result panel's title is in the theme's menu text colour, black for every level theme, over the "
         "dimmed scenery of the page"},
        // The reset bar rests 100 points above the screen's bottom, its height scaled with the
        // screen; the power-up button stands a margin above the bottom inset. From 1080 wide the
        // bar covers the button and its count whole (at 540 the upper half peeks out).
        {"level/lost_", FindingKind::LabelCovered, "PowerUpView#powerUp/SpriteMaskedButtonWithBackground#button/", "",
         "a lost level's reset bar slides up to rest over the power-up button in the screen's lower corner"},
        // Home tiles: the veil takes the tile's bounds, the column is centred on the tile, and the
        // play and grid buttons stand at the tile's middle and bottom, all sized from the screen.
        {"", FindingKind::LabelOverButton, "/GameModeView/", "/GameModeView/LockedContentLayer$", kLockVeil},
        {"", FindingKind::LabelOverButton, "/GameModeView/LockedContentLayer/ElementCountView/Label",
         "/GameModeView/", kLockColumn},
        {"", FindingKind::LabelCovered, "/GameModeView/LockedContentLayer/ElementCountView/Label",
         "/GameModeView/IconSpriteMaskedButtonWithBackground/", kLockColumn},
        {"", FindingKind::LabelCovered, "/GameModeView/TextMaskedButtonWithBackground/",
         "/GameModeView/LockedContentLayer/", kLockColumn},
        {"", FindingKind::LabelsOverlap, "/GameModeView/TextMaskedButtonWithBackground/",
         "/GameModeView/LockedContentLayer/", kLockColumn},
        // A mode card that is a button as a whole centres its title, where the lock's column stands.
        {"gallery/modecard", FindingKind::LabelOverButton, "/ModeButton/", "/ModeButton/LockedContentLayer$",
         kLockVeil},
        {"gallery/modecard", FindingKind::LabelsOverlap, "/ModeButton/MaskedView/Node/Label",
         "/ModeButton/LockedContentLayer/", "a locked mode card that is a button as a whole has its title at its "
                                            "middle, where its lock's padlock and count stand"},
        // Mini-game cards: the play button stands its own height above the card's bottom.
        {"gallery/minigames", FindingKind::LabelOverButton, "/MiniGameItem/", "/MiniGameItem/LockedContentLayer$",
         kLockVeil},
        {"gallery/minigames", FindingKind::LabelOverButton, "/MiniGameItem/LockedContentLayer/",
         "/MiniGameItem/TextMaskedButtonWithBackground$", kLockColumn},
        {"gallery/minigames", FindingKind::LabelCovered, "/MiniGameItem/TextMaskedButtonWithBackground/",
         "/MiniGameItem/LockedContentLayer/", kLockColumn},
        {"gallery/minigames", FindingKind::LabelsOverlap, "/MiniGameItem/TextMaskedButtonWithBackground/",
         "/MiniGameItem/LockedContentLayer/", kLockColumn},
        // The portrait is a square as tall as the tile, centred 0.18 of the tile's width in, and the
        // tile is about twice as wide as tall.
        {"", FindingKind::OffCard, "/SkinMenuModeView/MaskedView/Node/Sprite", "/SkinMenuModeView/MaskedView$",
         "the skin tile's hero portrait stands so far left that the tile's rounded edge trims his shoulder"},
        // On a short screen the mode browser's tiles are 110 points high, too low for the title above
        // the play and grid buttons.
        {"gallery/home2", FindingKind::LabelsOverlap, "/PageView/Layout/GameModeView/MaskedView/Node/Label",
         "/PageView/Layout/GameModeView/TextMaskedButtonWithBackground/", kShortBrowser, "1536x2048"},
        {"gallery/home2", FindingKind::LabelOverButton, "/PageView/Layout/GameModeView/MaskedView/Node/Label",
         "/PageView/Layout/GameModeView/TextMaskedButtonWithBackground$", kShortBrowser, "1536x2048"},
        {"gallery/home2", FindingKind::LabelCovered, "/PageView/Layout/GameModeView/MaskedView/Node/Label", "",
         kShortBrowser, "1536x2048"},
    };
    return list;
}

}  // namespace

namespace {

bool holds(const std::string& path, const std::string& part) {
    if (!part.empty() && part.back() == '$') {
        const std::string end = part.substr(0, part.size() - 1);
        return path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0;
    }
    return path.find(part) != std::string::npos;
}

}  // namespace

bool allowed(const std::string& screen, const Finding& finding, const std::string& size) {
    for (const Allowance& a : allowances()) {
        if (a.kind != finding.kind || screen.rfind(a.screen, 0) != 0) continue;
        if (a.size && size != a.size) continue;
        if (!holds(finding.path, a.path) || !holds(finding.other, a.other)) continue;
        return true;
    }
    return false;
}

}  // namespace layout
