#pragma once

#include "engine/base/Types.h"
#include "ui/buttons/GatedButton.h"

class BackgroundColorView;

// The light button: no shape of its own, feedback only by fading its whole content while pressed
// (and while disabled). Laid out from a frame (anchor top left). Clicks are dropped while the input
// block (`InteractionsManager`) is in force or the button is disabled. A pressed button keeps its
// pressed look while the finger drags; released off the button it clears and does not click.
class ButtonWithHighlightedAlpha : public GatedButton {
  public:
    ~ButtonWithHighlightedAlpha() override;
    bool init() override;
    void setEnabled(bool enabled) override;
    void setHighlighted(bool highlighted) override;

    // Places and sizes the button, stretches the background over it, then updates the alpha.
    void setFrame(const eng::Rect& frame) override;
    // Opacity 255 on the whole subtree.
    virtual void setNormalState();
    // Opacity highlightAlpha × 255 (76 by default) on the whole subtree.
    virtual void setSelectedState();
    // Records the content colour; subclasses apply it to their content.
    using eng::Node::setColor;
    virtual void setColor(const eng::Color4F& colour);

    // The coloured background, made on first call and added to the button. The owner sets its
    // colour, radius or round flag and calls its `update` (the next `setFrame` sizes it).
    BackgroundColorView* getBackground();
    void updateAlpha();

    float highlightAlpha = 0.3f;
    eng::Color4F color{0, 0, 0, 0};
    // Child of the button, or null.
    BackgroundColorView* background = nullptr;
};
