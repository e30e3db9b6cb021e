#pragma once

#include <string>

namespace eng {

// One input of the desktop program, from the window or from an input script. Positions are
// window pixels, origin top-left, y down (as the mouse reports them); the view turns them into
// engine space.
struct DesktopEvent {
    enum class Kind {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        KeyPressed,
        KeyReleased,
        Background,  // minimised or focus lost
        Foreground,  // restored or focus back
        Quit,        // window closed
        Screenshot,  // write a PNG of the frame to `path` (empty: a new file in the writable folder)
    };

    Kind kind = Kind::TouchBegan;
    float x = 0.0f;
    float y = 0.0f;
    int keyCode = 0;
    std::string path;

    bool operator==(const DesktopEvent& o) const {
        return kind == o.kind && x == o.x && y == o.y && keyCode == o.keyCode && path == o.path;
    }
};

// The engine's key code of the back key (Escape and Backspace on the desktop).
constexpr int kBackKeyCode = 6;

// Text form for logs and tests: "began 10 20", "key-released 6", "screenshot a.png", ...
std::string describe(const DesktopEvent& event);

}  // namespace eng
