#include "model/events/ModelEvents.h"

namespace {
eng::EventDispatcher* current = nullptr;
}

eng::EventDispatcher& ModelEvents::dispatcher() {
    if (current) return *current;
    // Never destroyed: listeners may still be removed at exit.
    static eng::EventDispatcher* own = new eng::EventDispatcher();
    return *own;
}

void ModelEvents::setDispatcher(eng::EventDispatcher* dispatcher) {
    current = dispatcher;
}

void ModelEvents::post(const std::string& name, void* data) {
    dispatcher().dispatchCustomEvent(name, data);
}
