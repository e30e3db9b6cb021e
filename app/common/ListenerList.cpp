/*
 * Ties custom-event listeners to the lifetime of one object: add registers a handler and remembers
 * its dispatcher, and the destructor unregisters them.
 */
#include "app/common/ListenerList.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"

ListenerList::~ListenerList() {
    // The dispatchers are held as plain pointers, so each must outlive this list.
    for (auto& [dispatcher, listener] : listeners_) dispatcher->removeEventListener(listener);
}

void ListenerList::add(eng::EventDispatcher& dispatcher, const char* name,
                       std::function<void(void* data)> handler) {
    listeners_.emplace_back(&dispatcher, dispatcher.addCustomEventListener(
                                             name, [handler = std::move(handler)](eng::EventCustom* event) {
                                                 handler(event ? event->userData : nullptr);
                                             }));
}
