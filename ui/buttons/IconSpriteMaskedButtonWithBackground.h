#pragma once

#include "core/views/IconSprite.h"
#include "ui/buttons/MaskedButtonWithBackground.h"

// The masked button with a built-in icon in its middle, tinted with the state's foreground colour.
class IconSpriteMaskedButtonWithBackground : public MaskedButtonWithBackground {
  public:
    // Autoreleased; null when the widget cannot be initialised.
    static IconSpriteMaskedButtonWithBackground* create();

    // Records the icon; nothing is redrawn until the next `setFrame` or `updateSprite`.
    void setType(IconSprite::IconViewType type, float scale);
    // Records and rebuilds, unless both equal the current ones.
    void updateType(IconSprite::IconViewType type, float scale);
    // Rebuilds the icon: min(width, height) × iconScale square, centred. Nothing before the first
    // `setFrame`.
    void updateSprite();

    void setFrame(const eng::Rect& frame) override;
    void setNormalState() override;
    void setSelectedState() override;

    // In the mask's node, or null.
    eng::Sprite* icon = nullptr;
    IconSprite::IconViewType iconType = static_cast<IconSprite::IconViewType>(0);
    float iconScale = 0.6f;
};
