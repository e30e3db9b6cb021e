#pragma once

#include "ui/popup/PopupView.h"

class LevelDescriptor;
class SkipHintStoreViewDelegate;
class TitleBarView;

// The skip store: a card with the skip icon, a description and one button, to spend a stored skip
// or, with none left, to watch a rewarded video for one. Its title bar (coins and tickets) stands
// invisible above the card, for the purchases no button offers.
class SkipHintStoreView : public PopupView {
  public:
    // What the skip the store reported last cost the player; the skip button reads it when a skip
    // completes nothing, to give it back.
    enum class Cost { None, StoredSkip, Ticket };

    // Autoreleased; null when the popup cannot be initialised.
    static SkipHintStoreView* create();
    ~SkipHintStoreView() override;
    bool init() override;
    float layoutContent(float width) override;
    void willHide() override;
    void didHide() override;

    // The card's button with stored skips: one is spent and persisted, then the card hides.
    void skipAction();
    // The card's button without one: "skin_mfzs"; only a watched video (result 1) skips.
    void skipRewarded();
    // Not offered by the card: 10 skips for 1500 coins, a skip for a ticket, a free skip.
    void skipPackAction();
    void skipTicketAction();
    void skip();
    // Puts back into the player's record what a skip of that cost took, persisted.
    static void refund(Cost cost);

    SkipHintStoreViewDelegate* storeDelegate = nullptr;  // not owned
    LevelDescriptor* level = nullptr;                    // not owned
    TitleBarView* titleBar = nullptr;                    // in the content node, invisible
    Cost lastSkipCost = Cost::None;

  private:
    void skipped(Cost cost);
};
