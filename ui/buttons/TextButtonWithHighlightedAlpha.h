#pragma once

#include "ui/buttons/ButtonWithHighlightedAlpha.h"

#include <string>

namespace eng {
class Label;
}

// The highlighted-alpha button with a text label centred in it.
class TextButtonWithHighlightedAlpha : public ButtonWithHighlightedAlpha {
  public:
    // Autoreleased; null when the widget cannot be initialised.
    static TextButtonWithHighlightedAlpha* create();

    // Replaces the label: wrapped at `maxWidth` and centred when it is above 0 (its height grows
    // with the text), else one unwrapped line.
    void setText(const std::string& text, const std::string& font, float fontSize, float maxWidth);
    // Adds the label if needed and centres it in the bounds.
    void addLabel();
    void setFrame(const eng::Rect& frame) override;
    using ButtonWithHighlightedAlpha::setColor;
    void setColor(const eng::Color4F& colour) override;
    eng::Size requiredTextSize() const;

    // Child of the button, or null.
    eng::Label* label = nullptr;
};
