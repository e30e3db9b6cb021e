#pragma once

#include "engine/base/Types.h"

#include <string>
#include <vector>

// Whether Box2D can take an outline (view points, at `ratio` points a metre) as one solid piece:
// 3 to 20 points, of which at least three stay once points closer than Box2D's weld distance (half
// its linear slop) are merged, and not all on one line. Box2D's polygon set-up meets anything else
// with an assertion and a 2 × 2 m box in its place. False names the fault in `reason`.
bool pieceOutlineIsBuildable(const std::vector<eng::Vec2>& vertices, float ratio, std::string* reason = nullptr);
