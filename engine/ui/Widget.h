#pragma once

#include <functional>

#include "engine/core/Node.h"

namespace eng {

class EventListenerTouchOneByOne;
class Touch;

// Base of touchable interface pieces (buttons, popups, bars, tiles). A widget takes a touch that
// begins inside its content rectangle (through every transform of its ancestors) while it is
// touch enabled, enabled, on stage and visible with all its ancestors, and inside every clipping
// scroll view above it.
//
// Touch events go to the touch-event listener: BEGAN, MOVED, then ENDED when the touch ends
// inside the widget (followed by the click listener) or CANCELED when it ends outside, when the
// touch is cancelled, or when a scroll view above the widget takes the touch over because the
// finger moved far enough to scroll (no click then).
//
// The anchor point is the centre by default (layouts: bottom-left). Subclasses may override the
// four touch handlers; call the base version.
class Widget : public Node {
  public:
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    using TouchEventCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    Widget();
    ~Widget() override;
    bool init() override;

    // Off by default.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // On by default: a touch the widget takes reaches no widget or listener behind it.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }
    // A disabled widget takes no touches. On by default.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Set while a touch is down inside the widget; subclasses show it.
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    bool isHighlighted() const { return highlighted_; }

    void addTouchEventListener(TouchEventCallback callback) { touchCallback_ = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    int actionTag() const { return actionTag_; }
    void setActionTag(int tag) { actionTag_ = tag; }

    // Engine-space positions of the current or last touch.
    const Vec2& touchBeganPosition() const { return touchBegan_; }
    const Vec2& touchMovePosition() const { return touchMoved_; }
    const Vec2& touchEndPosition() const { return touchEnded_; }

    // Whether the engine-space point lies in the content rectangle (edges included).
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether the point lies inside every clipping layout above this widget.
    bool isInsideClippingAncestors(const Vec2& worldPoint) const;

    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

    void onEnter() override;

    // A scroll view above took the touch: the widget sends CANCELED and hears no more of it.
    void cancelTouchForScroll();

  protected:
    // A descendant's touch, passed up to every widget above it (scroll views act on it).
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    void sendTouchEvent(TouchEventType type);
    // A scroll view above took the current touch.
    bool isTouchTakenOver() const { return takenOver_; }
    void passTouchUp(TouchEventType type, Touch* touch);

  private:
    void registerListener();

    bool touchEnabled_ = false;
    bool swallow_ = true;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool takenOver_ = false;
    int actionTag_ = 0;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    TouchEventCallback touchCallback_;
    ClickCallback clickCallback_;
    EventListenerTouchOneByOne* listener_ = nullptr;  // retained
};

}  // namespace eng
