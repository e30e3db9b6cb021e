#pragma once

#include "app/common/ListenerList.h"
#include "core/input/InputBlockHold.h"
#include "engine/core/Scene.h"
#include "ui/popup/PopupViewDelegate.h"

namespace Utils {
class UCGContext;
}
namespace eng {
class Label;
class Sprite;
}  // namespace eng
class IconSpriteButtonWithHighlightedAlpha;
class IconSpriteMaskedButtonWithBackground;
class MaskedButtonWithBackground;
class NodeWithTopPadding;
class TextMaskedButtonWithBackground;
class Theme;
class ThemeView;
class TitleBarView;
class WorldDescriptor;

// A home layout of the classic world alone: its last unlocked level's scenery with the player's
// hero on the left and the theme's victim on the right, the title picture, a play button and a
// level-list button standing under the ground line, the skins button at the right edge and a
// title bar with the coins. On a first run (the classic world at its first level) it starts that
// level by itself 0.1 s after it is built. Nothing in the game creates it; whoever does adds it to
// a scene. Main thread only.
class MainScreenViewTest : public eng::Layer, public PopupViewDelegate {
  public:
    // Autoreleased; null when the layer cannot be initialised.
    static MainScreenViewTest* create();
    bool init() override;

    // The settings popup in the layout's theme, the layout its delegate.
    void openSettings();
    // The skin popup in level theme 1, the layout its owner and delegate.
    void openSkins();
    // Starts the classic world's last unlocked level (start kind 1), or opens the level list.
    void playLastLevel();
    // The classic world's level list in level theme 0, the layout its owner and delegate.
    void openLevelList();
    // Redraws for the theme of the classic world's last unlocked level (its last level when none
    // is unlocked) only when that theme is not the one shown.
    void updateTheme();
    // The buttons' colours, the scenery and the victim for the current theme, then the hero.
    void updateMainContainer();
    // The current hero skin with the current sword, left of the buttons.
    void updateKiller();
    void updateForBanners();
    bool isSetVisible() const { return visibilityCount >= 0; }
    void setAsVisible() { ++visibilityCount; }
    void setAsInvisible() { --visibilityCount; }
    void updateCrossPromo() {}
    void popupViewWillShow(PopupView* popup) override;
    void popupViewDidHide(PopupView* popup) override;

    // Not owned.
    WorldDescriptor* world = nullptr;
    // The level theme shown; null before the first update.
    Theme* theme = nullptr;
    // Children of the layout's tree, not owned, or null.
    NodeWithTopPadding* paddingContainer = nullptr;
    IconSpriteButtonWithHighlightedAlpha* settingsButton = nullptr;
    MaskedButtonWithBackground* skinsButton = nullptr;
    eng::Label* skinsLabel = nullptr;
    ThemeView* themeView = nullptr;
    eng::Sprite* titleSprite = nullptr;
    Utils::UCGContext* victimNode = nullptr;
    Utils::UCGContext* heroNode = nullptr;
    TextMaskedButtonWithBackground* playButton = nullptr;
    IconSpriteMaskedButtonWithBackground* levelListButton = nullptr;
    TitleBarView* titleBar = nullptr;
    int32_t visibilityCount = 0;

  private:
    ListenerList listeners_;
    // The first run's block, from the build to its start 0.1 s later.
    InputBlockHold firstRunBlock_;
};
