#pragma once

#include "engine/base/Types.h"
#include "engine/core/Scene.h"
#include "engine/event/KeyCode.h"
#include "ui/popup/PopupViewDelegate.h"

#include <functional>
#include <vector>

namespace eng {
class EventListenerCustom;
class Node;
class RenderTarget;
}  // namespace eng
class GameModeView;
class IconSpriteButtonWithHighlightedAlpha;
class NodeWithTopPadding;
class ScrollViewContainerWithBottomPadding;
class SkinMenuModeView;
class TitleBarView;

// The home screen: the patterned red background, the settings button, the title bar with the coin
// counter, the skin tile and the scroll list of the two world tiles (classic above throwing stars).
// It opens the home screen's ads ("banner" at once, the native ad "mini_video" after 1 s) and closes
// the native ad while a popup, the level scene or the consent settings cover it; the back key opens
// the exit popup; on a first run it starts the classic world's first level by itself. Lives for the
// whole run as the home scene's child. Main thread only.
class MainScreenViewModes : public eng::Layer, public PopupViewDelegate {
  public:
    // Autoreleased; null when the view cannot be initialised.
    static MainScreenViewModes* create();
    bool init() override;
    // The view lives for the whole run; one that goes (a test's) takes its listeners with it.
    ~MainScreenViewModes() override;

    // The pattern of bullets and throwing stars, each picture drawn in its own pass into one
    // texture of the node's size, added to the node; answers the texture's node (null for none).
    static eng::RenderTarget* createBulletPatternBackground(eng::Node* node, const eng::Color4F& backColour,
                                              const eng::Color4F& fillColour, const eng::Color4F& strokeColour);

    void openSettings();
    void openSkins();
    // The exit popup, named "exitview".
    void openExit();
    // The back key with no exit popup on the running scene opens one.
    void onKeyReleased(eng::KeyCode key);

    // The tiles' star counters (0 stays hidden) and lock overlays.
    void updateStarCounts();
    void updateKiller();
    // The top and bottom paddings of the content and the list, from the device and the banner.
    void updateForBanners();
    // Closes the native ad; one cover more.
    void setAsInvisible();
    // One cover less; opens the native ad.
    void setAsVisible();
    bool isSetVisible() const { return visibilityCount >= 0; }
    void updateCrossPromo() {}

    void popupViewWillShow(PopupView* popup) override;
    void popupViewDidHide(PopupView* popup) override;

    // Children of the view's tree, not owned.
    IconSpriteButtonWithHighlightedAlpha* settingsButton = nullptr;
    SkinMenuModeView* skinTile = nullptr;
    NodeWithTopPadding* contentNode = nullptr;
    ScrollViewContainerWithBottomPadding* tileScroll = nullptr;
    // In creation order: throwing-star world, classic world.
    std::vector<GameModeView*> modeTiles;
    TitleBarView* titleBar = nullptr;
    GameModeView* classicTile = nullptr;
    // +1 when the screen is uncovered, -1 when covered; only recorded.
    int visibilityCount = 0;

  private:
    // One cover less after 0.3 s, and the native ad opened.
    void uncoverLater();
    void listen(const char* name, std::function<void()> handler);

    std::vector<eng::EventListenerCustom*> listeners_;
};
