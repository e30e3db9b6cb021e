/*
 * Gives a node touch handling: a listener feeds the onTouch methods, which hit-test, set the
 * highlight and call the touch and click callbacks. Each stage of an accepted touch is also passed
 * to the nearest widget above, and from there upwards, so that a scroll view can follow it. Such a
 * view may claim the touch through cancelTouchForScroll; takenOver_ then silences the widget's own
 * callbacks until the next touch begins.
 */
#include "engine/ui/Widget.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/ui/Layout.h"

namespace eng {

Widget* Widget::create() {
    return createAutoreleased<Widget>();
}

Widget::Widget() = default;

Widget::~Widget() {
    if (listener_) {
        // The listener's handlers hold a bare this pointer, so it must leave the dispatcher before
        // the widget is gone. The release balances the retain in registerListener.
        EventDispatcher::instance()->removeEventListener(listener_);
        listener_->release();
    }
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Widget::registerListener() {
    if (!listener_) {
        listener_ = EventListenerTouchOneByOne::create();
        listener_->retain();
        // The handlers keep the widget alive while they run: a click may remove it.
        listener_->onTouchBegan = [this](Touch* t) {
            RefPtr<Widget> keep(this);
            return onTouchBegan(t);
        };
        listener_->onTouchMoved = [this](Touch* t) {
            RefPtr<Widget> keep(this);
            onTouchMoved(t);
        };
        listener_->onTouchEnded = [this](Touch* t) {
            RefPtr<Widget> keep(this);
            onTouchEnded(t);
        };
        listener_->onTouchCancelled = [this](Touch* t) {
            RefPtr<Widget> keep(this);
            onTouchCancelled(t);
        };
    }
    listener_->setSwallowTouches(swallow_);
    // The dispatcher drops a node's listeners when the node is cleaned up; a widget added again
    // registers again.
    if (!listener_->isRegistered())
        EventDispatcher::instance()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        registerListener();
    } else if (listener_) {
        // The listener object is kept, so enabling touch again registers the same one.
        EventDispatcher::instance()->removeEventListener(listener_);
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::setEnabled(bool enabled) {
    // Checked only when a touch begins; disabling the widget during a touch lets that touch run to
    // its end.
    enabled_ = enabled;
}

void Widget::onEnter() {
    Node::onEnter();
    if (touchEnabled_) registerListener();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0, 0, contentSize().width, contentSize().height).containsPoint(local);
}

// Stops a child that has been scrolled out of its window from being touched: the point must lie
// inside every clipping layout above, not just the nearest.
bool Widget::isInsideClippingAncestors(const Vec2& worldPoint) const {
    for (Node* n = parent(); n; n = n->parent()) {
        auto* layout = dynamic_cast<Layout*>(n);
        if (layout && layout->isClippingEnabled() && !layout->hitTest(worldPoint)) return false;
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch) {
    // Reset first, since a take-over left from the previous touch would mute this one.
    takenOver_ = false;
    const Vec2 at = touch->location();
    if (!touchEnabled_ || !enabled_ || !isRunning() || !isVisibleInTree()) return false;
    if (!hitTest(at) || !isInsideClippingAncestors(at)) return false;
    touchBegan_ = touchMoved_ = at;
    setHighlighted(true);
    sendTouchEvent(TouchEventType::BEGAN);
    // Scroll views above start tracking on this call, before they know whether the touch will
    // become a scroll.
    passTouchUp(TouchEventType::BEGAN, touch);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    touchMoved_ = touch->location();
    // A scroll view above may take the touch with this very move: then it is a cancel, not a move.
    passTouchUp(TouchEventType::MOVED, touch);
    if (!takenOver_) {
        setHighlighted(hitTest(touchMoved_));
        sendTouchEvent(TouchEventType::MOVED);
    }
}

// Lifting inside the widget gives ENDED and then a click; lifting outside gives CANCELED and no
// click. After a take-over neither is sent, as CANCELED went out at that moment.
void Widget::onTouchEnded(Touch* touch) {
    touchEnded_ = touch->location();
    if (!takenOver_) {
        setHighlighted(false);
        if (hitTest(touchEnded_)) {
            sendTouchEvent(TouchEventType::ENDED);
            if (clickCallback_) {
                ClickCallback click = clickCallback_;  // the callback may replace itself
                click(this);
            }
        } else {
            sendTouchEvent(TouchEventType::CANCELED);
        }
    }
    // Passed up even after a take-over, because the scroll view needs it to end its drag.
    passTouchUp(TouchEventType::ENDED, touch);
}

void Widget::onTouchCancelled(Touch* touch) {
    touchEnded_ = touch->location();
    if (!takenOver_) {
        setHighlighted(false);
        sendTouchEvent(TouchEventType::CANCELED);
    }
    passTouchUp(TouchEventType::CANCELED, touch);
}

void Widget::cancelTouchForScroll() {
    if (takenOver_) return;
    // Set before the callback, and tested above, so one touch yields a single CANCELED however
    // often a view claims it.
    takenOver_ = true;
    setHighlighted(false);
    sendTouchEvent(TouchEventType::CANCELED);
}

void Widget::sendTouchEvent(TouchEventType type) {
    if (!touchCallback_) return;
    // The copy keeps the function alive if the callback replaces touchCallback_.
    TouchEventCallback callback = touchCallback_;
    callback(this, type);
}

// Plain nodes in between are skipped. The widget hands itself over as sender, so a scroll view
// several levels up knows whom to cancel.
void Widget::passTouchUp(TouchEventType type, Touch* touch) {
    for (Node* n = parent(); n; n = n->parent()) {
        if (auto* w = dynamic_cast<Widget*>(n)) {
            w->interceptTouchEvent(type, this, touch);
            return;  // each widget passes it on to the one above it
        }
    }
}

// The default merely relays the touch with the original sender unchanged; an override that returns
// without calling this ends the journey upwards.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    for (Node* n = parent(); n; n = n->parent()) {
        if (auto* w = dynamic_cast<Widget*>(n)) {
            w->interceptTouchEvent(type, sender, touch);
            return;
        }
    }
}

}  // namespace eng
