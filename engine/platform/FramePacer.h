#pragma once

namespace eng {

// Keeps frames at a fixed rate (60 a second) whatever the display does: frame k starts at
// start + k × interval. A loop that falls more than one interval behind (a stall, a breakpoint)
// starts counting again from now instead of rushing to catch up.
class FramePacer {
  public:
    explicit FramePacer(double intervalSeconds = 1.0 / 60.0) : interval_(intervalSeconds) {}

    // Seconds to wait at `now` before the next frame may start (0 when it is due).
    double waitBefore(double now) const;
    // Marks the start of a frame at `now` (call after the wait).
    void frameStarted(double now);

    double interval() const { return interval_; }
    void setInterval(double seconds) { interval_ = seconds; }

  private:
    double interval_;
    bool started_ = false;
    double next_ = 0.0;  // when the next frame is due
};

}  // namespace eng
