#pragma once

#include "core/views/FrameCompatible.h"
#include "engine/base/Types.h"
#include "engine/ui/Widget.h"
#include "ui/locks/LockedContentLayerDelegate.h"

#include <functional>

namespace eng {
class EventDispatcher;
class EventListenerCustom;
class Label;
class Node;
class Sprite;
}  // namespace eng
class BackgroundColorView;
class IntervalTimer;
class MaskedView;
class OperationDescriptor;

// The entry card of the operation on show: its banner (or the generic picture and title when none
// is shown), its title, a countdown and the player's rank badge. It follows new operations and new
// server dates by itself; while the operation shown stays the same, only the rank badge is renewed.
// Its countdown runs only while the owner says the card is visible. Main thread only.
class OperationMenuButton : public eng::Widget, public FrameCompatible, public LockedContentLayerDelegate {
  public:
    static constexpr const char* kServerDateEvent = "did_update_last_server_date_notification";

    // Autoreleased; null when the widget cannot be initialised.
    static OperationMenuButton* create();
    ~OperationMenuButton() override;
    bool init() override;

    void OnButtonClicked(eng::Ref* sender);
    // Places the card (anchor top left) and builds its content.
    void setFrame(const eng::Rect& frame) override;
    void addBorder(float width, const eng::Color4F& colour);
    void updateLastHitlist();
    void handleTimerStateChange(eng::Ref* sender);
    void setTimerVisible(bool visible);
    void updateRankBadge();

    // A round badge in the star colour holding `value` ("#%i" with `rank`, else "%i"), centred at
    // `position` in `node`. Its side is 1.35 × the label's larger side for ranks and values above 9,
    // else 1.1 ×. Null when it cannot be made.
    static BackgroundColorView* addBadgeToNode(eng::Node* node, int value, const eng::Vec2& position, float fontSize,
                                               bool rank);

    std::function<void(eng::Ref*)> clickCallback;
    // Owned by the node tree, or null.
    MaskedView* card = nullptr;
    OperationDescriptor* operation = nullptr;  // not owned
    eng::Node* contentNode = nullptr;
    IntervalTimer* intervalTimer = nullptr;
    BackgroundColorView* rankBadge = nullptr;
    BackgroundColorView* timerBox = nullptr;
    eng::Sprite* picture = nullptr;
    eng::Label* titleLabel = nullptr;
    bool timerVisible = false;

  private:
    eng::EventListenerCustom* operationListener_ = nullptr;
    eng::EventListenerCustom* serverDateListener_ = nullptr;
    eng::EventDispatcher* listenerDispatcher_ = nullptr;
};
