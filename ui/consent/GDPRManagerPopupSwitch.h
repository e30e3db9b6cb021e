#pragma once

#include "core/views/FrameCompatible.h"
#include "engine/ui/Widget.h"

namespace eng {
class Sprite;
}
class GDPRManagerPopupSwitchDelegate;

// An on/off switch of the consent popup's settings page: the picture "switch_on.png" while on,
// "switch_off.png" while off (a missing picture shows nothing, with the sprite's one log line). A
// tap flips it, plays the settings sound and tells its delegate. It does not consult the input
// block: it works while the popup slides too.
class GDPRManagerPopupSwitch : public eng::Widget, public FrameCompatible {
  public:
    // Off; autoreleased; null when the widget cannot be initialised.
    static GDPRManagerPopupSwitch* create();
    bool init() override;

    // Shows the state's picture; the delegate is not told.
    void setOn(bool on);
    // The tap: the settings sound of the new state, flipped, then the delegate.
    void OnButtonClicked(eng::Ref* sender);
    // Anchored top-left at the frame's origin, sized to it; both pictures fit its width, centred.
    void setFrame(const eng::Rect& frame) override;

    bool isOn = false;
    // Not owned.
    GDPRManagerPopupSwitchDelegate* switchDelegate = nullptr;
    // Children of the switch.
    eng::Sprite* onSprite = nullptr;
    eng::Sprite* offSprite = nullptr;
};
