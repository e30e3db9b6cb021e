#pragma once

#include "core/input/InputBlockHold.h"
#include "ui/bars/TitleBarViewDelegate.h"
#include "ui/popup/PopupView.h"

#include <memory>
#include <vector>

namespace eng {
class Sprite;
}
class CharacterDescriptor;
class CountMaskedButtonWithBackground;
class RandomGiftDescriptor;
class ThemeView;
class TitleBarView;

// The capsule machine: a full-screen popup in which one ticket buys a random gift. The machine
// stands on the popup theme's scenery behind a glass of 18 capsules; a play spends the ticket
// (reported and stored at once), shakes the machine, drops a capsule out of its chute and grants
// the gift: coins or tickets in the reward popup, or a gashapon character, unlocked, in the
// character popup. Touches are blocked from the ticket's spending until the gift is granted.
//
// While the catalogue holds no gashapon character the character draw takes no part in the draw
// (one log line a play), so every play grants coins or tickets. A machine that leaves the stage
// mid-play gives back its input block; a play it finishes later grants the gift as usual.
class VendingMachineView : public PopupView, public TitleBarViewDelegate {
  public:
    // Autoreleased; null when the popup cannot be initialised.
    static VendingMachineView* create();
    bool init() override;
    void setTheme(Theme* theme) override;
    void layoutFullScreen(const eng::Size& size) override;
    void onExit() override;

    void titleBarViewRightButtonAction(TitleBarView* bar) override;

    // One capsule centred at (x, y) of the capsule group, `size` square, turned at random.
    void addBall(float x, float y, float size);
    // The play button: without a ticket only the ticket counter shakes.
    void OnPlayButtonClicked(eng::Ref* sender);
    // The capsule's drop out of the chute, then the gift.
    void animateNewBall();
    // Draws the gift, grants it, shows its popup and ends the play's input block.
    void getNewCharacter();

    // The characters of the list whose lock is open, respectively still closed, in list order.
    static std::vector<CharacterDescriptor*> unlockedCharacter(const std::vector<CharacterDescriptor*>& list);
    static std::vector<CharacterDescriptor*> lockedCharacter(const std::vector<CharacterDescriptor*>& list);

    // Whether a play runs (from the ticket's spending until the gift is granted).
    bool playing() const { return playBlock_.held(); }

    // The built-in gifts, in order: 500 coins, 100 coins, 2 tickets, the character draw. A reward
    // popup may share a record beyond the machine's life.
    std::vector<std::shared_ptr<RandomGiftDescriptor>> gifts;

    // Children of the content container, or null.
    TitleBarView* titleBar = nullptr;
    MaskedView* machinePanel = nullptr;
    CountMaskedButtonWithBackground* playButton = nullptr;
    // Children of the panel's clipped node, or null.
    ThemeView* scenery = nullptr;
    eng::Sprite* machine = nullptr;
    eng::Node* balls = nullptr;
    MaskedView* chute = nullptr;
    // Child of the chute's clipped node, or null.
    eng::Sprite* droppingBall = nullptr;

  private:
    // The gifts a draw picks from now: without a gashapon character, the character draw is left out.
    std::vector<RandomGiftDescriptor*> drawableGifts() const;
    void grantCharacter();

    InputBlockHold playBlock_;
    eng::Vec2 machineStart_;
    eng::Vec2 ballsStart_;
};
