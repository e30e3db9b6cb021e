#pragma once

#include "app/common/PopupTitle.h"
#include "ui/popup/PopupView.h"

// The card popup that asks before leaving the game: a title and two picture buttons with their
// captions. Leaving hands over to the channel's own exit dialog when the porting bridge offers
// one (the popup stays: that dialog decides), and otherwise ends the engine's director, which ends
// the program; keep playing closes the popup as its close button does. While it is built it opens
// the "load_msg" native ad, which the popup base closes when it hides.
//
// Shown on top (z-order 1000). The buttons and captions are children of the content container at
// the places given when they are built (the layout places only the title); the popup keeps no
// pointer to them.
class ExitView : public PopupView {
  public:
    // Autoreleased; null when the popup base cannot initialise.
    static ExitView* create();
    bool init() override;

    // The pictures' scale for a visible screen of width × height: (height ÷ width) ÷ 1.775 × 0.5.
    static float buttonScale(float width, float height);
    // The leave button's action.
    void leaveAction();

    void setTheme(Theme* theme) override;
    float layoutContent(float width) override;

    PopupTitle title;
};
