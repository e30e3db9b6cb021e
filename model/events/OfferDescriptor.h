#pragma once

#include "model/events/GashaponRewardDescriptor.h"
#include "model/events/JSONAbleLocalizable.h"

#include <cstdint>
#include <string>
#include <vector>

// A time-limited shop offer: weighted rewards for a draw ("grs"), an offer type ("t_c") and the
// name of the in-app purchase that sells it ("i_n"), with the texts, picture and banner of every
// event (keys "em-of-p-<file>", "em-of-b-<file>"). Nothing in the game gives the type a meaning or
// draws from the weights: they are kept as read.
class OfferDescriptor : public JSONAbleLocalizable {
  public:
    ~OfferDescriptor() override;

    // The base's load, then the offer's keys, on the call that parsed.
    bool loadJSONIfNeeded() override;
    std::string resourcePrefix() const override { return "em-of"; }

    // Owned by the offer.
    const std::vector<GashaponRewardDescriptor*>& gashaponRewards();
    int32_t type();
    const std::string& iapName();

    // Seconds since 1970-01-01 UTC; set from the offer's row.
    int64_t startDate = 0;
    int64_t endDate = 0;
    int32_t referenceId = 0;
    // Its Offers row; -1 while it has none.
    int32_t id = -1;

  private:
    std::vector<GashaponRewardDescriptor*> gashaponRewards_;
    int32_t type_ = 0;
    std::string iapName_;
};
