/*
 * Turns one frame of a flip or flappy run into a single line of text that a test can compare with
 * a stored one. Both line builders read the view's public state without changing it, and pass
 * positions, speeds and angles through one rounding helper, while counts are printed as they are.
 */
#include "tests/minigames/arcade/RunTrace.h"

#include "minigames/flappy/FlappyGameView.h"
#include "minigames/flappy/FlappyPipe.h"
#include "minigames/flip/FlipGameView.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace arcade_test {

std::string rounded(float value) {
    double r = std::round(static_cast<double>(value) * 100.0) / 100.0;
    // Negative zero compares equal to zero, so this assignment drops its sign: -0.004 rounds to
    // -0.0 and prints as "0.00".
    if (r == 0.0) r = 0.0;  // no "-0.00"
    // The largest float has 39 digits before the point; with sign, point, two decimals and
    // terminator that is 44 characters, so 48 hold it.
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", r);
    return text;
}

std::string flipTraceLine(int frame, const FlipGameView& view) {
    std::ostringstream line;
    line << frame << ": " << rounded(view.hero.position.x) << ' ' << rounded(view.hero.position.y) << ' '
         << rounded(view.vx) << ' ' << rounded(view.vy) << ' ' << rounded(view.hero.angle) << " | "
         << view.lifeCount() << ' ' << view.score << ' ' << view.coins << ' ' << rounded(view.camera) << " | "
         << view.sensors.size() << ' ' << view.shots.size() << ' ' << view.clouds.size();
    return line.str();
}

std::string flappyTraceLine(int frame, const FlappyGameView& view) {
    std::ostringstream line;
    line << frame << ": " << rounded(view.bulletX) << ' ' << rounded(view.bulletY) << ' ' << rounded(view.vy) << ' '
         << rounded(view.bulletAngle) << " | " << view.score << ' ' << view.coins << " |";
    // Pipes are written in the view's own order, so a change of that order changes the text too.
    for (const FlappyPipe* pipe : view.pipes) {
        line << ' ' << rounded(pipe->leftX) << '/' << rounded(pipe->edgeY) << (pipe->lower ? 'L' : 'U')
             << (pipe->passed ? "+" : "");
    }
    line << " | " << (view.hit ? "hit" : "-") << ' ' << (view.gameOverFlag ? "over" : "-");
    return line.str();
}

}  // namespace arcade_test
