#pragma once

#include "screens/common/CardPopup.h"

#include <memory>
#include <string>

namespace eng {
class Label;
class Sprite;
}  // namespace eng
class LevelDescriptor;
class RandomGiftDescriptor;
class TitleIconSpriteMaskedButtonWithBackground;

// The card that presents one gift (coins, tickets, a power-up, a skin or a sword): its picture,
// its amount or name and a title, and, when the gift is offered (`offer`), a claim button that
// grants it, equipped, after a "skin_mfzs" rewarded video. Shown on top; it opens the "load_msg"
// native ad when built. The close button grants nothing.
//
// A gift the picture table has no picture for (skips, an unknown power-up, a key that matches no
// item) shows an empty square and "+amount", with one log line. A video answer reaches the popup
// only while it is on the stage: leaving it withdraws the request.
class RewardPopupView : public CardPopup {
  public:
    // Autoreleased; null when the popup cannot be initialised.
    static RewardPopupView* create();
    float layoutContent(float width) override;

    // The claim button: "RV Reward Claim", the gift granted and equipped, then the popup hides.
    void claim();

    // The picture of a gift the table names ("" for characters, swords and what it has none for).
    static std::string pictureFor(const RandomGiftDescriptor& gift);

    LevelDescriptor* level = nullptr;  // not owned
    // Kept alive by the popup; the opener may hold it too.
    std::shared_ptr<RandomGiftDescriptor> gift;
    bool offer = false;
    bool daily = false;

    // Children of the content container, or null.
    eng::Sprite* picture = nullptr;
    eng::Label* amountLabel = nullptr;
    eng::Label* titleLabel = nullptr;
    TitleIconSpriteMaskedButtonWithBackground* claimButton = nullptr;
};
