#pragma once

#include "ui/popup/PopupView.h"

// What the economy screens' card popups share: shown on top, a close button, the "load_msg"
// native ad opened while they are built, and rewarded-video requests made with the popup as their
// requester, withdrawn when it leaves the stage (and at the latest when it is destroyed), so that a
// late answer never reaches a popup that has gone.
class CardPopup : public PopupView {
  public:
    ~CardPopup() override;
    bool init() override;
    void onExit() override;
};
