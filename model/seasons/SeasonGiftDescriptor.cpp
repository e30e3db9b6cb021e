/*
 * Builds season gifts and tells when one can be claimed. A new gift has no season, so `claimable`
 * stays false until `season` is set; the star total is then read from the season on each call.
 */
#include "model/seasons/SeasonGiftDescriptor.h"

#include "model/seasons/SeasonDescriptor.h"

SeasonGiftDescriptor* SeasonGiftDescriptor::gift(GiftType giftType, int powerUpType,
                                                 const std::string& characterKey, int amount,
                                                 int starsNeeded) {
    auto* gift = new SeasonGiftDescriptor();
    gift->giftType = giftType;
    gift->powerUpType = powerUpType;
    gift->characterKey = characterKey;
    gift->amount = amount;
    gift->starsNeeded = starsNeeded;
    return gift;
}

bool SeasonGiftDescriptor::claimable() const {
    return !claimed && season && season->numberOfSpecialComplete() >= starsNeeded;
}
