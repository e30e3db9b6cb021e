#pragma once

#include "model/records/PowerUpDescriptor.h"
#include "ui/popup/PopupView.h"

class LevelDescriptor;
class PowerUpStoreViewDelegate;

// The power-up store: a card with the power-up's picture and description and one button, to use
// one from the stock or, with none left, to watch a rewarded video for one use. The card shows at
// three quarters of its laid-out size; the popups' native ad stands below it while it is up.
class PowerUpStoreView : public PopupView {
  public:
    // Autoreleased; null when the popup cannot be initialised.
    static PowerUpStoreView* create();
    ~PowerUpStoreView() override;
    bool init() override;
    float layoutContent(float width) override;
    void willHide() override;

    // The use button, and the end of a watched video: the store delegate arms it, the card hides.
    void useAction();
    // The video button: "dj_mfzs"; only a watched video (result 1) uses the power-up.
    void useRewarded();

    LevelDescriptor* level = nullptr;  // not owned
    PowerUpType type = 0;
    PowerUpStoreViewDelegate* storeDelegate = nullptr;  // not owned
};
