/*
 * Hands keyed one-shot timers to the director's scheduler and keeps no record of its own.
 */
#include "services/ads/AdStepTimer.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

namespace ad_step_timer {

void runOnce(eng::Ref* manager, const std::string& key, float seconds, std::function<void()> step) {
    // Zero repeats make it a single run; the wait is the last argument, the delay, not the
    // interval.
    eng::Director::instance()->scheduler()->schedule(
        manager, key, [step = std::move(step)](float) { step(); }, 0.0f, 0, seconds);
}

void cancel(eng::Ref* manager, const std::string& key) {
    eng::Director::instance()->scheduler()->unschedule(manager, key);
}

bool isPending(const eng::Ref* manager, const std::string& key) {
    return eng::Director::instance()->scheduler()->isScheduled(manager, key);
}

}  // namespace ad_step_timer
