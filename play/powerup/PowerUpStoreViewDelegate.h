#pragma once

#include "model/records/PowerUpDescriptor.h"

class PowerUpStoreView;

// Told when the player takes the power-up, from the stock or through a video.
class PowerUpStoreViewDelegate {
  public:
    virtual ~PowerUpStoreViewDelegate() = default;
    virtual void powerUpStoreViewUse(PowerUpStoreView* store, PowerUpType type) = 0;
};
