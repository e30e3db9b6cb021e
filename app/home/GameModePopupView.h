#pragma once

#include "ui/popup/PopupView.h"

#include <string>

namespace eng {
class Label;
class Sprite;
}  // namespace eng
class MaskedView;

// The card announcing a newly available mode: the mode's picture with its title over it, a line
// of explanation under it and a round white close button; the "load_msg" native ad shows in the
// lower half of the screen while it is up (opened at `init`, closed by the hide). Shown on top.
class GameModePopupView : public PopupView {
  public:
    // Autoreleased; null when the popup base cannot initialise.
    static GameModePopupView* create();
    bool init() override;

    // Picture window (0.7 × width high, 0.75 × width for style 1), title and description; answers
    // the card's height. Long texts wrap and make the card taller.
    float layoutContent(float width) override;

    // 0: the picture fitted by width and centred in its window; 1: fitted to the width from the
    // window's bottom, the title centred on the picture; 2: fitted by width, from the bottom-left.
    int pictureStyle = 0;
    std::string title;
    std::string description;
    std::string pictureName;
    // Made by the layout; in the content container, or null.
    MaskedView* pictureMask = nullptr;
    eng::Sprite* pictureSprite = nullptr;
    eng::Label* titleLabel = nullptr;
    eng::Label* descriptionLabel = nullptr;
};
