#pragma once

class GDPRManagerPopupSwitch;

// Told when the player flips a consent switch (not when `setOn` sets it).
class GDPRManagerPopupSwitchDelegate {
  public:
    virtual ~GDPRManagerPopupSwitchDelegate() = default;
    virtual void GDPRManagerPopupSwitchDidUpdateSwitch(GDPRManagerPopupSwitch* sender) = 0;
};
