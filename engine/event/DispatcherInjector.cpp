/*
 * Forwards each input callback to the shared EventDispatcher, whose handlers run before the call
 * returns.
 */
#include "engine/event/DispatcherInjector.h"

#include "engine/event/EventDispatcher.h"

namespace eng {

void DispatcherInjector::touchBegan(const Vec2& location) {
    EventDispatcher::instance()->touchBegan(location);
}

void DispatcherInjector::touchMoved(const Vec2& location) {
    EventDispatcher::instance()->touchMoved(location);
}

void DispatcherInjector::touchEnded(const Vec2& location) {
    EventDispatcher::instance()->touchEnded(location);
}

// The dispatcher tracks a single touch and cancels that one, so the location is dropped.
void DispatcherInjector::touchCancelled(const Vec2&) {
    EventDispatcher::instance()->touchCancelled();
}

void DispatcherInjector::keyPressed(int keyCode) {
    // KeyCode has int as its fixed underlying type, so a code without an enumerator passes through
    // unchanged.
    EventDispatcher::instance()->keyPressed(static_cast<KeyCode>(keyCode));
}

void DispatcherInjector::keyReleased(int keyCode) {
    EventDispatcher::instance()->keyReleased(static_cast<KeyCode>(keyCode));
}

}  // namespace eng
