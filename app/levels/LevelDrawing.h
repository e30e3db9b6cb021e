#pragma once

#include "engine/base/Types.h"

namespace eng {
class Sprite;
}
namespace Utils {
class UCGContext;
}
class LevelDescriptor;
class Theme;

// What the level pages and the mission cards draw alike.
namespace LevelDrawing {

// Played to its end: stars above 0, or 0 stars without a skip.
bool isPlayed(const LevelDescriptor& level);
// The physics-body painter's fill for a played level, the menu text colour otherwise.
eng::Color4F circleColour(const Theme& theme, const LevelDescriptor& level);
// The physics-body painter's outline colour.
eng::Color4F outlineColour(const Theme& theme);
// The theme's background picture fitted to the width W, top edge at the top of (0, 0, W, H),
// in a texture of W × H clipped to the rounded outline when `radius` > 0.01; with `veil` the
// rectangle is first filled with the background colour when the picture is short, and the whole
// is then veiled with the background colour at alpha 0.6. A sprite of it anchored at its middle at
// (W / 2, H / 2), or an empty sprite when the texture cannot be made.
eng::Sprite* background(const Theme& theme, float W, float H, float radius, bool veil);
// A five-pointed star with rounded tips, stroked then filled: fill in the star colour, outline
// in the menu text colour, line width 0.15 × radius.
void drawStar(Utils::UCGContext* context, const Theme& theme, const eng::Vec2& centre, float radius);
// Clips the context to the rounded outline of (0, 0, W, H).
void clipToRoundedRect(Utils::UCGContext* context, float W, float H, float radius);

}  // namespace LevelDrawing
