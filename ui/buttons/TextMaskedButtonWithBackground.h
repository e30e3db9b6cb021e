#pragma once

#include "ui/buttons/MaskedButtonWithBackground.h"

#include <string>

namespace eng {
class Label;
}

// The masked button with a text label, centred 5 points above the middle; the label takes the
// state's foreground colour.
class TextMaskedButtonWithBackground : public MaskedButtonWithBackground {
  public:
    // Autoreleased; null when the widget cannot be initialised.
    static TextMaskedButtonWithBackground* create();
    ~TextMaskedButtonWithBackground() override;

    // Replaces the label: wrapped at `maxWidth` and centred when it is above 0 (its height grows
    // with the text), else one unwrapped line. Shown once the button has a frame.
    void setText(const std::string& text, const std::string& font, float fontSize, float maxWidth);
    // Puts the label into the mask and places it; nothing before the first `setFrame`.
    void addLabel();
    eng::Size requiredTextSize() const;

    void setFrame(const eng::Rect& frame) override;
    void setNormalState() override;
    void setSelectedState() override;

    // Retained by the button (set before the first frame, it has no parent yet); in the mask's node
    // once laid out; or null.
    eng::Label* label = nullptr;
};
