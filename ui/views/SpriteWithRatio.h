#pragma once

#include "engine/base/Types.h"

namespace eng {
class Sprite;
}

// Sizes a sprite without distorting it. Sizes are set as the sprite's content size (which stretches
// its picture), not as a scale. A sprite whose measured side is 0 (an empty sprite of a missing
// picture) keeps its other side rather than getting an undefined one.
class SpriteWithRatio {
  public:
    // Width becomes `width`; the height follows the aspect ratio.
    static void fitSpriteWidth(eng::Sprite* sprite, float width);
    // Height becomes `height`; the width follows the aspect ratio.
    static void fitSpriteHeight(eng::Sprite* sprite, float height);
    // Fits the rectangle's width (byWidth) or height, then anchors the sprite in its middle at the
    // rectangle's centre. The other side may overflow the rectangle.
    static void fitSpriteInRect(eng::Sprite* sprite, const eng::Rect& rect, bool byWidth);
};
