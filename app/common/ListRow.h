#pragma once

#include "engine/base/Types.h"
#include "engine/core/Node.h"
#include "engine/text/TextLayout.h"

#include <functional>
#include <string>

namespace eng {
class Label;
class Sprite;
}  // namespace eng
class MaskedButtonWithBackground;

// What the shell's list rows (the settings rows, the connect rows) share: a title in the settings'
// text font, an optional icon, and a button under the whole row that is its tap target. A row is
// anchored at its bottom-left corner and sized by its kind's `layoutWithWidth`, which makes the
// title label anew each time. Sizes in points.
class ListRow : public eng::Node {
  public:
    using Target = std::function<void(eng::Ref* sender)>;

    // The row button's background in its normal and pressed states.
    void setNormalColor(const eng::Color4F& normal, const eng::Color4F& pressed);
    void setTitle(const std::string& text);
    // The row button's click callback; its sender is the button.
    void addTarget(Target target);

    eng::Color4F titleColor;
    float fontSize = 0.0f;
    std::string title;
    std::string fontName;
    eng::TextHAlignment alignment = eng::TextHAlignment::Left;
    // Children of the row (not owned here); the label is null before the first layout, the icon
    // while the row has none.
    MaskedButtonWithBackground* button = nullptr;
    eng::Label* titleLabel = nullptr;
    eng::Sprite* icon = nullptr;
    float padding = 0.0f;
    float iconScale = 1.0f;

  protected:
    // The node, its row button and the settings' text font; the font size and padding given in
    // points pass through the small-screen factor; icon scale 1.
    bool initRow(float fontPoints, float paddingPoints);
    // `sprite` (may be null) becomes the icon, replacing one the row had.
    void replaceIcon(eng::Sprite* sprite);
    // The icon, when there is one, sized 1.2 × font size × icon scale both ways, centred at `centre`.
    void placeIcon(const eng::Vec2& centre);
    // A new title label wrapped at `width` (its height grows to fit), in the row's font, size,
    // alignment (vertical: top) and title colour, in place of the last one. Answers its height
    // (0 when no label could be made).
    float makeLabel(float width);
    // The row becomes (width × height) and its button's frame covers it (the button's top-left
    // corner at (0, height)).
    void cover(float width, float height);
};
