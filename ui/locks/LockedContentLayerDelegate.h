#pragma once

class LockedContentLayer;

// What the owner of a lock overlay hears; both do nothing unless overridden. What happens next
// (removing the overlay, opening the shop) is the owner's business: the overlay never removes
// itself.
class LockedContentLayerDelegate {
  public:
    virtual ~LockedContentLayerDelegate() = default;
    // The overlay's lock opened, whoever opened it (its own price button too). Runs before that
    // button's opening is stored.
    virtual void lockedContentLayerIsUnlockedFromOutside(LockedContentLayer* layer) { (void)layer; }
    // The price button was pressed and the user cannot pay.
    virtual void lockedContentLayerNoCoins(LockedContentLayer* layer) { (void)layer; }
};
