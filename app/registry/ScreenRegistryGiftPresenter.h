#pragma once

#include "model/gifts/GiftPresenter.h"

// Shows a granted skin or sword in the character popup that the economy screens register
// (`ScreenRegistry`, `ShellScreen::Character`); without that factory the registry logs one line and
// nothing is shown. The launch registers the one instance unless a presenter is already set.
class ScreenRegistryGiftPresenter : public GiftPresenter {
  public:
    static ScreenRegistryGiftPresenter* shared();
    // Registers `shared()` as the model's gift presenter unless one is registered already.
    static void install();

    void presentCharacter(CharacterDescriptor* character, bool markedNew, Theme* theme) override;
    void presentSword(SwordDescriptor* sword, bool markedNew, Theme* theme) override;
};
