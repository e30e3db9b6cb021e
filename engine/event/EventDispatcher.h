#pragma once

#include "engine/base/Ref.h"
#include "engine/event/EventListener.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

// Delivers custom events (and, bound to nodes, touches and keys) to listeners. Main thread only.
// Adding and removing listeners from inside a handler is safe: a listener removed during a
// dispatch is not called afterwards in it; one added during a dispatch hears the next one.
class EventDispatcher {
  public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Adds a global listener for the custom event `name`; the dispatcher owns it. Keep the
    // pointer only to remove the listener.
    EventListenerCustom* addCustomEventListener(const std::string& name,
                                                std::function<void(EventCustom*)> onEvent);
    // Posts a custom event: every listener of `name` runs, in the order added, before this returns.
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);

    // Removes a listener (any kind); unknown or already removed listeners are ignored.
    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& name);
    void removeAllEventListeners();

    size_t listenerCount() const;

  private:
    void add(EventListener* listener);
    void compact();

    std::vector<RefPtr<EventListener>> listeners_;
    int dispatchDepth_ = 0;
    bool needsCompact_ = false;
};

}  // namespace eng
