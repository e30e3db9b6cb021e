/*
 * Builds a reward with a goal from JSON or from plain values, describes it as texts and a
 * dictionary, and grants it through the shared world manager. `claim` picks the receiver by reward
 * kind and first trims the amount, so that a total stops at the 32-bit limit. It checks neither
 * target nor category, and a second call grants again, so the caller must decide when to call it.
 */
#include "model/events/AchievementDescriptor.h"

#include "model/events/EventJson.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/PowerUpDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "model/world/WorldManager.h"
#include "themes/character/CharacterTheme.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <utility>

namespace {

// What atoi reads (leading blanks, a sign, the leading digits; 0 without digits), held to the
// 32-bit range instead of overflowing.
int32_t leadingInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    // At most one sign is taken: " -12abc" gives -12, while "+-5" finds no digit after the plus
    // and gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Capping at each digit keeps the next multiplication within 64 bits. The cap is one above
        // INT32_MAX so that "-2147483648" survives the negation; "99999999999" stops at 2147483648
        // and the final clamp makes it 2147483647.
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t(INT32_MAX) + 1);
    }
    if (negative) value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The amount that takes `total` as far as `amount` would without leaving the 32-bit range.
int32_t boundedAmount(int32_t total, int32_t amount) {
    // Added in 64 bits, then clamped: a total of 2147483000 and an amount of 1000 give 2147483647,
    // so 647 is returned. The result lies between 0 and `amount`, so it fits the return type.
    const int64_t sum = std::clamp<int64_t>(int64_t(total) + amount, INT32_MIN, INT32_MAX);
    return static_cast<int32_t>(sum - total);
}

}  // namespace

AchievementDescriptor::AchievementDescriptor(const rapidjson::Value& json, EventJsonFaults* faults) {
    EventJsonFaults own;
    // With a collector from the caller, `own` stays empty and the faults are left for the caller
    // to report.
    EventJsonFaults& found = faults ? *faults : own;
    readRewardKeys(json, found);
    // JSON that is not an object keeps the defaults: free, rank and target 0.
    if (json.IsObject()) {
        EventJson::readInt(json, "c_c", category, found);
        EventJson::readInt(json, "t_c", type, found);
        EventJson::readInt(json, "t", target, found);
    }
    own.logAndClear("AchievementDescriptor JSON, read as absent");
}

AchievementDescriptor::AchievementDescriptor(AchievementDescriptorCategory category, AchievementDescriptorType type,
                                             int32_t target, RewardDescriptorType rewardType, int32_t amount,
                                             std::string name)
    : RewardDescriptor(amount, std::move(name), rewardType), category(category), type(type), target(target) {}

std::string AchievementDescriptor::categoryToString() const {
    switch (category) {
        case AchievementDescriptorCategoryFree:
            return "free";
        case AchievementDescriptorCategoryIAP:
            return "iap";
        default:
            return "undefined";
    }
}

std::string AchievementDescriptor::typeToString() const {
    switch (type) {
        case AchievementDescriptorTypeRank:
            return "rank";
        case AchievementDescriptorTypeStars:
            return "stars";
        case AchievementDescriptorTypeProgression:
            return "progression";
        default:
            return "undefined";
    }
}

eng::ValueMap AchievementDescriptor::dnaEventDictionary() const {
    eng::ValueMap map;
    map["operation_reward_item"] = rewardTypeToString();
    // The full amount, even where `claim` grants less because a total reaches its limit.
    map["operation_reward_qty"] = amount;
    map["operation_reward_category"] = categoryToString();
    map["operation_reward_type"] = typeToString();
    if (!name.empty()) map["operation_reward_name"] = name;
    return map;
}

void AchievementDescriptor::claim() {
    WorldManager* world = WorldManager::sharedInstance();
    switch (rewardType) {
        case RewardDescriptorTypePowerUp: {
            // A name without leading digits asks for type 0.
            PowerUpDescriptor* powerUp = world->powerUpForType(leadingInteger(name));
            if (!powerUp) return;
            // `setCount` takes the new total, unlike `addCoins` and `addTickets` below, which take
            // the increase. The record is saved after this, so that it holds the raised count.
            powerUp->setCount(powerUp->count + boundedAmount(powerUp->count, amount));
            world->persistPowerUpDescriptor(powerUp);
            return;
        }
        case RewardDescriptorTypeCash:
            // Without a user record nothing is granted, and the caller is not told.
            if (world->user) world->user->addCoins(boundedAmount(world->user->coins, amount));
            return;
        case RewardDescriptorTypeTicket:
            if (world->user) world->user->addTickets(boundedAmount(world->user->tickets, amount));
            return;
        case RewardDescriptorTypeSuit: {
            // The catalogue answers its first skin for an unknown key: only the skin of that very
            // key opens.
            CharacterDescriptor* character = world->characterForType(name);
            if (character && character->theme && character->theme->type == name) world->unlockCharacter(character);
            return;
        }
        default:
            return;
    }
}
