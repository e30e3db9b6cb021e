#pragma once

#include "core/views/FrameCompatible.h"
#include "engine/base/Types.h"
#include "engine/core/Node.h"

#include <cstdint>
#include <functional>
#include <string>

namespace eng {
class Label;
class Sprite;
}  // namespace eng

// Where the present stands against a period from `startDate` to `endDate` (seconds since the
// epoch): before it, a countdown to the start under "timer.future"; during it, a countdown to the
// end under "timer.progress"; after it, a tick in place of both texts. The present is the world
// manager's `currentDateBasedOnServerDate`; while that is 0 (no server date known) the timer keeps
// what it shows. Refreshes on the first frame after `start`, then every 20th frame, and calls
// `stateCallback` on each change of state except the first one after a `start`.
//
// Order: `create()`, set `fontSize`, `textColor`, the dates and the callback, `setFrame`, `start()`.
class IntervalTimer : public eng::Node, public FrameCompatible {
  public:
    enum State : int { Before = 0, During = 1, After = 2 };

    // Autoreleased; null when the node cannot be initialised.
    static IntervalTimer* create();
    ~IntervalTimer() override;
    bool init() override;

    // Places the timer (anchor top left) and builds both labels with a single space, the heading
    // just above the time, the pair centred vertically. A second call replaces the labels.
    void setFrame(const eng::Rect& frame) override;
    // Takes the next state silently and refreshes on the next frame.
    void start();
    // Freezes what it shows.
    void stop();
    void update(float dt) override;
    // One refresh from the current date.
    void updateTimer();
    // Applies the state rule to `newState`: silent once after `start`, then the callback on a change.
    void updateState(int newState);

    // A duration in seconds: "m:ss" under an hour, "hHmm" (H the localised "timer.hour"), and with
    // whole days the localised "timer.day" after their number first: "dD0Hm" under an hour
    // (minutes unpadded), "dDhHmm" otherwise.
    static std::string timeString(double seconds);

    eng::Color4F textColor{0, 0, 0, 1};
    // Of the time label, in points; the heading is 0.62 of it. Set before `setFrame`.
    float fontSize = 0.0f;
    std::string fontName;
    int64_t startDate = 0;
    int64_t endDate = 0;
    // 0 to 19; the refresh runs when it is 0.
    int frameCounter = 0;
    int state = Before;
    bool firstState = false;
    std::function<void(IntervalTimer*)> stateCallback;
    // Children of the timer, or null.
    eng::Label* statusLabel = nullptr;
    eng::Label* timeLabel = nullptr;
    eng::Sprite* doneIcon = nullptr;
};
