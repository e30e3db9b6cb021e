#pragma once

#include "app/tutorial/TutorialType.h"
#include "ui/popup/PopupView.h"

#include <string>

namespace eng {
class Label;
class Sprite;
}  // namespace eng
class TextMaskedButtonWithBackground;

// The card that explains one mechanic: from the bottom up an OK button, the type's text and its
// square picture, the whole card drawn at three quarters of its size. Shown on top (z-order 1000);
// while it is built it opens the "load_msg" native ad, which the popup base closes when it hides
// (unless a level result shows). OK hides it. The caller decides whether a tutorial is offered.
class TutorialView : public PopupView {
  public:
    // Autoreleased with no type; null when the popup base cannot initialise.
    static TutorialView* create();
    bool init() override;

    // The type's text (its key's localised text) and picture; any other type leaves both empty.
    void setType(TutorialType type);
    // Builds the card for `width` and answers its height: button + 2 paddings + text + picture.
    float layoutContent(float width) override;

    // The text key and picture of a type; empty for a type outside the table.
    static const char* textKey(TutorialType type);
    static const char* picture(TutorialType type);

    TutorialType type = TutorialTypeNone;
    std::string text;
    std::string pictureName;
    // Made by the layout; children of the content container.
    eng::Label* label = nullptr;
    eng::Sprite* pictureSprite = nullptr;
    TextMaskedButtonWithBackground* okButton = nullptr;
};
