#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>

// Counts the touch blocks in force (popup animations, scene changes); the game's buttons drop every
// click while the count is above 0. Begin and end come in pairs.
class InteractionsManager : public eng::Ref {
  public:
    // Created on first use with a count of 0; never released.
    static InteractionsManager* sharedInstance();

    // Runs when a block begins while none was active / when the last block ends. The platform layer
    // may set `platformHook` to stop or restart its own touch delivery (true: blocked); nothing is
    // needed on this platform.
    void nativeBeginIgnoringInteractionEvents() {
        if (platformHook) platformHook(true);
    }
    void nativeEndIgnoringInteractionEvents() {
        if (platformHook) platformHook(false);
    }

    void beginIgnoringInteractionEvents() {
        if (ignoreCount++ == 0) nativeBeginIgnoringInteractionEvents();
    }
    // Never goes below 0; ending the last (or a missing) block runs the end hook.
    void endIgnoringInteractionEvents() {
        if (ignoreCount <= 1) {
            ignoreCount = 0;
            nativeEndIgnoringInteractionEvents();
        } else {
            --ignoreCount;
        }
    }
    // A timed block: begins now and ends `delay` seconds later through the director's scheduler.
    // Blocks overlap: each one ends on its own timer.
    void ignoreInteractions(float delay);
    // The scheduled end of a timed block; `elapsed` (the scheduler's time) is ignored.
    void ignoreInteractions_endFunc(float elapsed) {
        (void)elapsed;
        endIgnoringInteractionEvents();
    }

    // Whether a click may go through now.
    bool acceptsInteractions() const { return ignoreCount < 1; }

    // Number of blocks in force; 0 at start, never below 0.
    int32_t ignoreCount = 0;
    std::function<void(bool blocked)> platformHook;
};
