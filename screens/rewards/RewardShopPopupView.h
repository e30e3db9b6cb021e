#pragma once

#include "screens/common/CardPopup.h"

#include <memory>
#include <vector>

namespace eng {
class Ref;
}
class LevelDescriptor;
class MaskedButtonWithBackground;
class RandomGiftDescriptor;
class TitleBarView;

// The small shop shown after some levels in place of the special offer: three cards side by side,
// two skins or swords otherwise bought with experience and one golden power-up, each for coins, or
// the third for a "gift_mfzs" rewarded video when the player can pay fewer than two of the prices.
// A bought card's button stays disabled; the popup stays open. The offers are drawn once, when the
// card is laid out, with the engine's shared random engine. Shown on top; it opens the "load_msg"
// native ad when built.
//
// An empty candidate list is drawn from the other one; with both empty the popup has fewer cards.
// A video answer reaches the popup only while it is on the stage: leaving it withdraws the request.
class RewardShopPopupView : public CardPopup {
  public:
    // Whether two different skins or swords can be offered (more than one experience item in all).
    static bool canShowShop();

    // Autoreleased; null when the popup cannot be initialised.
    static RewardShopPopupView* create();
    float layoutContent(float width) override;

    // A buy button's action (its tag is its offer's index).
    void buttonAction(eng::Ref* sender);

    // The offers drawn, in card order (owned by the popup), and their coin prices (0: by video).
    std::vector<RandomGiftDescriptor*> offers;
    std::vector<int> prices;
    LevelDescriptor* level = nullptr;  // not owned

    // Children of the content container, or null; one button per offer.
    TitleBarView* titleBar = nullptr;
    std::vector<MaskedButtonWithBackground*> buttons;

  private:
    void drawOffers();
    void buyByVideo(int index, MaskedButtonWithBackground* button);
    // Every candidate gift drawn from, offered or not.
    std::vector<std::unique_ptr<RandomGiftDescriptor>> gifts_;
};
