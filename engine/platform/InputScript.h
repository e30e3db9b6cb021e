#pragma once

#include <string>
#include <vector>

#include "engine/platform/DesktopEvent.h"

namespace eng {

// A scripted sequence of desktop inputs for headless runs, one command a line, each at a frame
// number (frames count from 0; a command runs before that frame is drawn):
//
//     # comment
//     <frame> down <x> <y>      touch began (window pixels, origin top-left)
//     <frame> move <x> <y>
//     <frame> up <x> <y>
//     <frame> cancel            cancels the touch that is down
//     <frame> tap <x> <y>       down at <frame>, up at <frame> + 1
//     <frame> key back|<code>   key pressed and released
//     <frame> background | foreground | quit
//     <frame> screenshot [file] PNG of that frame, once drawn (no file: a new one in the writable
//                               folder, as F12 does)
//
// Commands may come in any order; those of one frame keep their order in the text.
class InputScript {
  public:
    struct Step {
        int frame = 0;
        DesktopEvent event;
    };

    // False with `error` = "line <n>: <what>" on the first bad line.
    bool parse(const std::string& text, std::string& error);
    // Reads and parses a file.
    bool load(const std::string& path, std::string& error);

    // The inputs of `frame`, in order.
    std::vector<DesktopEvent> eventsAt(int frame) const;
    const std::vector<Step>& steps() const { return steps_; }
    // The highest frame any command names (-1 when empty).
    int lastFrame() const;

  private:
    std::vector<Step> steps_;
};

}  // namespace eng
