#pragma once

#include "app/common/ListenerList.h"
#include "engine/base/Types.h"
#include "engine/core/Scene.h"
#include "ui/popup/PopupViewDelegate.h"

#include <vector>

namespace eng {
class Node;
class PageView;
class Ref;
}  // namespace eng
class BackgroundColorView;
class GameModeView;
class IconSpriteButtonWithHighlightedAlpha;
class MenuModeView;
class NodeWithTopPadding;
class ScrollViewContainerWithBottomPadding;
class SkinMenuModeView;
class TitleBarView;

// A home layout that browses the modes: over a light-blue bullet pattern, the settings button and
// a title bar with the coins and tickets, a row with the shop and skins tiles, a page view of the
// five level-mode tiles (classic, grenades, hostages, backfire, missions) between two arrows, and
// a scrolling area with the seasons and mini-games tiles. It announces a newly displayable
// operation once, while nothing covers it. Nothing in the game creates it; whoever does adds it to
// a scene. Main thread only.
class MainScreenView : public eng::Layer, public PopupViewDelegate {
  public:
    // Autoreleased; null when the layer cannot be initialised.
    static MainScreenView* create();
    bool init() override;

    // The pattern of bullets turned 45 degrees (fill, bullet and stroke colours) into a texture of
    // the layout's size, added to the layout; `node` is not used.
    void createBulletPatternBackground(eng::Node* node, const eng::Color4F& fill, const eng::Color4F& bullet,
                                       const eng::Color4F& stroke);

    // The settings popup (level theme 0), the layout its delegate.
    void openSettings();
    // Through the screen registry, in level theme 0, the layout their owner and delegate.
    void openShop();
    void openSkins();
    void openOperations();
    // The season popup, the layout its owner and delegate, in level theme 0.
    void openSeasons();
    // Nothing on this platform.
    void openMiniGames() {}
    void openOnline() {}
    void updateOnlineInfo() {}
    void updateKiller();
    // The left arrow goes one page back, any other sender one page on; nothing past either end.
    void modeNavigationAction(eng::Ref* sender);
    void updateForBanners();
    // Arms the mini-games tile's badge for the number of mini games available (none: nothing).
    void updateMiniGamesBadge();
    // The level-mode tiles' counters and overlays, then the seasons tile's lock.
    void updateStarCounts();
    // Announces the last displayable operation once, with a launch count of 4 or more and nothing
    // covering the layout; the announced flag is stored with the operation.
    void showOperationPopupIfNecessary();

    // One cover less; shows the hidden node when uncovered.
    void setAsVisible();
    // One cover more; hides the hidden node.
    void setAsInvisible();
    bool isSetVisible() const { return visibilityCount >= 0; }
    void popupViewWillHide(PopupView* popup) override;
    void popupViewDidShow(PopupView* popup) override;

    // Children of the layout's tree, not owned, or null.
    eng::PageView* pageView = nullptr;
    ScrollViewContainerWithBottomPadding* scrollContainer = nullptr;
    // In page order.
    std::vector<GameModeView*> gameTiles;
    IconSpriteButtonWithHighlightedAlpha* leftArrow = nullptr;
    IconSpriteButtonWithHighlightedAlpha* rightArrow = nullptr;
    BackgroundColorView* leftArrowBackdrop = nullptr;
    BackgroundColorView* rightArrowBackdrop = nullptr;
    MenuModeView* shopTile = nullptr;
    MenuModeView* seasonsTile = nullptr;
    MenuModeView* miniGamesTile = nullptr;
    SkinMenuModeView* skinsTile = nullptr;
    float gap = 0.0f;
    // The layout counts as visible while this is not negative.
    int32_t visibilityCount = 0;
    NodeWithTopPadding* paddingContainer = nullptr;
    // Shown and hidden with the visibility counter; nothing sets it.
    eng::Node* hiddenNode = nullptr;
    eng::Node* topRow = nullptr;
    IconSpriteButtonWithHighlightedAlpha* settingsButton = nullptr;
    TitleBarView* titleBar = nullptr;

  private:
    ListenerList listeners_;
};
