#pragma once

#include "engine/ui/Widget.h"

namespace eng {
class Sprite;
}
namespace Utils {
class UCGContext;
}
class CharacterTheme;
class SwordTheme;
class Theme;

// A small stage of characters standing over a level theme's scenery: the theme's background
// picture above a band of ground painted by the theme's solid painter, rendered once into a
// texture (shown as it comes out of its render target), and characters drawn on the ground line,
// each holding a sword. Draws only; no touches.
//
// The owner sets the content size, `scale` and `bottomInset`, calls `updateForTheme`, then adds
// characters; another `updateForTheme` replaces the scenery and leaves the characters.
class ThemeView : public eng::Widget {
  public:
    // Autoreleased; null when the widget cannot be initialised.
    static ThemeView* create();
    bool init() override;

    // Rebuilds the scenery and recomputes the ground line (a whole multiple of 8u, u = width ×
    // scale / 440, measured from the top), characterY and characterHeight (96u).
    void updateForTheme(Theme* theme);
    // Draws the character standing, centred at x, holding the sword's picture (without a sword,
    // its own weapon), into a new drawing context on the view, which it answers so that the owner
    // can remove it. Null without a character or a context.
    Utils::UCGContext* addCharacter(CharacterTheme* character, SwordTheme* sword, float x, bool mirrored);

    // The ground line, characterY and characterHeight of a view W × H points at that scale and
    // bottom inset, as `updateForTheme` computes them.
    struct Geometry {
        float groundLine = 0;
        float characterY = 0;
        float characterHeight = 0;
    };
    static Geometry geometryFor(float W, float H, float scale, float bottomInset);

    float scale = 1.0f;
    float bottomInset = 0.0f;
    float groundLine = 0.0f;
    // Child at z-order −10, or null.
    eng::Sprite* backgroundSprite = nullptr;
    float characterY = 0.0f;
    float characterHeight = 0.0f;
};
