#pragma once

#include "core/input/InteractionsManager.h"

// The one input block a view holds while it animates (at most one at a time), so that every path
// out — the animation's end, the view leaving the stage, its destruction — releases exactly what
// was raised. Main thread only.
class InputBlockHold {
  public:
    InputBlockHold() = default;
    ~InputBlockHold() { set(false); }
    InputBlockHold(const InputBlockHold&) = delete;
    InputBlockHold& operator=(const InputBlockHold&) = delete;

    // Raises the block unless it is held; releases it if it is. Repeats change nothing.
    void set(bool hold) {
        if (hold == held_) return;
        held_ = hold;
        if (hold) {
            InteractionsManager::sharedInstance()->beginIgnoringInteractionEvents();
        } else {
            InteractionsManager::sharedInstance()->endIgnoringInteractionEvents();
        }
    }
    bool held() const { return held_; }

  private:
    bool held_ = false;
};
