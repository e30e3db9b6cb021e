#pragma once

#include <string>

namespace eng {
class Label;
class Node;
}  // namespace eng
class PopupView;

// The title of the shell's card popups: a black label in the settings' title font, 0.55 × the
// close button's side, in a plain strip node of the popup's content container. The popup lays the
// strip out across the card at the height it chooses.
struct PopupTitle {
    // Not owned: the strip is a child of the popup's content container, the label of the strip.
    eng::Node* strip = nullptr;
    eng::Label* label = nullptr;

    // Adds the strip and its label to `popup`'s content container.
    static PopupTitle create(PopupView* popup, const std::string& text);
    // A label in the title's style (one line, default alignments), autoreleased; null when none
    // can be made.
    static eng::Label* createLabel(const PopupView* popup, const std::string& text);

    // Places the strip's bottom-left corner at (0, y) and sizes it (width, t), t being the larger of
    // the label's height and 1.25 × the close button's side; the label is centred in it. Answers t.
    float layout(const PopupView* popup, float y, float width) const;
};
