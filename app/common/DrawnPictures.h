#pragma once

namespace eng {
class Sprite;
}
class CharacterTheme;
class OpenGL2TextureImage;

// Sprites of pictures the shell draws once into a texture (stars, portraits, scenery).
namespace DrawnPictures {

// An upright sprite of the image's texture, of the image's size; what the texture holds is
// premultiplied by its drawing. An empty sprite when the image has no texture.
eng::Sprite* spriteOf(OpenGL2TextureImage* image);

// The character's portrait in a square of `side` (its body column 0.8 × side wide and high,
// centred, standing on the square's bottom edge), anchored at its bottom left. An empty sprite
// without a character.
eng::Sprite* portrait(CharacterTheme* character, float side, bool mirrored);

}  // namespace DrawnPictures
