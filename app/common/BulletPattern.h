#pragma once

#include "engine/base/Types.h"

namespace eng {
class Node;
}

// The home layouts' patterned backgrounds: rows of bullets (and, in the throwing-star variant,
// throwing stars between them) on a filled field, each picture drawn in its own pass into one
// texture of the node's size, which is added to the node. Cells are an eighth of the node's
// height; a bullet is half a cell high. Missing pictures give no pattern and one log line each.
namespace BulletPattern {

// `withStars`: bullets turned 45 degrees alternate with stars turned −18 degrees; otherwise
// bullets only, all turned 45 degrees.
void draw(eng::Node* node, const eng::Color4F& backColour, const eng::Color4F& fillColour,
          const eng::Color4F& strokeColour, bool withStars);

}  // namespace BulletPattern
