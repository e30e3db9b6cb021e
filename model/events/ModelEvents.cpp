/*
 * Sends each event through the dispatcher chosen at the moment of posting, so a switch takes
 * effect from the next post.
 */
#include "model/events/ModelEvents.h"

namespace {
eng::EventDispatcher* current = nullptr;
}

eng::EventDispatcher& ModelEvents::dispatcher() {
    if (current) return *current;
    return *eng::EventDispatcher::instance();
}

void ModelEvents::setDispatcher(eng::EventDispatcher* dispatcher) {
    current = dispatcher;
}

void ModelEvents::post(const std::string& name, void* data) {
    dispatcher().dispatchCustomEvent(name, data);
}
