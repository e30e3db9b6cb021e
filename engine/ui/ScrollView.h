#pragma once

#include <functional>

#include "engine/ui/Layout.h"
#include "engine/ui/ScrollAxis.h"

namespace eng {

// A clipped window onto a larger inner container that the finger drags. Children added to the
// scroll view go into the inner container. The inner container is at least as large as the view;
// its position (bottom-left, in the view's space) rests between (view − inner) and 0 on each
// scrolled axis. Setting the inner size shows the top of the content (a vertical list reads
// downwards from its top).
//
// Touches: a touch that begins on the view scrolls it; a touch that begins on a touch-enabled
// child goes to that child until the finger moves more than `kTakeOverDistance` points along the
// scroll direction: the view then takes it over, the child gets CANCELED and no click.
//
// Events, to the listener: SCROLLING whenever the inner position changes (dragged, gliding or
// scrolled by `scrollTo`); SCROLLING_ENDED when the finger lifts after a drag; AUTOSCROLL_ENDED
// when a glide, a spring-back or a `scrollTo` comes to rest. No scroll bar is drawn.
class ScrollView : public Layout {
  public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType { SCROLLING, SCROLLING_ENDED, AUTOSCROLL_ENDED };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float kTakeOverDistance = 10.0f;

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction);
    Direction direction() const { return direction_; }
    void setBounceEnabled(bool enabled);
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool enabled);
    bool isInertiaScrollEnabled() const { return inertia_; }
    // Kept for callers; this engine draws no scroll bar.
    void setScrollBarEnabled(bool enabled) { scrollBar_ = enabled; }
    bool isScrollBarEnabled() const { return scrollBar_; }

    Layout* innerContainer() const { return inner_; }
    void setInnerContainerSize(const Size& size);
    const Size& innerContainerSize() const;
    // Kept inside the resting range.
    void setInnerContainerPosition(const Vec2& position);
    Vec2 innerContainerPosition() const;

    void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

    // The finger is down and scrolling the view.
    bool isDragging() const { return dragging_; }
    // Moving on its own: gliding, springing back or running a `scrollTo`.
    bool isAutoScrolling() const { return gliding_ || tweening_; }

    // Moves the inner container to `position` (kept in range) over `seconds`, easing out.
    void scrollTo(const Vec2& position, float seconds);

    void setContentSize(const Size& size) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void update(float dt) override;

  protected:
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    // The finger lifted after a drag: glides by default; page views snap instead.
    virtual void releaseDrag();
    void sendEvent(EventType type);
    ScrollAxis& axisX() { return x_; }
    ScrollAxis& axisY() { return y_; }
    bool scrollsX() const { return direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH; }
    bool scrollsY() const { return direction_ == Direction::VERTICAL || direction_ == Direction::BOTH; }

  private:
    void updateRanges();
    void applyPosition();
    void startTracking(const Vec2& at);
    void dragTo(const Vec2& previous, const Vec2& now);
    void endTracking();
    Vec2 clampToRange(const Vec2& p) const;

    Direction direction_ = Direction::VERTICAL;
    bool bounce_ = true;
    bool inertia_ = true;
    bool scrollBar_ = true;
    Layout* inner_ = nullptr;  // a child
    ScrollAxis x_, y_;
    EventCallback eventCallback_;

    bool tracking_ = false;  // a touch is down that this view follows
    bool dragging_ = false;
    bool gliding_ = false;
    Vec2 trackStart_;

    float clock_ = 0.0f;  // seconds of updates, for drag speeds
    float lastMoveClock_ = 0.0f;

    bool tweening_ = false;
    Vec2 tweenFrom_, tweenTo_;
    float tweenElapsed_ = 0.0f, tweenDuration_ = 0.0f;
};

}  // namespace eng
