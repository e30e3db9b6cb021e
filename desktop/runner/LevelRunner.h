#pragma once

#include "desktop/runner/RunnerOptions.h"

#include <string>

namespace runner {

// Exit statuses of the program.
constexpr int kStatusRun = 0;        // the level was played, whatever its outcome
constexpr int kStatusArguments = 2;  // bad arguments
constexpr int kStatusInput = 3;      // a file that cannot be read, parsed or written, or an unplayable entry

struct RunResult {
    int status = kStatusRun;
    std::string output;  // the JSON document after a run
    std::string error;   // one line when the status is not 0
};

// Plays one level headless as the options say (the engine is set up and torn down here).
RunResult runLevel(const RunnerOptions& options);

// The program: parses the arguments, runs, writes the output; answers the exit status.
int runMain(int argc, const char* const* argv);

}  // namespace runner
