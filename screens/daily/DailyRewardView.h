#pragma once

#include "ui/popup/PopupView.h"

#include <functional>
#include <vector>

class DailyRewardDescriptor;
class DailyRewardViewItem;
class HeaderBarView;
class MaskedButtonWithBackground;
class TextMaskedButtonWithBackground;

// The daily-reward calendar: a full-screen popup, shown on top and without a close button, with a
// window of fifteen days of the daily-reward list (five to a row), the day due now marked and the
// days behind the player veiled, and the claim buttons under the grid. A coin or ticket day offers
// a wobbling double claim by video first and the plain claim after 120 frames; other days offer
// the plain claim at once. Once claimed, a video claim of the next day and "no thanks" show.
//
// The calendar credits nothing and leaves the user's daily-reward index as it is: its opener hears
// each claim through `claimCallback` and may credit the reward and advance the index. Video
// answers reach the calendar only while it is on the stage.
class DailyRewardView : public PopupView {
  public:
    // The due reward and its factor: 1 for the plain claim, 2 for the double claim.
    using ClaimCallback = std::function<void(DailyRewardDescriptor* reward, int factor)>;

    // Autoreleased; null when the popup cannot be initialised.
    static DailyRewardView* create();
    ~DailyRewardView() override;
    // The header and the days of the window, for the user's daily-reward index now.
    bool init() override;
    void onExit() override;
    void setTheme(Theme* theme) override;
    // The grid and the buttons; starts the per-frame update.
    void layoutFullScreen(const eng::Size& size) override;
    // The countdown of the plain claim and the wobble of the video buttons.
    void update(float dt) override;

    void claimAction();
    // After a watched "skin_mfzs" video: "RV Daily Reward" (or "RV Next Daily Reward" when the
    // calendar was already claimed) and a claim of factor 2.
    void doubleClaimAction();
    // Claims the due day (factor 1); with nothing due, or already claimed, closes the calendar.
    void claimDailyReward();

    // The first and last day shown for a daily-reward index.
    static int firstDay(int index);
    static int lastDay(int index);

    ClaimCallback claimCallback;

    // The user's daily-reward index when the calendar was made.
    int rewardIndex = 0;
    // Children of the content container, or null.
    HeaderBarView* header = nullptr;
    std::vector<DailyRewardViewItem*> days;
    TextMaskedButtonWithBackground* claimButton = nullptr;
    TextMaskedButtonWithBackground* doubleClaimButton = nullptr;
    TextMaskedButtonWithBackground* videoClaimButton = nullptr;
    TextMaskedButtonWithBackground* noThanksButton = nullptr;
    int showClaimCountdown = 0;
    int frameCounter = 0;
    float wobbleSpeed = 0.0f;
    bool claimed = false;

  private:
    void claim(int factor);
    // The star-coloured (or green) button with the movie icon and the claim text, centred at `centre`.
    TextMaskedButtonWithBackground* videoButton(const std::string& text, const eng::Color4F& background,
                                                const eng::Vec2& centre);
    // A black button with white text (swapped while pressed), `height` high, centred at `centre`.
    TextMaskedButtonWithBackground* textButton(const std::string& text, float fontSize, float height,
                                               float padding, const eng::Vec2& centre);
};
