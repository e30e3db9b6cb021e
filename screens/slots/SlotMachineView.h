#pragma once

#include "ui/bars/TitleBarViewDelegate.h"
#include "ui/popup/PopupView.h"

#include <memory>
#include <string>

namespace eng {
class Label;
}
class BackgroundColorView;
class MaskedButtonWithBackground;
class RandomGiftDescriptor;
class SlotMachineViewColumn;
class TextMaskedButtonWithBackground;
class TitleBarView;

// The slot machine: a full-screen gift popup with three reels. The play button starts the spin;
// each tap on the screen then stops the next reel (the others speed up by 1.15), and the third
// stop offers the reward read across the middle line: 50 coins for three portraits, 300 for
// three coin piles, 2 tickets for three tickets, 500 coins for three stars, else 100 coins. Only
// the claim button grants it; after the first claim the close button shows, and a "gift_mfzs"
// rewarded video spins again (the play button never returns).
//
// Every touch that reaches the machine is taken. A video answer reaches it only while it is on the
// stage: leaving it withdraws the request.
class SlotMachineView : public PopupView, public TitleBarViewDelegate {
  public:
    // Autoreleased; null when the popup cannot be initialised.
    static SlotMachineView* create();
    ~SlotMachineView() override;
    bool init() override;
    void layoutFullScreen(const eng::Size& size) override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onExit() override;

    void titleBarViewRightButtonAction(TitleBarView* bar) override;

    // The play button's action, and what a watched replay video runs.
    void play();
    // The replay button: the "gift_mfzs" video, then "RV Slot Play Again" and `play`.
    void replay();
    // Every reel free and in its starting pattern: coins, portrait and star across the middle line.
    void resetColumns();
    // The current speed to the three reels.
    void updateSpeed();
    // Ends the spin: the reward of the middle line, offered by the claim button.
    void completePlaying();
    // The claim button: grants the pending gift, shows the replay and close buttons.
    void claim();

    // Children of the content container, or null.
    TitleBarView* titleBar = nullptr;
    BackgroundColorView* shadowView = nullptr;
    BackgroundColorView* frameView = nullptr;
    TextMaskedButtonWithBackground* playButton = nullptr;
    eng::Label* tutorialLabel = nullptr;
    MaskedButtonWithBackground* claimButton = nullptr;
    MaskedButtonWithBackground* replayButton = nullptr;
    // Child of the frame view, or null.
    BackgroundColorView* innerView = nullptr;
    // Children of the inner view, or null.
    SlotMachineViewColumn* columns[3] = {nullptr, nullptr, nullptr};

    float tileSide = 0.0f;
    float currentSpeed = 0.0f;
    bool playing = false;
    int tapCount = 0;
    int soundFrames = 0;
    float borderWidth = 0.0f;
    std::string claimText;
    std::string claimFontName;
    float claimFontSize = 0.0f;
    eng::Color4F claimColor{1, 1, 1, 1};
    // The reward offered by the claim button, or none.
    std::unique_ptr<RandomGiftDescriptor> pendingGift;

    // The reward of three reels' middle types (caller owns it).
    static RandomGiftDescriptor* giftFor(int first, int second, int third);
    // A quarter of the width, halves rounded away from zero.
    static float tileSideForWidth(float width);
};
