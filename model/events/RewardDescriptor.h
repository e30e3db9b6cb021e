#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>

class EventJsonFaults;

// The kind of a reward, as event JSON numbers it ("r_c").
using RewardDescriptorType = int32_t;
constexpr RewardDescriptorType RewardDescriptorTypePowerUp = 1;  // power-ups of the type named by the name
constexpr RewardDescriptorType RewardDescriptorTypeCash = 2;     // coins
constexpr RewardDescriptorType RewardDescriptorTypeTicket = 3;   // tickets
constexpr RewardDescriptorType RewardDescriptorTypeSuit = 4;     // the skin whose theme key is the name

// What an event grants: a kind, an amount and a name. Read from one JSON object of an event
// (keys "r_c", "r_n", "r_a"; absent keys keep the defaults). Owned by the event that read it.
class RewardDescriptor {
  public:
    // Reads the reward keys; a value that is no object keeps every default. What was wrong goes
    // to `faults`, or with none given to one log line of the record's own.
    explicit RewardDescriptor(const rapidjson::Value& json, EventJsonFaults* faults = nullptr);
    RewardDescriptor(int32_t amount, std::string name, RewardDescriptorType type);

    // "power_up", "cash", "ticket", "suit"; "undefined" for any other kind.
    std::string rewardTypeToString() const;

    RewardDescriptorType rewardType = RewardDescriptorTypePowerUp;
    // The quantity granted.
    int32_t amount = 1;
    // A power-up reward: the power-up type as decimal text; a skin reward: the skin's theme key;
    // otherwise only for analytics.
    std::string name;

  protected:
    RewardDescriptor() = default;
    // Reads "r_c", "r_n" and "r_a" (nothing from a value that is no object).
    void readRewardKeys(const rapidjson::Value& json, EventJsonFaults& faults);
};
