#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/core/NodeObserver.h"
#include "engine/event/EventListener.h"
#include "engine/event/KeyCode.h"
#include "engine/event/Touch.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

// Delivers custom events (and, bound to nodes, touches and keys) to listeners. Main thread only.
// Adding and removing listeners from inside a handler is safe: a listener removed during a
// dispatch is not called afterwards in it; one added during a dispatch hears the next one.
//
// Touches and keys go to listeners bound to nodes of the running scene's tree, front-most first:
// higher global z-order first, then the reverse of drawing order (children above their parent,
// later siblings above earlier ones); listeners of one node in the order added. Nodes that are off
// stage, paused, invisible or under an invisible ancestor hear nothing. While a transition runs,
// its two scenes are not part of the running tree, so touches and keys reach nobody.
class EventDispatcher : public NodeObserver {
  public:
    // The engine's dispatcher, following nodes through the director on first use.
    static EventDispatcher* instance();

    EventDispatcher();
    ~EventDispatcher() override;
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

    // Binds a touch or keyboard listener to `node` (retained by the dispatcher until removed, or
    // until the node is cleaned up or deleted). A listener already added is refused.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListenersForTarget(Node* node);

    size_t listenerCount() const;

    // ---- Input (the desktop back end and tests inject through these) ----------------------
    // Single touch, engine-space location. A `touchBegan` while a touch is down cancels that
    // touch first; moves and ends without a touch down are ignored.
    void touchBegan(const Vec2& location);
    void touchMoved(const Vec2& location);
    void touchEnded(const Vec2& location);
    void touchCancelled();
    bool isTouchDown() const { return static_cast<bool>(touch_); }
    // Every keyboard listener of the running tree hears the key, front-most first.
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);

    void nodeResumed(Node* node) override;
    void nodePaused(Node* node) override;
    void nodeCleanedUp(Node* node) override { removeEventListenersForTarget(node); }
    void nodeDestroyed(Node* node) override { removeEventListenersForTarget(node); }

  private:
    void add(EventListener* listener);
    void compact();
    // Listeners of `kind` that may hear input now, front-most first.
    std::vector<RefPtr<EventListener>> inputTargets(EventListener::Kind kind) const;
    bool canHear(const EventListener* listener) const;
    enum class Phase { Moved, Ended, Cancelled };
    void deliver(Phase phase);

    std::vector<RefPtr<EventListener>> listeners_;
    int dispatchDepth_ = 0;
    bool needsCompact_ = false;
    RefPtr<Touch> touch_;
    std::vector<RefPtr<EventListener>> claimed_;
};

}  // namespace eng
