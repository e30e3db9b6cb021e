#pragma once

#include <string>
#include <vector>

namespace eng {

// What the game asks of the device besides drawing and sound. This platform has no vibration
// motor: vibrations are recorded and logged. URLs are logged, and opened in the desktop's browser
// only when the program turned that on (tests never do). Main thread only.
class Device {
  public:
    // Logs "Device: vibrate <seconds> s" and records the duration.
    static void vibrate(float seconds);
    // Logs "Device: open URL <url>" and records it; with browser launch on, an http(s) URL is
    // handed to xdg-open as its single argument (no shell). Answers whether a browser was started.
    static bool openUrl(const std::string& url);

    static void setBrowserLaunchEnabled(bool enabled);
    static bool browserLaunchEnabled();

    // What was asked so far, in order (for tests).
    static std::vector<float> vibrations();
    static std::vector<std::string> openedUrls();
    static void clearRecord();
};

}  // namespace eng
