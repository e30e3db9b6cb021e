#pragma once

#include "core/colors/ColorManagerColor.h"
#include "core/colors/GradientManager.h"
#include "engine/base/Types.h"

#include <cstdint>
#include <memory>
#include <string>

// One sword skin of the hero: its pictures, the colours of its slash and its number, which picks
// the sounds of a stroke and the slash effect of the play view.
class SwordTheme {
  public:
    SwordTheme();
    SwordTheme(const SwordTheme&) = delete;
    SwordTheme& operator=(const SwordTheme&) = delete;

    // Sounds of a stroke that cut something, cut nothing, hit a protecting anchor, and of a throw.
    // Torch swords (1, 2, 3, 9) play the torch sound, blood swords (7, 8, 10) the blood sound before
    // the plain one; every other number plays the plain sound only.
    void playSlice();
    void playSwordSwing();
    void playSwordImpact();
    void playShurikenThrow();
    // The torch sound (answers true) or the blood sound (answers false); nothing for other numbers.
    bool playSpecialSound();

    int32_t index = 0;
    std::string swordPicture = "katana.png";
    std::string shurikenPicture = "shuriken.png";
    std::string effectName;
    // Null for the swords without a coloured slash ("normal", "sparks", "blood"): readers check it.
    std::unique_ptr<Utils::GradientManager> gradient;
    eng::Color4F slashColor{1.0f, 1.0f, 1.0f, 1.0f};
    Utils::ColorManagerColor firstFireColor;
    Utils::ColorManagerColor secondFireColor;
};
