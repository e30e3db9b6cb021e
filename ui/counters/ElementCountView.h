#pragma once

#include "core/views/FrameCompatible.h"
#include "engine/base/Types.h"
#include "engine/core/Node.h"
#include "engine/text/TextLayout.h"

#include <string>

namespace eng {
class Label;
class Sprite;
}  // namespace eng
class BackgroundColorView;
class Theme;

// The icon beside a count. Values not named here (5, 6, 8, 9, above 11) give an empty icon slot.
enum ElementViewType : int {
    // A rounded star filled with the text colour.
    ElementViewTypeStar = 0,
    // A rounded star in the theme manager's star colour, outlined in black.
    ElementViewTypeGoldStar = 1,
    ElementViewTypeCoins = 2,
    ElementViewTypeTicket = 3,
    ElementViewTypeTickets = 4,
    ElementViewTypeVictory = 7,
    // Tinted with the text colour.
    ElementViewTypeRefresh = 10,
    ElementViewTypeExperience = 11,
};

// An amount beside the icon of what is counted (coins, tickets, stars, victories, experience).
// Setters only record: kind, amount, font and colour take effect at the next `update`, which
// rebuilds the label and the icon; then give the view a frame (usually `setFrame()`, its minimum
// size). The icon is a square of s = 0.85 × font size, s / 4 before the label.
class ElementCountView : public eng::Node, public FrameCompatible {
  public:
    // Autoreleased; null when the node cannot be initialised.
    static ElementCountView* create();
    bool init() override;

    void setType(ElementViewType type) { this->type = type; }
    void setTextColor(const eng::Color4F& colour) { textColor = colour; }
    void setFont(const std::string& name, float size);
    // Stores the theme and takes its menu text colour as the text colour.
    void setTheme(Theme* theme);
    void setTextAligment(eng::TextHAlignment alignment) { textAlignment = alignment; }

    // "x%i", "%i", "+%i" and "%i/%i" (count, total).
    void setCount(int count);
    void setCountSimple(int count);
    void setCountReward(int count);
    void setCountTotal(int count, int total);

    // Rebuilds the label, then the icon.
    void update();
    using eng::Node::update;
    void createLabel();
    void createIcon();

    // (label width + icon width + gap, label height).
    eng::Size minimumSize() const;
    // The frame (0, 0, minimum size).
    void setFrame();
    void setFrame(const eng::Rect& frame) override;
    // Centred alignment: icon and label centred as a pair, the label 4 points above the icon's
    // centre line. Other alignments leave both where they are.
    void layout();

    // A background behind everything (z-order -100), made once; the caller sets its colour and
    // radius through `getBackground`.
    void addBackground();
    BackgroundColorView* getBackground() const { return background; }

    float requiredWidth(float) const { return 0.0f; }
    void drawIcon() {}

    float iconGap = 0.0f;
    Theme* theme = nullptr;  // not owned
    ElementViewType type = ElementViewTypeStar;
    std::string fontName;
    std::string text;
    float fontSize = 0.0f;
    eng::Color4F textColor{0, 0, 0, 0};
    // Children, or null.
    eng::Sprite* icon = nullptr;
    eng::Label* label = nullptr;
    eng::TextHAlignment textAlignment = eng::TextHAlignment::Center;
    BackgroundColorView* background = nullptr;
};
