#pragma once

#include "engine/base/Types.h"
#include "ui/buttons/GatedButton.h"

namespace eng {
class Sprite;
}
class MaskedView;

// The solid button: a rectangle (or rounded rectangle when `cornerRadius` > 0.1) filled with the
// background colour of its state, content drawn on top in the foreground colour. Nothing shows
// until the first `setFrame`; every `setFrame` rebuilds the mask, the background and the content.
// States: normal, pressed (highlighted) and disabled (normal colours at opacity 85 on the whole
// subtree). Clicks are dropped while the input block (`InteractionsManager`) is in force or the
// button is disabled; the pressed colours still show while the finger is down. A pressed button
// keeps its pressed look while the finger drags; released off the button it clears and does not
// click.
class MaskedButtonWithBackground : public GatedButton {
  public:
    ~MaskedButtonWithBackground() override;
    bool init() override;
    void setEnabled(bool enabled) override;
    void setHighlighted(bool highlighted) override;

    void setFrame(const eng::Rect& frame) override;
    // Paint one state; called by the repaint.
    virtual void setNormalState();
    virtual void setSelectedState();

    // Foreground (text, icon tint) of both states, or of each; repaints once laid out.
    void setColors(const eng::Color4F& colour);
    void setColors(const eng::Color4F& normal, const eng::Color4F& pressed);
    // Background tint (red, green, blue only) of both states, or of each.
    void setBackgroundColors(const eng::Color4F& colour);
    void setBackgroundColors(const eng::Color4F& normal, const eng::Color4F& pressed);
    // A band of that width just inside the outline; call after `setFrame`.
    void addBorder(float width, const eng::Color4F& colour);
    // The repaint: the state's colours, then opacity 255 (enabled) or 85 (disabled) on the subtree.
    void updateBackgroundColor();

    // A white picture of the bounds' size tinted with the state's background colour and faded by its
    // alpha; in the mask's node.
    eng::Sprite* backgroundSprite = nullptr;
    // Written by owners before `setFrame`.
    float cornerRadius = 0.0f;
    unsigned cornerMask = 16;
    // Clips everything; child of the button at z-order -10.
    MaskedView* maskView = nullptr;
    eng::Color4F normalColor{0, 0, 0, 0};
    eng::Color4F selectedColor{0, 0, 0, 0};
    eng::Color4F normalBackgroundColor{0, 0, 0, 0};
    eng::Color4F selectedBackgroundColor{0, 0, 0, 0};
};
