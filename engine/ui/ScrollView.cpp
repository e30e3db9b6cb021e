/*
 * Turns touches into movement of one inner container, with a ScrollAxis for x and another for y
 * holding the true position and applyPosition copying it to the node. Touches arrive directly
 * through the onTouch methods or, when they began on a descendant, through interceptTouchEvent;
 * both paths lead to startTracking, dragTo and endTracking. After the finger lifts, update moves
 * the content, either by stepping the axes or by running the tween set up in scrollTo. A touch is
 * first tracked and becomes a drag only past the take-over distance.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/event/Touch.h"

namespace eng {

namespace {

// A finger resting this long before lifting gives no glide.
constexpr float kHoldStillSeconds = 0.1f;

}  // namespace

ScrollView* ScrollView::create() {
    return createAutoreleased<ScrollView>();
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    inner_ = Layout::create();
    // Calls the Node version because this class's own addChild would try to put inner_ into
    // itself.
    Node::addChild(inner_, 0, Node::INVALID_TAG);
    setClippingEnabled(true);
    setTouchEnabled(true);
    x_.setBounce(bounce_);
    y_.setBounce(bounce_);
    // The updates drive glides and tweens and also advance clock_, from which drag speeds are
    // measured.
    scheduleUpdate();
    return true;
}

void ScrollView::setDirection(Direction direction) {
    direction_ = direction;
}

void ScrollView::setBounceEnabled(bool enabled) {
    bounce_ = enabled;
    x_.setBounce(enabled);
    y_.setBounce(enabled);
}

void ScrollView::setInertiaScrollEnabled(bool enabled) {
    inertia_ = enabled;
    x_.setInertia(enabled);
    y_.setInertia(enabled);
}

const Size& ScrollView::innerContainerSize() const {
    return inner_->contentSize();
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = contentSize();
    inner_->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
    // The ranges come first because setPosition clamps to them. With a view 200 high and content
    // 500 high, y becomes -300, which lines up the two top edges; x keeps its place as far as the
    // new range allows.
    updateRanges();
    // The top of the content shows first.
    y_.setPosition(view.height - inner_->contentSize().height);
    x_.setPosition(x_.position());
    applyPosition();
}

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // Applies the old inner size again so that it grows to at least the new view size and the
    // ranges follow. This also returns the content to its top.
    if (inner_) setInnerContainerSize(inner_->contentSize());
}

// Since inner is never smaller than the view, the lower bound is at most 0: a view of 200 over
// content of 500 gives -300 to 0. Equal sizes give a range of 0 alone.
void ScrollView::updateRanges() {
    const Size& view = contentSize();
    const Size& inner = inner_->contentSize();
    x_.setRange(view.width - inner.width, 0.0f);
    y_.setRange(view.height - inner.height, 0.0f);
}

Vec2 ScrollView::clampToRange(const Vec2& p) const {
    return {std::clamp(p.x, x_.minimum(), x_.maximum()), std::clamp(p.y, y_.minimum(), y_.maximum())};
}

// Cancels a tween or glide without sending any event, so listeners hear nothing of such a jump.
void ScrollView::setInnerContainerPosition(const Vec2& position) {
    tweening_ = false;
    gliding_ = false;
    x_.setPosition(position.x);
    y_.setPosition(position.y);
    applyPosition();
}

Vec2 ScrollView::innerContainerPosition() const {
    return inner_->position();
}

void ScrollView::applyPosition() {
    inner_->setPosition(x_.position(), y_.position());
}

void ScrollView::scrollTo(const Vec2& position, float seconds) {
    // A duration of zero or less jumps at once, which also keeps update from dividing by zero.
    if (seconds <= 0.0f) {
        setInnerContainerPosition(position);
        return;
    }
    gliding_ = false;
    tweening_ = true;
    // Starting from the present position lets a new call replace a running tween without a jump.
    tweenFrom_ = innerContainerPosition();
    tweenTo_ = clampToRange(position);
    tweenElapsed_ = 0.0f;
    tweenDuration_ = seconds;
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    inner_->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    inner_->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // Callers add children through this view although their parent is inner_, so removal has to be
    // redirected in the same way.
    if (child && child != inner_ && child->parent() == inner_) {
        inner_->removeChild(child, cleanup);
        return;
    }
    Layout::removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    inner_->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::sendEvent(EventType type) {
    if (!eventCallback_) return;
    // Works on a copy because the listener may replace eventCallback_ while it runs, which would
    // destroy the function being executed.
    EventCallback callback = eventCallback_;
    callback(this, type);
}

void ScrollView::startTracking(const Vec2& at) {
    tracking_ = true;
    dragging_ = false;
    trackStart_ = at;
    // A touch catches a glide where it is.
    gliding_ = false;
    tweening_ = false;
    x_.beginDrag();
    y_.beginDrag();
}

void ScrollView::dragTo(const Vec2& previous, const Vec2& now) {
    const Vec2 delta = now - previous;
    // Several moves can arrive between two updates, leaving clock_ unchanged. The floor still
    // gives each a usable speed: 6 points within one frame count as 360 points per second.
    const float dt = std::max(clock_ - lastMoveClock_, 1.0f / 60.0f);
    lastMoveClock_ = clock_;
    const Vec2 before = innerContainerPosition();
    if (scrollsX()) x_.dragBy(delta.x, dt);
    if (scrollsY()) y_.dragBy(delta.y, dt);
    applyPosition();
    // With bounce off, dragging against an edge changes nothing and therefore sends nothing.
    if (innerContainerPosition() != before) sendEvent(EventType::SCROLLING);
}

void ScrollView::endTracking() {
    if (!tracking_) return;
    tracking_ = false;
    if (!dragging_) {
        // A tap: nothing moved; the axes rest where they are.
        x_.endDrag();
        y_.endDrag();
        // A touch may have caught the content past an edge; endDrag then starts a spring back even
        // without a drag, and update must know to step it.
        gliding_ = x_.gliding() || y_.gliding();
        return;
    }
    // Cleared before the event, so the listener sees the drag as over. Because releaseDrag has
    // already run, a scrollTo made by the listener replaces the glide.
    dragging_ = false;
    releaseDrag();
    sendEvent(EventType::SCROLLING_ENDED);
}

void ScrollView::releaseDrag() {
    // A resting finger sends no moves, so the axes still hold the speed of the last one. Clearing
    // it prevents a late glide, while a spring back from past an edge still happens.
    if (clock_ - lastMoveClock_ > kHoldStillSeconds) {
        x_.holdStill();
        y_.holdStill();
    }
    x_.endDrag();
    y_.endDrag();
    gliding_ = x_.gliding() || y_.gliding();
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (!Widget::onTouchBegan(touch)) return false;
    startTracking(touch->location());
    lastMoveClock_ = clock_;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!dragging_) {
        // Until this view scrolls, a scroll view around it may take the touch.
        Widget::onTouchMoved(touch);
        if (isTouchTakenOver()) {
            // An outer view owns the touch now; with tracking off, the later endTracking does
            // nothing.
            tracking_ = false;
            x_.endDrag();
            y_.endDrag();
            return;
        }
        if (!tracking_) return;
        const Vec2 moved = touch->location() - trackStart_;
        // Only movement along the scroll direction counts. A move of (3, 40) in a horizontal view
        // measures 3, so it does not start a scroll here.
        const float along = direction_ == Direction::VERTICAL     ? std::fabs(moved.y)
                            : direction_ == Direction::HORIZONTAL ? std::fabs(moved.x)
                                                                  : moved.length();
        if (direction_ == Direction::NONE || along <= kTakeOverDistance) return;
        dragging_ = true;
        // Restarts the timing so that the first drag step is not averaged over the whole time
        // since the touch began.
        lastMoveClock_ = clock_;
    } else {
        sendTouchEvent(TouchEventType::MOVED);
    }
    dragTo(touch->previousLocation(), touch->location());
}

void ScrollView::onTouchEnded(Touch* touch) {
    // Runs before endTracking, so touch and click callbacks can still see isDragging as true after
    // a scroll.
    Widget::onTouchEnded(touch);
    endTracking();
}

void ScrollView::onTouchCancelled(Touch* touch) {
    Widget::onTouchCancelled(touch);
    endTracking();
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
        case TouchEventType::BEGAN:
            startTracking(touch->location());
            lastMoveClock_ = clock_;
            break;
        case TouchEventType::MOVED:
            // Moves that this view does not use break out of the switch and travel on, giving a
            // scroll view further up its chance.
            if (!tracking_) break;
            if (!dragging_) {
                const Vec2 moved = touch->location() - trackStart_;
                const float along = direction_ == Direction::VERTICAL     ? std::fabs(moved.y)
                                    : direction_ == Direction::HORIZONTAL ? std::fabs(moved.x)
                                                                          : moved.length();
                if (direction_ == Direction::NONE || along <= kTakeOverDistance) break;
                // Far enough to be a scroll: the touch is ours now.
                dragging_ = true;
                lastMoveClock_ = clock_;
                // The sender gets its CANCELED here but goes on forwarding moves, which is how
                // this view keeps following the finger.
                sender->cancelTouchForScroll();
            }
            dragTo(touch->previousLocation(), touch->location());
            return;  // a scroll this view makes is not passed further up
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            if (dragging_) {
                endTracking();
                return;
            }
            endTracking();
            break;
    }
    Widget::interceptTouchEvent(type, sender, touch);
}

void ScrollView::update(float dt) {
    Layout::update(dt);
    clock_ += dt;
    if (tweening_) {
        tweenElapsed_ += dt;
        const float t = std::min(1.0f, tweenElapsed_ / tweenDuration_);
        // Cubic ease-out: at half the time t is 0.5 and eased is 1 - 0.125 = 0.875, so most of the
        // way is already covered.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
        x_.setPosition(tweenFrom_.x + (tweenTo_.x - tweenFrom_.x) * eased);
        y_.setPosition(tweenFrom_.y + (tweenTo_.y - tweenFrom_.y) * eased);
        applyPosition();
        sendEvent(EventType::SCROLLING);
        if (t >= 1.0f) {
            // Reset before the event so that a listener can start another scrollTo from it without
            // having it switched off afterwards.
            tweening_ = false;
            sendEvent(EventType::AUTOSCROLL_ENDED);
        }
        return;
    }
    if (!gliding_) return;
    const Vec2 before = innerContainerPosition();
    // Both axes are stepped before either result is tested; the glide ends only once both have
    // stopped.
    const bool movingX = x_.step(dt);
    const bool movingY = y_.step(dt);
    applyPosition();
    if (innerContainerPosition() != before) sendEvent(EventType::SCROLLING);
    if (!movingX && !movingY) {
        gliding_ = false;
        sendEvent(EventType::AUTOSCROLL_ENDED);
    }
}

}  // namespace eng
