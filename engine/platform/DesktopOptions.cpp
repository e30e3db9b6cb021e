/*
 * Turns the program's arguments into the fields of `DesktopOptions`, and tells from the
 * environment whether a window can be shown. `parse` makes one pass from left to right and stops
 * at the first bad argument, with `error` set and the fields read before it already changed.
 */
#include "engine/platform/DesktopOptions.h"

#include <cstdlib>
#include <cstring>

namespace eng {

namespace {

// The whole text must be the number: for "540px" `strtol` stops at the "p" and the text is
// refused, and for an empty text `end` stays at the start. A number too big for `long` comes back
// clamped and fails the range test. `out` is written only on success.
bool readInt(const char* text, long low, long high, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || end == text || *end != '\0' || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

bool DesktopOptions::parse(int argc, const char* const* argv, std::string& error) {
    bool framesGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Moves `i` on, so the loop does not read the value as an option. It is taken whatever it
        // looks like: `--input --headless` names a script called "--headless".
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = option + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (option == "--help" || option == "-h") {
            help = true;
        } else if (option == "--headless") {
            headless = true;
        } else if (option == "--size") {
            if (!value(v)) return false;
            const char* x = std::strchr(v, 'x');
            const std::string w = x ? std::string(v, x) : std::string();
            // "800x600" is read as "800" and "600"; "800x600x2" fails on "600x2". The test of `x`
            // must come first, since `x + 1` points at no text without it.
            if (!x || !readInt(w.c_str(), 1, 8192, width) || !readInt(x + 1, 1, 8192, height)) {
                error = "--size wants WIDTHxHEIGHT (1 to 8192), not \"" + std::string(v) + "\"";
                return false;
            }
        } else if (option == "--frames") {
            if (!value(v)) return false;
            if (!readInt(v, 1, 100000000, frames)) {
                error = "--frames wants a count of at least 1, not \"" + std::string(v) + "\"";
                return false;
            }
            framesGiven = true;
        } else if (option == "--input") {
            if (!value(v)) return false;
            inputScript = v;
        } else if (option == "--screenshot") {
            if (!value(v)) return false;
            screenshotPath = v;
        } else if (option == "--writable") {
            if (!value(v)) return false;
            writablePath = v;
        } else {
            error = "unknown option \"" + option + "\"";
            return false;
        }
    }
    // Decided after the loop, so `--headless` and `--frames` may come in either order.
    if (headless && !framesGiven) frames = 1;
    error.clear();
    return true;
}

bool DesktopOptions::hasDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // This driver needs no display server, so the display variables do not matter.
    if (driver && std::strcmp(driver, "offscreen") == 0) return true;
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

const char* DesktopOptions::usage() {
    return "usage: slicer [--size WxH] [--headless] [--frames N] [--input FILE] [--screenshot FILE]\n"
           "              [--writable DIR]\n"
           "  --size WxH         frame size in pixels (default 540x960)\n"
           "  --headless         draw offscreen (EGL), no window\n"
           "  --frames N         end after N frames (headless default 1)\n"
           "  --input FILE       scripted touches and keys, one \"<frame> <command>\" a line\n"
           "  --screenshot FILE  write the last frame as PNG\n"
           "  --writable DIR     folder for saves and F12 screenshots\n"
           "keys: Escape or Backspace = back, F12 = screenshot (screenshot-<n>.png in the writable folder)\n";
}

}  // namespace eng
