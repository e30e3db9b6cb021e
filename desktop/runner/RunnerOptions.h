#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace runner {

// What one level run is given on the command line (defaults as in the usage text).
struct RunnerOptions {
    std::string level;       // a level object
    std::string pack;        // or a level pack and one of its entries
    int entry = -1;
    bool hasPar = false;
    int par = 0;
    int allowance = 3;
    int resets = -1;
    int width = 320;
    int height = 568;
    bool hasWorld = false;   // a world and a level descriptor
    int world = 0;
    int index = 0;
    bool hasStars = false;
    int stars = -1;
    bool next = false;
    bool pageTheme = false;
    bool bloodOff = false;
    bool powerUp = false;
    bool skip = false;
    uint32_t seed = 1;
    std::string script;
    int frames = 0;          // stepped after the script
    std::vector<std::pair<int, std::string>> pngs;  // frame, file
    bool elements = false;
    std::string out;         // empty: standard output
    std::string writable;    // empty: a fresh temporary folder
    std::string resources;   // empty: no resource folder at all
    bool help = false;
    bool draw = true;        // off: the frames run without the render pass (not an option)
    bool untilWon = false;   // on: the frames after the script end at the first win (not an option)
};

// Reads argv[1..]; false with the reason in `error` for anything it cannot take.
bool parseOptions(int argc, const char* const* argv, RunnerOptions& options, std::string& error);

// The text of --help: every option, the script and the output.
const char* usageText();

}  // namespace runner
