#pragma once

#include "engine/base/Value.h"
#include "model/events/RewardDescriptor.h"

#include <cstdint>
#include <string>

// Who may claim an achievement ("c_c").
using AchievementDescriptorCategory = int32_t;
constexpr AchievementDescriptorCategory AchievementDescriptorCategoryFree = 1;  // every participant
constexpr AchievementDescriptorCategory AchievementDescriptorCategoryIAP = 2;   // only with the bonus

// What an achievement's goal measures ("t_c").
using AchievementDescriptorType = int32_t;
constexpr AchievementDescriptorType AchievementDescriptorTypeRank = 0;
constexpr AchievementDescriptorType AchievementDescriptorTypeStars = 1;
constexpr AchievementDescriptorType AchievementDescriptorTypeScore = 2;
constexpr AchievementDescriptorType AchievementDescriptorTypeProgression = 3;

// A reward granted once a goal reaches its target. Read from one JSON object: the reward keys,
// then "c_c", "t_c" and "t". Owned by its event; it keeps no claimed state (the event decides).
class AchievementDescriptor : public RewardDescriptor {
  public:
    // What was wrong goes to `faults`, or with none given to one log line of the record's own.
    explicit AchievementDescriptor(const rapidjson::Value& json, EventJsonFaults* faults = nullptr);
    AchievementDescriptor(AchievementDescriptorCategory category, AchievementDescriptorType type, int32_t target,
                          RewardDescriptorType rewardType, int32_t amount, std::string name);

    // "free", "iap"; "undefined" otherwise.
    std::string categoryToString() const;
    // "rank", "stars", "progression"; "undefined" otherwise (score has no text of its own).
    std::string typeToString() const;
    // "operation_reward_item", "_qty", "_category", "_type", and "_name" when the name is not empty.
    eng::ValueMap dnaEventDictionary() const;

    // Grants the reward through the shared world manager: power-ups of the type `atoi` reads
    // from the name (count raised and saved), coins or tickets to the user record, or the skin of
    // that theme key opened. Unknown kinds, power-up types and skins change nothing. Totals stay
    // within 32 bits.
    void claim();

    AchievementDescriptorCategory category = AchievementDescriptorCategoryFree;
    AchievementDescriptorType type = AchievementDescriptorTypeRank;
    // The value the goal must reach.
    int32_t target = 0;
};
