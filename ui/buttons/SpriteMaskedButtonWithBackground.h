#pragma once

#include "ui/buttons/MaskedButtonWithBackground.h"

#include <string>

// The masked button with a picture file in its middle. The picture is never tinted: only the
// background changes with the state.
class SpriteMaskedButtonWithBackground : public MaskedButtonWithBackground {
  public:
    // Autoreleased; null when the widget cannot be initialised.
    static SpriteMaskedButtonWithBackground* create();

    // Records the picture and its scale; the picture is built by the next `setFrame`.
    void setSprite(const std::string& file, float scale);
    // Rebuilds the picture: min(width, height) × pictureScale high, its width following the
    // picture's aspect ratio, centred. Nothing before the first `setFrame`.
    void updateSprite();
    void setFrame(const eng::Rect& frame) override;

    // In the mask's node, or null.
    eng::Sprite* picture = nullptr;
    std::string pictureFile;
    float pictureScale = 0.6f;
};
