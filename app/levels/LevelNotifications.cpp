/*
 * Ties a view's redraw mark to the model's level events. `listen` registers both listeners with
 * one dispatcher and remembers it, so the destructor can take them off that same one.
 */
#include "app/levels/LevelNotifications.h"

#include "engine/event/EventDispatcher.h"
#include "model/events/ModelEvents.h"
#include "model/world/WorldManager.h"

LevelNotifications::~LevelNotifications() {
    if (!dispatcher_) return;
    if (levelListener) dispatcher_->removeEventListener(levelListener);
    if (lastLevelListener) dispatcher_->removeEventListener(lastLevelListener);
}

void LevelNotifications::listen(Holds holds, std::function<void()> mark) {
    // A second call changes nothing: the first functions stay in force and no listener is
    // registered twice.
    if (dispatcher_) return;
    dispatcher_ = &ModelEvents::dispatcher();
    levelListener = dispatcher_->addCustomEventListener(
        WorldManager::kLevelEvent, [holds, mark](eng::EventCustom* event) {
            if (holds(static_cast<const LevelDescriptor*>(event->userData))) mark();
        });
    lastLevelListener =
        dispatcher_->addCustomEventListener(WorldManager::kLastLevelEvent, [holds, mark](eng::EventCustom*) {
            // The level played before counts too, since a view holding only that one must drop its
            // last-level mark.
            WorldManager* manager = WorldManager::existingInstance();
            if (manager && (holds(manager->lastLevel) || holds(manager->previousLastLevel))) mark();
        });
}
