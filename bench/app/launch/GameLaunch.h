// The game's launch for the app benchmarks, as a new process has it: fresh managers over the
// recording audio back end and a publisher bridge without ad mediation, a writable folder of the
// benchmark's own (a fresh install, or a returning player's saved database), and the launch
// callback stepped to the home screen; everything taken down afterwards. Main thread only.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace benchapp {

// A new folder (ending in "/") under $GAME_BENCH_DIR, else /var/tmp; empty when none can be made.
std::string benchFolder(const std::string& prefix);

// A saved database at `path` with the first `won` classic levels won with 3 stars.
bool saveWonLevels(const std::string& path, int won);

// A new process's managers, before the launch.
void freshManagers();
// The scenes, timers, textures, the view and the managers of one launch.
void takeDown();

// The display the game would open its window on (SDL's check, as the desktop program makes it).
bool hasDisplay();
// From now on the launch opens a window of that size instead of a headless view; off, headless.
void useWindow(bool window, int width, int height);

struct ColdStart {
    bool returning = false;  // a saved database with 150 won levels, else a first run
    bool window = false;     // an SDL window, else the headless view
    int width = 540, height = 960;
};
// Cold start to the home screen's first frame, each iteration a new launch (see LaunchBench.cpp).
void coldStart(benchmark::State& state, const ColdStart& how);

}  // namespace benchapp
