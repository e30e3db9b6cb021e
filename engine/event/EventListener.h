#pragma once

#include "engine/base/Ref.h"
#include "engine/event/KeyCode.h"

#include <functional>
#include <string>

namespace eng {

class Node;

// Base of everything the event dispatcher calls. A listener belongs to the dispatcher it was
// added to (the dispatcher retains it) until it is removed.
class EventListener : public Ref {
  public:
    enum class Kind { Custom, Touch, Keyboard };

    Kind kind() const { return kind_; }
    // True from being added to a dispatcher until being removed from it.
    bool isRegistered() const { return registered_; }
    // The node a touch or keyboard listener is bound to (null for global listeners).
    Node* node() const { return node_; }

  protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

  private:
    friend class EventDispatcher;
    Kind kind_;
    bool registered_ = false;
    bool paused_ = false;  // its node is off stage or paused
    Node* node_ = nullptr;
};

// What a custom event's listeners receive: the name it was posted under and the poster's pointer.
struct EventCustom {
    std::string name;
    void* userData = nullptr;
};

// Listener for custom events of one name. Global: it hears its events whatever scene runs.
class EventListenerCustom : public EventListener {
  public:
    EventListenerCustom(std::string eventName, std::function<void(EventCustom*)> onEvent)
        : EventListener(Kind::Custom), eventName_(std::move(eventName)), onEvent_(std::move(onEvent)) {}

    const std::string& eventName() const { return eventName_; }

  private:
    friend class EventDispatcher;
    std::string eventName_;
    std::function<void(EventCustom*)> onEvent_;
};

class Touch;

// Single-touch listener bound to a node with `EventDispatcher::addTouchListener`. It hears a
// touch only while its node is on stage and visible with all its ancestors. Front-most nodes
// (last drawn) are asked first. `onTouchBegan` answers whether this listener claims the touch;
// only a claiming listener hears the touch's moved, ended and cancelled phases. A claim of a
// swallowing listener keeps the touch from every listener after it.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne() : EventListener(Kind::Touch) {}
    bool init() { return true; }

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

  private:
    bool swallow_ = false;
};

// Key listener bound to a node; hears keys while its node is on stage.
class EventListenerKeyboard : public EventListener {
  public:
    static EventListenerKeyboard* create();
    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
    bool init() { return true; }

    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
};

}  // namespace eng
