#pragma once

#include <string>

namespace eng {

// Command line of the desktop program.
//
//     --size WxH          frame size in pixels (default 540x960)
//     --headless          draw offscreen through EGL, no window
//     --frames N          end after N frames (default: until the window closes; headless: 1)
//     --input FILE        run the input script FILE (see InputScript)
//     --screenshot FILE   write the last frame as PNG to FILE
//     --writable DIR      the writable folder (saves, F12 screenshots)
//     --help
struct DesktopOptions {
    int width = 540;
    int height = 960;
    bool headless = false;
    int frames = -1;  // -1: no limit
    std::string inputScript;
    std::string screenshotPath;
    std::string writablePath;
    bool help = false;

    // False with `error` set for an unknown option, a missing value or a value out of range.
    bool parse(int argc, const char* const* argv, std::string& error);
    static const char* usage();
    // Whether a window can be shown: an X or Wayland display in the environment, or SDL's
    // offscreen video driver asked for ($SDL_VIDEODRIVER).
    static bool hasDisplay();
};

}  // namespace eng
