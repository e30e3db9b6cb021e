#pragma once

#include "core/base/ForwardRef.h"
#include "core/graphics/OpenGL2TextureImage.h"
#include "engine/base/Types.h"

#include <functional>
#include <vector>

namespace eng {
class Sprite;
}

// The pictures the mini games paint once into textures, and the sprites made of them.
namespace MiniGamePictures {

// A picture of `size` (truncated to whole points) painted by `paint` in the image's own context;
// null, with the image's own log line, when it cannot be made (a size under one point).
ForwardRefPtr<OpenGL2TextureImage> painted(eng::Size size, const std::function<void(Utils::UCGContext*)>& paint);

// An autoreleased sprite of the image, or an empty one without it (so that the rules run the
// same). The texture holds its picture bottom row first: `upright` mirrors it vertically.
eng::Sprite* spriteOf(OpenGL2TextureImage* image, bool upright);

// The outline of `rect` with every corner rounded by `radius`, `pointsPerCorner` points a corner,
// counter-clockwise from the bottom-left corner's arc (engine space, y up). Convex.
std::vector<eng::Vec2> roundedOutline(const eng::Rect& rect, float radius, int pointsPerCorner);

// Fills a convex outline in the context's fill colour.
void fillOutline(Utils::UCGContext* context, const std::vector<eng::Vec2>& outline);

}  // namespace MiniGamePictures
