#pragma once

#include "app/levels/LevelBasedModeType.h"
#include "app/levels/MissionMode.h"
#include "core/input/InputBlockHold.h"
#include "ui/bars/TitleBarViewDelegate.h"
#include "ui/popup/PopupView.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class EventListenerCustom;
}
class HeaderBarView;
class SeasonDescriptor;
class TextMaskedButtonWithBackground;
class WorldDescriptor;
class WorldLevelListViewV2;

// The full-screen list of one level-based mode: a header with the mode's title, the coins, a
// close cross and the progress (levels completed of all, stars), over the scrolling pages of its
// levels. It stays while a tapped level is played and, when the level scene leaves, redraws the
// pages that changed and its progress. The missions kind (four tabs of mission worlds, which no
// screen opens) slides between its tab lists.
//
// The opener creates it, sets owner, delegate and (for a season) `season`, calls `initWithType`,
// `setTheme` and `show`.
class LevelBasedModePopup : public PopupView, public TitleBarViewDelegate {
  public:
    static constexpr const char* kLevelSceneHiddenEvent = "game_scene_will_be_hidden_notification";

    // Autoreleased; null when the popup base cannot initialise.
    static LevelBasedModePopup* create();
    ~LevelBasedModePopup() override;
    bool init() override;

    void initWithType(LevelBasedModeType type);
    // The header's texts take the theme's menu text colour.
    void setTheme(Theme* theme) override;
    void layoutFullScreen(const eng::Size& size) override;
    void updateForBanners() override;
    void updateListForBanners(WorldLevelListViewV2* target);
    // The close cross hides the popup.
    void titleBarViewRightButtonAction(TitleBarView* bar) override;
    void titleBarViewLeftButtonAction(TitleBarView* bar) override;
    // Levels completed of all and the star total; 0 of 0 and 0 without a world.
    void updateProgression();

    // --- Missions ---
    void addTab(const std::string& title, float fontSize);
    // Slides from the current tab's list to the tapped one's in 0.25 s, touches blocked meanwhile;
    // nothing for the current tab.
    void tabAction(eng::Ref* sender);
    // Builds the current mode's list on first show, shows only it and colours the tabs.
    void updateForCurrentMode();
    void addMissionMode(int worldIndex, const std::vector<ThemeType>& themes);

    // Set by the opener before `initWithType` for a season.
    SeasonDescriptor* season = nullptr;
    LevelBasedModeType type = LevelBasedModeTypeNormal;
    // Not owned; none for missions.
    WorldDescriptor* world = nullptr;
    WorldLevelListViewV2* list = nullptr;
    eng::EventListenerCustom* hiddenSceneListener = nullptr;
    HeaderBarView* header = nullptr;
    eng::Rect missionListRect;
    std::vector<TextMaskedButtonWithBackground*> tabs;
    MissionMode* currentMode = nullptr;
    std::vector<std::unique_ptr<MissionMode>> modes;

  private:
    void levelSceneHidden();
    // The tab slide's one block.
    InputBlockHold slideBlock_;
};
