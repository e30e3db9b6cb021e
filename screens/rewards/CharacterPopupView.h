#pragma once

#include "screens/common/CardPopup.h"

namespace eng {
class Label;
}
class CharacterDescriptor;
class LevelDescriptor;
class MaskedButtonWithBackground;
class SwordDescriptor;

// The card that presents one skin or sword just won, unlocked or offered: its picture on the
// theme's background (a sword over a burst of rays), its name, a line saying it is new, an optional
// "NEW" ribbon, and one button: select (the item becomes current) or, with `claim`, a rewarded
// video that unlocks it and makes it current. Shown on top; it opens the "load_msg" native ad when
// built. The close button leaves the item as the opener left it.
//
// A video answer reaches the popup only while it is on the stage: leaving it withdraws the request.
class CharacterPopupView : public CardPopup {
  public:
    // Autoreleased; null when the popup cannot be initialised.
    static CharacterPopupView* create();
    float layoutContent(float width) override;

    // The select button: makes the item current, plays the purchase sound and hides.
    void select();
    // The claim button: the "gift_mfzs" video; once watched, the item is unlocked, made current,
    // the purchase sound plays and the popup hides.
    void claim();

    // Not owned. The sword counts only without a character.
    CharacterDescriptor* character = nullptr;
    SwordDescriptor* sword = nullptr;
    bool markedNew = false;
    bool claimable = false;
    LevelDescriptor* level = nullptr;

    // Children of the content container, or null.
    MaskedView* picture = nullptr;
    eng::Node* ribbon = nullptr;
    eng::Label* nameLabel = nullptr;
    eng::Label* subtitleLabel = nullptr;
    MaskedButtonWithBackground* button = nullptr;

  private:
    void drawPicture(float width);
    void grant();
};
