/*
 * Advances the due time by whole intervals, so a frame up to one interval late does not delay
 * later ones.
 */
#include "engine/platform/FramePacer.h"

namespace eng {

double FramePacer::waitBefore(double now) const {
    if (!started_ || now >= next_) return 0.0;
    return next_ - now;
}

void FramePacer::frameStarted(double now) {
    if (!started_ || now - next_ > interval_) {
        started_ = true;
        next_ = now + interval_;
        return;
    }
    next_ += interval_;
}

}  // namespace eng
