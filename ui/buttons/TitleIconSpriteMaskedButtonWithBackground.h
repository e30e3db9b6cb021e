#pragma once

#include "ui/buttons/IconSpriteMaskedButtonWithBackground.h"

#include <string>

namespace eng {
class Label;
}

// The masked button with a title above an icon, the pair centred vertically with a gap of 0.1 ×
// the title's font size. Both take the state's foreground colour. Set the title before the first
// `setFrame`. Its icon is the icon button's, at a smaller default scale (0.3).
class TitleIconSpriteMaskedButtonWithBackground : public IconSpriteMaskedButtonWithBackground {
  public:
    // Autoreleased; null when the widget cannot be initialised.
    static TitleIconSpriteMaskedButtonWithBackground* create();
    TitleIconSpriteMaskedButtonWithBackground();
    ~TitleIconSpriteMaskedButtonWithBackground() override;

    // Replaces the title (wrapped at `maxWidth` when above 0).
    void setText(const std::string& text, const std::string& font, float fontSize, float maxWidth);
    void addLabel();

    void setFrame(const eng::Rect& frame) override;
    void setNormalState() override;
    void setSelectedState() override;

    float titleFontSize = 0.0f;
    // Retained by the button; in the mask's node once laid out; or null.
    eng::Label* titleLabel = nullptr;
};
