#pragma once

#include <string>

namespace eng {
class Label;
}
class MaskedButtonWithBackground;
class PopupView;
class TitleIconSpriteMaskedButtonWithBackground;

// Parts the reward screens' cards share.
namespace CardParts {

// The font of names and numbers.
inline const char* const kNumberFont = "fonts/hanzi2.TTF";

// The close button on a white disc.
void whiteQuitDisc(PopupView* popup);
// The video claim button: the movie icon at 0.3 under the localised "reward.claim" in the title
// font at 0.3 × `height`, white on black, black on the star colour while pressed, with the popup's
// corner radius; frame (0, 0, width, height) anchored at its bottom left. Autoreleased, not added.
TitleIconSpriteMaskedButtonWithBackground* claimButton(const PopupView* popup, float width, float height);
// The card buttons' colours: text white on black, black on the star colour while pressed.
void paintCardButton(MaskedButtonWithBackground* button);
// A centred label of `width` that grows in height, anchored at its middle bottom. Autoreleased.
eng::Label* wrappedLabel(const std::string& text, const std::string& font, float size, float width);
// "vip.popup.powerup" for the golden gun (1), "powerups.<type>" for the others, localised.
std::string powerUpName(int powerUpType);

}  // namespace CardParts
