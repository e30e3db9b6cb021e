#pragma once

#include "core/views/IconSprite.h"
#include "ui/buttons/ButtonWithHighlightedAlpha.h"

namespace eng {
class Sprite;
}

// The icon button of close, back, settings and menu buttons: a built-in icon, tinted with the
// button's colour, min(width, height) × iconScale square in the middle.
class IconSpriteButtonWithHighlightedAlpha : public ButtonWithHighlightedAlpha {
  public:
    // Autoreleased; null when the widget cannot be initialised.
    static IconSpriteButtonWithHighlightedAlpha* create();

    // Records the icon; it is built by the next `setFrame`.
    void setType(IconSprite::IconViewType type, float scale);
    // Rebuilds the icon for the current bounds and colour.
    void addSprite();
    void setFrame(const eng::Rect& frame) override;
    using ButtonWithHighlightedAlpha::setColor;
    void setColor(const eng::Color4F& colour) override;

    // Child of the button at z-order 100, or null.
    eng::Sprite* icon = nullptr;
    IconSprite::IconViewType iconType = static_cast<IconSprite::IconViewType>(0);
    float iconScale = 0.6f;
};
