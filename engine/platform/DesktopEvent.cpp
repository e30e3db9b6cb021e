/*
 * Formats a desktop event as a short line of text, printing only the fields its kind uses: the
 * position for touches, the code for keys, and the path for a screenshot that names one.
 */
#include "engine/platform/DesktopEvent.h"

#include <cstdio>

namespace eng {

std::string describe(const DesktopEvent& event) {
    // Ample for the longest name and two %g numbers, which carry six significant digits at most:
    // 10.0 prints as "10".
    char text[64];
    auto point = [&](const char* name) {
        std::snprintf(text, sizeof text, "%s %g %g", name, static_cast<double>(event.x),
                      static_cast<double>(event.y));
        return std::string(text);
    };
    switch (event.kind) {
        case DesktopEvent::Kind::TouchBegan:
            return point("began");
        case DesktopEvent::Kind::TouchMoved:
            return point("moved");
        case DesktopEvent::Kind::TouchEnded:
            return point("ended");
        case DesktopEvent::Kind::TouchCancelled:
            return point("cancelled");
        case DesktopEvent::Kind::KeyPressed:
            return "key-pressed " + std::to_string(event.keyCode);
        case DesktopEvent::Kind::KeyReleased:
            return "key-released " + std::to_string(event.keyCode);
        case DesktopEvent::Kind::Background:
            return "background";
        case DesktopEvent::Kind::Foreground:
            return "foreground";
        case DesktopEvent::Kind::Quit:
            return "quit";
        case DesktopEvent::Kind::Screenshot:
            return event.path.empty() ? "screenshot" : "screenshot " + event.path;
    }
    // Reached only by a value outside the enumerators. Without a default label, compilers can warn
    // about an unhandled kind.
    return "?";
}

}  // namespace eng
