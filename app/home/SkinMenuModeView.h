#pragma once

#include "app/home/MenuModeView.h"

namespace eng {
class Sprite;
}

// The skins tile: a menu tile that also shows the portrait of the player's current hero skin at
// its left. The owner calls `updateKiller` after the frame and whenever the current skin changes.
class SkinMenuModeView : public MenuModeView {
  public:
    // Autoreleased; null when the widget cannot be initialised.
    static SkinMenuModeView* create();
    bool init() override;
    void createElements() override;

    // Draws the current hero skin's portrait (0.85 × the tile's height) into a square texture as
    // high as the tile and shows it centred at (0.18 × width, 0.5 × height); replaces the last one.
    void updateKiller();

    // In the mask's masked node, or null.
    eng::Sprite* killerSprite = nullptr;
};
