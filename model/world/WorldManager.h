#pragma once

#include "engine/base/Value.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class CharacterDescriptor;
class ContentLockedDescriptor;
class Database;
class DailyRewardDescriptor;
class LevelDescriptor;
class MiniGameDescriptor;
class OnlineMiniGameDescriptor;
class PowerUpDescriptor;
class SeasonDescriptor;
class SwordDescriptor;
class UserDescriptor;
class WorldDescriptor;

// The hub of the player's progression: owns the progress database connection and every
// progression record (worlds and levels, the user, power-ups, skins and swords with their locks).
// Records in the lists are owned for the whole run and never freed. Main thread only.
class WorldManager {
  public:
    static constexpr const char* kLastLevelEvent = "did_update_last_level_notification";

    // The shared manager, constructed on the first call.
    static WorldManager* sharedInstance();
    // Replaces the shared manager (not owned; null: the next call constructs one). Tests only.
    static void setSharedInstance(WorldManager* manager);

    WorldManager();
    // Frees the lists' storage, not the records.
    ~WorldManager();
    WorldManager(const WorldManager&) = delete;
    WorldManager& operator=(const WorldManager&) = delete;

    // The star total over `worlds`.
    int numberOfSpecialComplete() const;
    // Wins of the duels without a parent.
    int numberOfOnlineVictories() const;
    // None outside the list.
    WorldDescriptor* worldAtIndex(int index) const;
    // Remembers the previous last level and posts the last-level event with the level as its data.
    void setLastLevel(LevelDescriptor* level);
    // {"cashBalance": coins, "starsTotal": star total}
    eng::ValueMap globalEventParameters() const;

    std::vector<MiniGameDescriptor*> miniGames;
    std::vector<OnlineMiniGameDescriptor*> onlineMiniGames;
    std::vector<ContentLockedDescriptor*> contentLocks;
    std::vector<CharacterDescriptor*> characters;
    std::vector<SwordDescriptor*> swords;
    std::vector<DailyRewardDescriptor*> dailyRewards;
    std::vector<PowerUpDescriptor*> powerUps;
    std::vector<WorldDescriptor*> worlds;
    std::vector<LevelDescriptor*> levels;
    std::vector<SeasonDescriptor*> seasons;
    int64_t lastDailyRewardCheck = 0;
    int64_t serverDate = 0;
    int64_t serverDateTakenAt = 0;
    LevelDescriptor* previousLastLevel = nullptr;
    UserDescriptor* user = nullptr;
    ContentLockedDescriptor* shurikenContentLocked = nullptr;
    // Experience costs of the successive unlocks.
    std::vector<int> unlockableCosts;
    // Retained; may be without a handle when the file could not be opened.
    Database* database = nullptr;
    // Held by every writer around its transaction; not recursive: nothing that writes may run
    // while it is held.
    std::mutex databaseMutex;
    LevelDescriptor* lastLevel = nullptr;
    CharacterDescriptor* currentCharacter = nullptr;
    SwordDescriptor* currentSword = nullptr;

    static WorldManager* _instance;
};
