#pragma once

#include "core/views/IconSprite.h"
#include "ui/buttons/MaskedButtonWithBackground.h"

#include <string>

namespace eng {
class Label;
}

// The masked button with a title above an icon, the pair centred vertically with a gap of 0.1 ×
// the title's font size. Both take the state's foreground colour. Set the title before the first
// `setFrame`.
class TitleIconSpriteMaskedButtonWithBackground : public MaskedButtonWithBackground {
  public:
    // Autoreleased; null when the widget cannot be initialised.
    static TitleIconSpriteMaskedButtonWithBackground* create();
    ~TitleIconSpriteMaskedButtonWithBackground() override;

    void setType(IconSprite::IconViewType type, float scale);
    void updateType(IconSprite::IconViewType type, float scale);
    void updateSprite();
    // Replaces the title (wrapped at `maxWidth` when above 0).
    void setText(const std::string& text, const std::string& font, float fontSize, float maxWidth);
    void addLabel();

    void setFrame(const eng::Rect& frame) override;
    void setNormalState() override;
    void setSelectedState() override;

    eng::Sprite* icon = nullptr;
    IconSprite::IconViewType iconType = static_cast<IconSprite::IconViewType>(0);
    float iconScale = 0.3f;
    float titleFontSize = 0.0f;
    // Retained by the button; in the mask's node once laid out; or null.
    eng::Label* titleLabel = nullptr;
};
