#pragma once

#include "model/records/GiftType.h"
#include "model/records/PowerUpDescriptor.h"

#include <cstdint>
#include <string>

// One prize a reward screen offers: coins, skips, tickets, a power-up count, a skin or a sword,
// with a weight for random draws (`RandomGiftManager`). A plain record owned by the screen that
// made it. Main thread only.
class RandomGiftDescriptor {
  public:
    // A new gift (caller owns it). `identifier`: the theme key of a skin gift or the sword-theme
    // identifier of a sword gift, empty otherwise.
    static RandomGiftDescriptor* gift(GiftType giftType, int powerUpType, int amount, int weight,
                                      const std::string& identifier);

    // Grants the gift through the shared world manager: adds the amount (coins, skips, tickets,
    // power-ups) or unlocks and stores the skin or sword, reports it to the publisher bridge, writes
    // the user record (not for a sword) and plays the purchase sound. With `equip` a skin or sword
    // becomes current at once; without it the item is shown through the registered
    // `GiftPresenter`, marked as new. What cannot be found (a power-up kind without a record, a skin
    // key no character uses, an unknown sword) is not granted; the rest of the steps still run.
    // Listeners of the count and unlock notifications run inside the call.
    void claim(bool equip);

    int32_t amount = 0;
    PowerUpType powerUpType = 0;
    GiftType giftType = GiftTypeCoins;
    int32_t weight = 0;
    std::string identifier;
};
