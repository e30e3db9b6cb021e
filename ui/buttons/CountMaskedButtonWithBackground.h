#pragma once

#include "ui/buttons/MaskedButtonWithBackground.h"
#include "ui/counters/ElementCountView.h"

#include <string>

namespace eng {
class Label;
}

// The price button: a currency icon and an amount ("x%i"), optionally under a title. Call
// `setPrice` (and `setTitle`), then `prepareForWidth`, then `setFrame`; the content keeps the
// normal foreground colour it was built with in every state.
class CountMaskedButtonWithBackground : public MaskedButtonWithBackground {
  public:
    // Autoreleased; null when the widget cannot be initialised.
    static CountMaskedButtonWithBackground* create();
    ~CountMaskedButtonWithBackground() override;

    void setPrice(ElementViewType type, int amount, const std::string& font, float fontSize);
    void setTitle(const std::string& text, const std::string& font, float fontSize);
    // Rebuilds the price view (and the title, wrapped at `width` when above 0); answers the height
    // the content needs. The new views reach the mask at the next `setFrame`.
    float prepareForWidth(float width);
    // Valid after `prepareForWidth`.
    float requiredHeight() const;
    float requiredWidth() const;

    void setFrame(const eng::Rect& frame) override;

    float titleGapFactor = 0.1f;
    bool hasTitle = false;
    std::string titleFont;
    std::string priceFont;
    std::string titleText;
    float titleFontSize = 0.0f;
    float priceFontSize = 0.0f;
    ElementViewType priceType = ElementViewTypeStar;
    int priceAmount = 0;
    // Both retained by the button; in the mask's node once laid out; or null.
    eng::Label* titleLabel = nullptr;
    ElementCountView* priceView = nullptr;
};
