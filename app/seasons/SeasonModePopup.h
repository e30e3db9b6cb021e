#pragma once

#include "ui/bars/TitleBarViewDelegate.h"
#include "ui/popup/PopupView.h"

#include <vector>

namespace eng {
class EventDispatcher;
class EventListenerCustom;
}  // namespace eng
class GameModeView;
class HeaderBarView;
class ScrollViewContainerWithBottomPadding;
class SeasonDescriptor;

// The full-screen list of the seasons: a header ("seasons.title", the coins, a close cross) over
// one season tile per season of the world manager, in its order. It stays while levels are played
// over it: when a level of one of its seasons is stored it hands out every gift the season's stars
// have reached (a character in the character popup, anything else granted and shown in the reward
// popup), and when the level scene leaves it refreshes that season's star count.
class SeasonModePopup : public PopupView, public TitleBarViewDelegate {
  public:
    static constexpr const char* kLevelSceneHiddenEvent = "game_scene_will_be_hidden_notification";

    // Autoreleased; null when the popup base cannot initialise.
    static SeasonModePopup* create();
    ~SeasonModePopup() override;
    bool init() override;

    // The header's texts take the theme's menu text colour.
    void setTheme(Theme* theme) override;
    // The header at the top and the tiles (0.6 × their width high, 10 points apart) below it.
    void layoutFullScreen(const eng::Size& size) override;
    void updateForBanners() override;
    // The close cross hides the popup.
    void titleBarViewRightButtonAction(TitleBarView* bar) override;

    // The tile of the season the last played level belongs to, or null.
    GameModeView* itemFromLastLevel() const;
    // Grants, in list order, every unclaimed gift whose threshold the season's stars reach, each in
    // its own popup, and stores it as claimed. A character gift whose key names no character
    // grants nothing and is still marked claimed.
    void claimRewards(SeasonDescriptor* season);

    eng::EventListenerCustom* hiddenSceneListener = nullptr;
    eng::EventListenerCustom* levelListener = nullptr;
    // Children of the content container, or null.
    HeaderBarView* header = nullptr;
    ScrollViewContainerWithBottomPadding* container = nullptr;
    // In the season list's order; children of the container.
    std::vector<GameModeView*> tiles;

  private:
    // Where `levelListener` is registered (the model's events).
    eng::EventDispatcher* levelDispatcher_ = nullptr;
};
