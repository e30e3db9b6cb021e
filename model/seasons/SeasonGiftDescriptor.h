#pragma once

#include "model/records/GiftType.h"

#include <string>

class SeasonDescriptor;

// A gift of a season that opens at a star threshold; claimed once, never reopened.
class SeasonGiftDescriptor {
  public:
    // A new gift (caller owns it; a season owns the gifts in its list).
    static SeasonGiftDescriptor* gift(GiftType giftType, int powerUpType, const std::string& characterKey,
                                      int amount, int starsNeeded);

    // Not claimed yet and the season's star total reaches `starsNeeded`.
    bool claimable() const;

    // The owning season, set by the catalogue.
    SeasonDescriptor* season = nullptr;
    // Its index in the season's gifts; key of its SeasonGifts row.
    int referenceId = 0;
    int starsNeeded = 0;
    int amount = 0;
    GiftType giftType = GiftTypeCoins;
    int powerUpType = 0;
    std::string characterKey;
    bool claimed = false;
};
