#pragma once

#include "model/records/PowerUpDescriptor.h"

class PowerUpView;

// What the power-up button asks of the play view.
class PowerUpViewDelegate {
  public:
    virtual ~PowerUpViewDelegate() = default;
    // Arms the power-up the store handed out.
    virtual void powerUpViewUse(PowerUpView* view, PowerUpType type) = 0;
    // The store is coming up: the level must stand still until it has gone.
    virtual void powerUpViewDidShowPopup(PowerUpView* view) = 0;
    virtual void powerUpViewDidHidePopup(PowerUpView* view) = 0;
    // Whether a tap may open the store now.
    virtual bool powerUpViewCanBeUsed(PowerUpView* view) = 0;
};
