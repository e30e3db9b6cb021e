#include "engine/event/EventDispatcher.h"

#include <algorithm>

namespace eng {

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    for (auto& listener : listeners_) listener->registered_ = false;
}

void EventDispatcher::add(EventListener* listener) {
    listener->registered_ = true;
    listeners_.emplace_back(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name,
                                                             std::function<void(EventCustom*)> onEvent) {
    auto* listener = new EventListenerCustom(name, std::move(onEvent));
    add(listener);
    listener->release();  // the list holds it
    return listener;
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    std::vector<RefPtr<EventListener>> targets;
    for (const auto& listener : listeners_) {
        if (listener->kind() == EventListener::Kind::Custom &&
            static_cast<EventListenerCustom*>(listener.get())->eventName_ == name) {
            targets.push_back(listener);
        }
    }
    if (targets.empty()) return;
    EventCustom event{name, userData};
    ++dispatchDepth_;
    for (const auto& listener : targets) {
        if (!listener->registered_) continue;  // removed by an earlier handler
        auto* custom = static_cast<EventListenerCustom*>(listener.get());
        if (custom->onEvent_) custom->onEvent_(&event);
    }
    --dispatchDepth_;
    compact();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    // Found by address first: a pointer to a listener already removed (and freed) is ignored.
    if (!listener) return;
    auto found = std::find_if(listeners_.begin(), listeners_.end(),
                              [listener](const RefPtr<EventListener>& l) { return l.get() == listener; });
    if (found == listeners_.end() || !listener->registered_) return;
    listener->registered_ = false;
    needsCompact_ = true;
    compact();
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    for (auto& listener : listeners_) {
        if (listener->kind() == EventListener::Kind::Custom &&
            static_cast<EventListenerCustom*>(listener.get())->eventName_ == name) {
            listener->registered_ = false;
            needsCompact_ = true;
        }
    }
    compact();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& listener : listeners_) listener->registered_ = false;
    needsCompact_ = true;
    compact();
}

size_t EventDispatcher::listenerCount() const {
    return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                             [](const RefPtr<EventListener>& l) { return l->registered_; }));
}

// Erasing waits until no dispatch is walking the list; the walkers hold their own references.
void EventDispatcher::compact() {
    if (dispatchDepth_ > 0 || !needsCompact_) return;
    needsCompact_ = false;
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const RefPtr<EventListener>& l) { return !l->registered_; }),
                     listeners_.end());
}

}  // namespace eng
