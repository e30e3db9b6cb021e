#pragma once

#include "engine/base/Types.h"

namespace eng {
class Node;
class RenderTarget;
class Sprite;
}  // namespace eng

// The home layouts' patterned backgrounds: rows of bullets (and, in the throwing-star variant,
// throwing stars between them) on a filled field, each picture drawn in its own pass into one
// texture of the node's size, which is added to the node. Cells are an eighth of the node's
// height; a bullet is half a cell high. Missing pictures give no pattern and one log line each.
namespace BulletPattern {

// `withStars`: bullets turned 45 degrees alternate with stars turned −18 degrees; otherwise
// bullets only, all turned 45 degrees. Answers the texture's node (null when none was made).
eng::RenderTarget* draw(eng::Node* node, const eng::Color4F& backColour, const eng::Color4F& fillColour,
                        const eng::Color4F& strokeColour, bool withStars);

// Draws `picture` (placed in the pattern node's space) into the pattern's texture, over the
// pattern, as it would be drawn over it on the screen: a still picture over the opaque pattern
// then costs no full-screen layer of its own in each frame. False, nothing drawn, without a pattern.
bool drawOver(eng::RenderTarget* pattern, eng::Sprite* picture);

}  // namespace BulletPattern
