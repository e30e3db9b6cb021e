#pragma once

#include "desktop/runner/EventRecorder.h"
#include "desktop/runner/RunnerOptions.h"

#include <string>
#include <vector>

class GameView;

namespace runner {

// Rounding of the output: positions and lengths to 0.01, angles to 0.001, areas to 0.1; −0 is 0.
double roundTo(double value, double step);

// With --power-up: the player's golden katanas and golden stars before the script and at the end.
struct PowerUpStock {
    struct Count {
        int goldenKatana = 0;
        int goldenStar = 0;
    };
    Count atStart, atEnd;
};

// The run's JSON document: keys in a fixed order, two-space indentation, one event (and one
// element) per line.
std::string writeOutput(const RunnerOptions& options, int frames, const std::vector<RunEvent>& events,
                        const GameView& view, const PowerUpStock& stock);

}  // namespace runner
