#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gallery {

// The component gallery's options, which the engine's option parser does not know: "--show NAME"
// opens a component instead of the home screen, "--seed N" seeds the shared random engine first.
struct GalleryOptions {
    std::string show;
    bool seeded = false;
    uint32_t seed = 0;

    // Takes both options (either "--show NAME" or "--show=NAME") out of the arguments and leaves the
    // rest, program name first, in `rest`; false with `error` when a value is missing or not a
    // number.
    bool take(int argc, const char* const* argv, std::vector<const char*>& rest, std::string& error);
    // The lines that `--help` adds under the engine's own.
    static const char* usage();
};

}  // namespace gallery
