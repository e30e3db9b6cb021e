#pragma once

class StackableStartStop;

// Hears a start/stop object start and stop. Both operations do nothing unless overridden.
class StackableStartStopDelegate {
  public:
    virtual ~StackableStartStopDelegate() = default;
    virtual void stackableStartStopDidStart(StackableStartStop* startStop) { (void)startStop; }
    virtual void stackableStartStopDidStop(StackableStartStop* startStop) { (void)startStop; }
};
