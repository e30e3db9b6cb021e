#pragma once

#include "ui/bars/TitleBarViewDelegate.h"
#include "ui/popup/PopupView.h"

#include <vector>

namespace eng {
class EventListenerCustom;
}
class HeaderBarView;
class MiniGameItem;
class ScrollViewContainerWithBottomPadding;

// The full-screen list of the mini games: a header with the coin counter and a close cross over a
// scrolling column of cards, one a mini game of the world manager's list at layout time. Each
// return from a mini game ("minigame_scene_will_be_hidden_notification") refreshes the cards' best
// scores. A host creates it (`create`), themes it and shows it.
class MiniGamesModePopup : public PopupView, public TitleBarViewDelegate {
  public:
    // Autoreleased, or null.
    static MiniGamesModePopup* create();
    ~MiniGamesModePopup() override;

    bool init() override;
    void setTheme(Theme* theme) override;
    void layoutFullScreen(const eng::Size& size) override;
    void updateForBanners() override;
    void titleBarViewRightButtonAction(TitleBarView* bar) override;
    void updateProgression();

    eng::EventListenerCustom* sceneHiddenListener = nullptr;
    HeaderBarView* header = nullptr;
    ScrollViewContainerWithBottomPadding* container = nullptr;
    // In creation order; owned by the container.
    std::vector<MiniGameItem*> cards;
};
