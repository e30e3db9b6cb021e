// A run's state as stable text, for the goldens: one line a traced frame, every number rounded to
// 0.01 (and -0 written as 0), so that the same run gives the same text in every build.
#pragma once

#include <string>

class FlipGameView;
class FlappyGameView;

namespace arcade_test {

// "x y vx vy angle | lives score coins camera | sensors shots clouds" of the hero and the run.
std::string flipTraceLine(int frame, const FlipGameView& view);
// "x y vy angle | score coins | pipes (left edge lower/upper passed)... | hit over" of the bullet
// and the run.
std::string flappyTraceLine(int frame, const FlappyGameView& view);
// A number rounded to 0.01, "-0" as "0".
std::string rounded(float value);

}  // namespace arcade_test
