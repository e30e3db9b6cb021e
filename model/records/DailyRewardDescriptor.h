#pragma once

#include <cstdint>
#include <string>

// 0 coins, 1 tickets, 2 character skin, 3 mini game.
using DailyRewardType = int32_t;

// One day of the daily-gift table.
class DailyRewardDescriptor {
  public:
    // A new record (caller owns it).
    static DailyRewardDescriptor* create(DailyRewardType type, int amount);

    DailyRewardType type = 0;
    // Skin key of a character day.
    std::string characterKey;
    int extraValue = 0;
    int amount = 0;
    // 1-based, set when the table is built.
    int day = 0;
};
