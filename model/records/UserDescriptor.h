#pragma once

#include <cstdint>

// The player's single record: currencies, experience, lifetime counters, daily-gift state and the
// pick of the next experience unlock. It never stores itself: whoever changes it calls
// `WorldManager::persistUserDescriptor` afterwards. Amounts of either sign are taken as they are;
// sums stop at the ends of int.
// Main thread only; the events below are posted synchronously with no data.
class UserDescriptor {
  public:
    static constexpr const char* kCoinEvent = "did_update_coin_count_notification";
    static constexpr const char* kTicketEvent = "did_update_ticket_count_notification";
    static constexpr const char* kSkipsEvent = "did_add_skips_notification";
    static constexpr const char* kLifeEvent = "did_update_life_count_notification";

    void addCoins(int amount);
    bool canSpendCoin(int amount) const { return coins >= amount; }
    // Spends and posts the coin event only when the balance covers the amount.
    bool spendCoins(int amount);
    void addTickets(int amount);
    bool canSpendTicket(int amount) const { return tickets >= amount; }
    bool spendTickets(int amount);
    void addSkips(int amount);
    // Experience posts nothing.
    void addXP(int amount);
    bool canSpendXP(int amount) const { return xp >= amount; }
    bool spendXP(int amount);

    void restoreLives(int count);
    // Fills up to `maxLives` at most (0: lives stay 0); posts in any case.
    void addLives(int count);
    int totalLifeCount() const { return maxLives; }
    bool canUseLives(int count) const { return lives >= count; }
    // 0 does nothing and answers true; more than `lives` answers false.
    bool useLives(int count);
    bool useLife() { return useLives(1); }

    int skips = 0;
    // Id of the Users row; −1 while there is none.
    int databaseId = -1;
    // Seconds.
    double playingTime = 0.0;
    int killCount = 0;
    int shotCount = 0;
    int coins = 0;
    int headshotCount = 0;
    int tickets = 0;
    int lives = 0;
    int maxLives = 0;
    int xp = 0;
    // Seconds since 1970-01-01 UTC of the last daily-gift claim.
    int64_t dailyRewardLastDate = 0;
    int dailyRewardIndex = 0;
    // Reference id of the next experience unlock; −1 none picked.
    int nextUnlockableIndex = -1;
    int nextUnlockableCost = 0;
    int nextUnlockableCount = 0;
    // 0 a character, 1 a sword.
    int nextUnlockableType = 0;
};
