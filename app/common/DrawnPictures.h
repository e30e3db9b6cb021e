#pragma once

#include "engine/base/Types.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng
class CharacterTheme;
class OpenGL2TextureImage;
class SwordTheme;

// Sprites of pictures the shell draws once into a texture (stars, portraits, scenery).
namespace DrawnPictures {

// An upright sprite of the image's texture, of the image's size; what the texture holds is
// premultiplied by its drawing. An empty sprite when the image has no texture.
eng::Sprite* spriteOf(OpenGL2TextureImage* image);

// The character's portrait in a square of `side` (its body column 0.8 × side wide and high,
// centred, standing on the square's bottom edge), anchored at its bottom left. An empty sprite
// without a character.
eng::Sprite* portrait(CharacterTheme* character, float side, bool mirrored);

// The sunburst behind a sword: 22 copies of "VIP/vip_ray.png", each fitted to `rayWidth`, anchored
// at its middle left at `centre`, at opacity 150, turned 360/22 degrees apart from 0; added to
// `parent`.
void addRays(eng::Node* parent, const eng::Vec2& centre, float rayWidth);

// A sword's picture fitted to `bladeShare` × side high, turned 45 degrees, centred at
// (0.45, 0.55) × side, and its throwing star 0.25 × side high at (0.65, 0.35) × side; added to
// `parent` (a square of `side`).
void addSwordAndStar(eng::Node* parent, SwordTheme* sword, float side, float bladeShare);

// The light-blue square ("85d1fa") of a gift's picture, `side` whole points, rendered once and
// anchored at its bottom left: a character's portrait (side 0.8 × side, standing on the bottom
// edge), or a sword over the rays (0.7 × side long) with its throwing star. Without an item, the
// plain square.
eng::Sprite* characterSquare(CharacterTheme* character, float side);
eng::Sprite* swordSquare(SwordTheme* sword, float side);

}  // namespace DrawnPictures
