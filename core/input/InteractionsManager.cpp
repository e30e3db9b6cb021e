/*
 * Creates the shared counter of touch blocks and starts its timed blocks, which raise the count at
 * once and lower it again from a scheduler callback.
 */
#include "core/input/InteractionsManager.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

InteractionsManager* InteractionsManager::sharedInstance() {
    static auto* instance = new InteractionsManager();
    return instance;
}

void InteractionsManager::ignoreInteractions(float delay) {
    beginIgnoringInteractionEvents();
    // The callback captures a bare `this`, which relies on the shared instance never being
    // deleted.
    eng::Director::instance()->scheduler()->scheduleOnce(
        this, [this](float elapsed) { ignoreInteractions_endFunc(elapsed); }, delay);
}
