#pragma once

#include "engine/base/Types.h"

#include <functional>
#include <string>

namespace eng {
class Label;
class Node;
}
class MaskedButtonWithBackground;
class PopupView;
class Theme;

// What the two in-level store cards (skip and power-up) share: their colours, the round count
// badge and the card's one button (a stored item to use, or a video to watch).
namespace StoreCard {

struct Colours {
    eng::Color4F menuText;
    eng::Color4F buttonForeground;
    // The blood colour the catalogue first gave the theme's character (the star colour without
    // a character).
    eng::Color4F accent;
};
// White and black without a theme.
Colours coloursOf(const Theme* theme);

// The side of a round badge around a count label: 1.1 × the label's larger side, 1.35 × from 10 on.
float badgeSide(const eng::Label* label, int count);

// A round badge of `fill` holding "%i" of `count` in the count font at `fontSize`, the label in
// `text` at its centre; the badge's side in `side`. Anchored at its middle-left, not placed.
eng::Node* countBadge(int count, float fontSize, const eng::Color4F& fill, const eng::Color4F& text,
                      float* side);

struct Button {
    MaskedButtonWithBackground* button = nullptr;
    float height = 0.0f;
};
// The card's button, `width` wide, in `popup`'s content node, anchored at the middle of its bottom
// edge (not placed). With count > 0 it shows `text` and a badge of the count, at least
// 50 points (small-screen factor) high; with none, `text` and a movie icon, as high as the text
// needs, the text centred or left-aligned by `videoTextCentred`. Its click runs `action`.
Button addButton(PopupView* popup, const Colours& colours, float width, int count, const std::string& text,
                 bool videoTextCentred, std::function<void()> action);

}  // namespace StoreCard
