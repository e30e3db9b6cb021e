#pragma once

#include "engine/base/Types.h"
#include "ui/bars/TitleBarViewDelegate.h"
#include "ui/popup/PopupView.h"
#include "ui/popup/PopupViewDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class EventDispatcher;
class EventListenerCustom;
class Label;
class Node;
class ScrollView;
class Sprite;
}  // namespace eng
class ActivityIndicatorNode;
class BackgroundColorView;
class IntervalTimer;
class LoadingLayerView;
class MaskedButtonWithBackground;
class MaskedView;
class OperationDescriptor;
class OperationProgressionView;
class OperationRewardView;
class TitleBarView;

// The full-screen popup of the operation on show: its picture, title, description and countdown,
// then from the bottom up the main button (play, continue or replay, with its price when it has
// one), the progress line of a run under way and the leaderboard with each rank's rewards. It
// starts the operation's scene, opens the list of past operations and claims rewards that became
// due. Until a server date is known it shows a spinner; the wait ends with the popup leaving the
// stage. Main thread only.
class OperationView : public PopupView, public TitleBarViewDelegate, public PopupViewDelegate {
  public:
    static constexpr const char* kLeaderboardEvent = "event_manager_did_update_leaderboard_notification";
    static constexpr const char* kTutorialKey = "OPERATION_TUTORIAL_KEY";
    static constexpr double kRefreshInterval = 3.0;
    static constexpr float kSceneSeconds = 0.3f;

    // Autoreleased; null when `init` fails.
    static OperationView* create();
    ~OperationView() override;
    bool init() override;
    void setTheme(Theme* theme) override;
    void layoutFullScreen(const eng::Size& size) override;
    void didShow() override;
    void onExit() override;

    void titleBarViewRightButtonAction(TitleBarView* bar) override;
    void titleBarViewLeftButtonAction(TitleBarView* bar) override;
    void popupViewWillHide(PopupView* popup) override;

    void updateListBadge();
    // Claims the rank rewards of an ended operation once (its claimed flag is stored first) and
    // celebrates them when there were any.
    static void checkPendingRewards(OperationDescriptor* operation);
    // Nothing signs in here: the callback is never called.
    void signInToNakama(std::function<void(bool)> completion);
    // Covers `size` with the sprite's own aspect ratio.
    static void fitSpriteSize(eng::Sprite* sprite, const eng::Size& size);
    void handleTimerStateChange(eng::Ref* sender);
    void refreshOperation();
    void createLoadingLayer();
    void createLoadingError(const eng::Size& size, const std::string& text);
    void createElements(const eng::Size& size);
    void willCloseGameScene();
    void playOperation();
    void buttonAction();
    void createOperationLeaderboard();

    // The seconds since the epoch, for the refresh throttle; null: the wall clock.
    static std::function<int64_t()> clock;

    OperationDescriptor* operation = nullptr;  // not owned
    bool leaderboardRebuild = false;
    eng::EventListenerCustom* leaderboardListener = nullptr;
    TitleBarView* titleBar = nullptr;
    IntervalTimer* intervalTimer = nullptr;
    LoadingLayerView* loadingLayer = nullptr;
    eng::Node* content = nullptr;
    ActivityIndicatorNode* leaderboardSpinner = nullptr;
    eng::Size size;
    int64_t lastRefreshTime = 0;
    float contentTop = 0.0f;
    float cursor = 0.0f;

    // Views of the last layout and refresh (owned by the node tree), or null.
    ActivityIndicatorNode* serverDateSpinner = nullptr;
    eng::Label* errorLabel = nullptr;
    eng::Label* titleLabel = nullptr;
    eng::Label* descriptionLabel = nullptr;
    BackgroundColorView* timerBar = nullptr;
    MaskedView* pictureMask = nullptr;
    eng::Sprite* pictureSprite = nullptr;
    MaskedButtonWithBackground* mainButton = nullptr;
    BackgroundColorView* replaysBadge = nullptr;
    OperationProgressionView* progressionView = nullptr;
    eng::ScrollView* leaderboardScroll = nullptr;
    eng::Node* leaderboardNode = nullptr;
    // The leaderboard's row backgrounds from the bottom (the capacity's rank) up, and its tiles.
    std::vector<BackgroundColorView*> leaderboardRows;
    std::vector<OperationRewardView*> rewardTiles;
    // Refreshes so far (for the timer's throttle).
    int refreshCount = 0;

  private:
    // Removes the header's views and the content node.
    void clearHeader();
    // Removes the content node (button, progress line, leaderboard).
    void clearContent();
    void endServerDateWait();
    eng::Node* addToContainer(eng::Node* node, int zOrder = 0);

    // The views `createElements` made, removed by the next layout.
    std::vector<eng::Node*> headerViews_;
    // Set while the popup waits for the server date (it holds one retain of itself meanwhile);
    // cleared when the answer comes or the popup leaves the stage, whichever is first.
    std::shared_ptr<bool> serverDateWait_;
    // Where the leaderboard listener was added.
    eng::EventDispatcher* listenerDispatcher_ = nullptr;
};
