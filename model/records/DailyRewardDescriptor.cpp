/*
 * Builds a gift record from type and amount; its other fields keep their defaults.
 */
#include "model/records/DailyRewardDescriptor.h"

DailyRewardDescriptor* DailyRewardDescriptor::create(DailyRewardType type, int amount) {
    auto* reward = new DailyRewardDescriptor();
    reward->type = type;
    reward->amount = amount;
    return reward;
}
