/*
 * Keeps one list of listeners and runs their handlers for custom events, touches and keys. Custom
 * events are matched by name; input goes through inputTargets, which ranks the listeners of the
 * running scene. Handlers may change the list, so a dispatch walks its own copied references,
 * checks each listener again before calling it, and raises dispatchDepth_ so that compact puts off
 * erasing. A touch starts in touchBegan, which fills claimed_, and its later phases reach only
 * those listeners through deliver.
 */
#include "engine/event/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_map>

namespace eng {

EventDispatcher::EventDispatcher() = default;

// A listener can outlive the dispatcher through someone else's reference, so its flag is cleared
// here and isRegistered stops answering true.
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
    // Matches are copied before any handler runs: an addition may reallocate listeners_, and the
    // copied references keep a listener alive while its own handler removes it.
    std::vector<RefPtr<EventListener>> targets;
    for (const auto& listener : listeners_) {
        if (listener->kind() == EventListener::Kind::Custom &&
            static_cast<EventListenerCustom*>(listener.get())->eventName_ == name) {
            targets.push_back(listener);
        }
    }
    if (targets.empty()) return;
    // The event lives on this stack frame and is shared by all handlers, so its pointer must not
    // be kept after the dispatch, and a change one handler makes is seen by the next.
    EventCustom event{name, userData};
    // Counts nesting: a dispatch from inside a handler raises it to 2 and drops it back to 1, so
    // only the outermost one, reaching 0, lets compact erase.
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
    // The order of the tests matters: `listener` is dereferenced only after its address was found
    // in the list. A cleared flag there means it was removed during a dispatch and its entry still
    // waits for compact.
    if (found == listeners_.end() || !listener->registered_) return;
    listener->registered_ = false;
    needsCompact_ = true;
    compact();
}

// Only marks the matches; compact then erases them at once, or at the end of the outermost
// dispatch if one is running.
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
    // Counts flags instead of taking the list's size, which during a dispatch may include removed
    // entries: three entries with one marked give 2.
    return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                             [](const RefPtr<EventListener>& l) { return l->registered_; }));
}

// Erasing waits until no dispatch is walking the list; the walkers hold their own references.
void EventDispatcher::compact() {
    // needsCompact_ stays set when a dispatch blocks the erasing, so the compact call that ends
    // the outermost dispatch still finds the work.
    if (dispatchDepth_ > 0 || !needsCompact_) return;
    needsCompact_ = false;
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const RefPtr<EventListener>& l) { return !l->registered_; }),
                     listeners_.end());
}

}  // namespace eng

// ---- Node-bound listeners and input ------------------------------------------------------------

namespace eng {

EventDispatcher* EventDispatcher::instance() {
    // Never deleted: the director may still report nodes while the process ends.
    static EventDispatcher* dispatcher = [] {
        auto* d = new EventDispatcher();
        // Only this shared instance is registered as an observer here; the node callbacks that
        // pause, resume and drop listeners depend on it.
        Director::instance()->addNodeObserver(d);
        return d;
    }();
    return dispatcher;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return createAutoreleased<EventListenerKeyboard>();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->registered_ || listener->kind() == EventListener::Kind::Custom) {
        log("EventDispatcher: listener refused (already added, or a custom listener bound to a node)");
        return;
    }
    // The node is held as a plain pointer and not retained; nodeCleanedUp and nodeDestroyed
    // unregister the listener before that pointer goes stale.
    listener->node_ = node;
    // A node that is not running yet starts its listener paused, and nodeResumed lifts that later.
    listener->paused_ = !node->isRunning();
    add(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node) return;
    bool any = false;
    for (auto& listener : listeners_) {
        if (listener->node_ == node && listener->registered_) {
            listener->registered_ = false;
            any = true;
        }
    }
    if (!any) return;
    needsCompact_ = true;
    compact();
}

void EventDispatcher::nodeResumed(Node* node) {
    for (auto& listener : listeners_) {
        if (listener->node_ == node) listener->paused_ = false;
    }
}

void EventDispatcher::nodePaused(Node* node) {
    for (auto& listener : listeners_) {
        if (listener->node_ == node) listener->paused_ = true;
    }
}

bool EventDispatcher::canHear(const EventListener* listener) const {
    // registered_ is tested first because a removed listener may still point to a node that has
    // since been destroyed.
    return listener->registered_ && !listener->paused_ && listener->node_ && listener->node_->isRunning();
}

// Numbers the nodes by walking the running scene in drawing order, keeps the listeners whose node
// was numbered, and sorts them front to back. The result holds references, so callers can run
// handlers that change listeners_.
std::vector<RefPtr<EventListener>> EventDispatcher::inputTargets(EventListener::Kind kind) const {
    struct Candidate {
        RefPtr<EventListener> listener;
        float globalZ;
        size_t order;  // drawing order of its node
        size_t added;
    };
    std::vector<Candidate> candidates;
    Scene* root = Director::instance()->runningScene();
    if (!root) return {};
    std::unordered_map<const Node*, size_t> drawn;
    size_t index = 0;
    Node::forEachInDrawOrder(root, [&](Node* node) { drawn.emplace(node, index++); });
    for (size_t i = 0; i < listeners_.size(); ++i) {
        const auto& listener = listeners_[i];
        if (listener->kind() != kind || !canHear(listener.get())) continue;
        auto found = drawn.find(listener->node_);
        if (found == drawn.end()) continue;  // not in the running tree, or hidden
        candidates.push_back({listener, listener->node_->globalZOrder(), found->second, i});
    }
    // Global z decides first, then the later drawn node, then the earlier added listener. With (z
    // 0, order 5), (z 1, order 2) and (z 0, order 7), the result is z 1, then order 7, then order
    // 5.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.globalZ != b.globalZ) return a.globalZ > b.globalZ;
        if (a.order != b.order) return a.order > b.order;
        return a.added < b.added;
    });
    std::vector<RefPtr<EventListener>> result;
    result.reserve(candidates.size());
    for (auto& c : candidates) result.push_back(c.listener);
    return result;
}

void EventDispatcher::touchBegan(const Vec2& location) {
    if (touch_) touchCancelled();
    // The local reference keeps this touch alive, and comparable with touch_, even if a handler
    // cancels it.
    RefPtr<Touch> touch(createAutoreleased<Touch>());
    // All three points start equal, so delta is zero until the first move.
    touch->location_ = touch->previous_ = touch->start_ = location;
    touch_ = touch;
    claimed_.clear();
    ++dispatchDepth_;
    for (const auto& listener : inputTargets(EventListener::Kind::Touch)) {
        if (!canHear(listener.get())) continue;  // removed or paused by an earlier handler
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
        if (!touchListener->onTouchBegan || !touchListener->onTouchBegan(touch.get())) continue;
        // Once touch_ has changed, claimed_ belongs to another touch or to none, so this claim
        // must not be added to it.
        if (touch_ != touch) break;  // the handler cancelled or restarted the touch
        // Recorded before the swallow test, so a swallowing listener still hears the later phases
        // itself.
        claimed_.push_back(listener);
        if (touchListener->isSwallowTouches()) break;
    }
    --dispatchDepth_;
    compact();
}

void EventDispatcher::touchMoved(const Vec2& location) {
    if (!touch_) return;
    // The old location is saved before it is overwritten: moving from (10, 10) to (13, 14) gives a
    // delta of (3, 4).
    touch_->previous_ = touch_->location_;
    touch_->location_ = location;
    deliver(Phase::Moved);
}

void EventDispatcher::touchEnded(const Vec2& location) {
    if (!touch_) return;
    touch_->previous_ = touch_->location_;
    touch_->location_ = location;
    deliver(Phase::Ended);
}

void EventDispatcher::touchCancelled() {
    if (!touch_) return;
    deliver(Phase::Cancelled);
}

// Only the listeners that claimed the touch hear its later phases, while they still can.
void EventDispatcher::deliver(Phase phase) {
    RefPtr<Touch> touch = touch_;
    std::vector<RefPtr<EventListener>> claimed = claimed_;
    // For an end or cancel the state is cleared before the handlers run, so they see no touch down
    // and may begin a new one without cancelling this one. The local copies above carry the
    // delivery through.
    if (phase != Phase::Moved) {
        touch_.reset();
        claimed_.clear();
    }
    ++dispatchDepth_;
    for (const auto& listener : claimed) {
        if (!canHear(listener.get())) continue;
        auto* l = static_cast<EventListenerTouchOneByOne*>(listener.get());
        const auto& handler = phase == Phase::Moved   ? l->onTouchMoved
                              : phase == Phase::Ended ? l->onTouchEnded
                                                      : l->onTouchCancelled;
        if (handler) handler(touch.get());
    }
    --dispatchDepth_;
    compact();
}

void EventDispatcher::keyPressed(KeyCode key) {
    ++dispatchDepth_;
    // Keys have no claiming or swallowing; each target is only checked again, as an earlier
    // handler may have removed or paused it.
    for (const auto& listener : inputTargets(EventListener::Kind::Keyboard)) {
        auto* l = static_cast<EventListenerKeyboard*>(listener.get());
        if (canHear(l) && l->onKeyPressed) l->onKeyPressed(key);
    }
    --dispatchDepth_;
    compact();
}

void EventDispatcher::keyReleased(KeyCode key) {
    ++dispatchDepth_;
    // Targets are worked out anew, not remembered from the press, so a listener can hear a release
    // without its press, or the reverse.
    for (const auto& listener : inputTargets(EventListener::Kind::Keyboard)) {
        auto* l = static_cast<EventListenerKeyboard*>(listener.get());
        if (canHear(l) && l->onKeyReleased) l->onKeyReleased(key);
    }
    --dispatchDepth_;
    compact();
}

}  // namespace eng
