#pragma once

#include "model/events/RewardDescriptor.h"

// A reward of an offer's draw with its weight. Read from one JSON object: the reward keys, then
// "w" (any JSON number, kept as a 32-bit float; 0 when absent). Owned by its offer; nothing in
// the game draws from the weights.
class GashaponRewardDescriptor : public RewardDescriptor {
  public:
    // What was wrong goes to `faults`, or with none given to one log line of the record's own.
    explicit GashaponRewardDescriptor(const rapidjson::Value& json, EventJsonFaults* faults = nullptr);

    float weight = 0.0f;
};
