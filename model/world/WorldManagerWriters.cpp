// The row writers: one locked transaction per write, every value bound.
#include "engine/base/Log.h"
#include "model/database/Database.h"
#include "model/events/ModelEvents.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/MiniGameDescriptor.h"
#include "model/records/OnlineMiniGameDescriptor.h"
#include "model/records/PowerUpDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "model/seasons/SeasonDescriptor.h"
#include "model/seasons/SeasonGiftDescriptor.h"
#include "model/world/WorldManager.h"

#include <optional>

bool WorldManager::writeLocked(const std::string& what, const std::function<bool()>& body) {
    bool stored = false;
    std::string error;
    {
        std::lock_guard<std::mutex> hold(databaseMutex);
        if (!database || !database->databaseOpened()) {
            error = "no database";
        } else if (!database->beginTransaction()) {
            error = database->lastErrorMessage();
        } else if (!body()) {
            error = database->lastErrorMessage();
            database->rollback();
        } else if (!database->commit()) {
            error = database->lastErrorMessage();
            database->rollback();
        } else {
            stored = true;
        }
    }
    if (!stored) eng::log("Progress database: could not store %s: %s", what.c_str(), error.c_str());
    return stored;
}

template <typename Insert, typename Update>
bool WorldManager::writeRecord(const std::string& what, int& id, Insert insert, Update update) {
    std::optional<int64_t> newId;
    bool stored = writeLocked(what, [&] {
        int64_t rowId = id;
        if (id < 0) {
            newId = insert();
            if (!newId) return false;
            rowId = *newId;
        }
        return update(rowId);
    });
    if (stored && newId) id = static_cast<int>(*newId);
    return stored;
}

bool WorldManager::persistUserDescriptor(UserDescriptor* user) {
    if (!user) return false;
    return writeRecord(
        "the user", user->databaseId,
        [&] { return database->executeInsert("INSERT INTO Users ('skips') values (0)"); },
        [&](int64_t rowId) {
            return database->executeUpdate(
                "UPDATE Users SET skips=?, kill_count=?, shot_count=?, playing_time=?, headshot_count=?, "
                "coins=?, xp=?, "
                "next_unlockable_type=?, next_unlockable_index=?, next_unlockable_cost=?, "
                "next_unlockable_count=?, "
                "tickets=?, daily_reward_index=?, daily_reward_last_date=? WHERE id=?",
                user->skips, user->killCount, user->shotCount, user->playingTime, user->headshotCount,
                user->coins, user->xp, user->nextUnlockableType, user->nextUnlockableIndex,
                user->nextUnlockableCost, user->nextUnlockableCount, user->tickets, user->dailyRewardIndex,
                static_cast<double>(user->dailyRewardLastDate), rowId);
        });
}

bool WorldManager::persistPowerUpDescriptor(PowerUpDescriptor* powerUp) {
    if (!powerUp) return false;
    return writeRecord(
        "the power-up " + std::to_string(powerUp->type), powerUp->databaseId,
        [&] { return database->executeInsert("INSERT INTO PowerUps ('type') values (?)", powerUp->type); },
        [&](int64_t rowId) {
            return database->executeUpdate("UPDATE PowerUps SET count=? WHERE id=?", powerUp->count, rowId);
        });
}

bool WorldManager::persistLevelDescriptor(LevelDescriptor* level) {
    if (!level) return false;
    int worldPosition = level->world ? level->world->position : 0;
    bool stored = writeRecord(
        "the level " + level->name(), level->databaseId,
        [&] {
            return database->executeInsert("INSERT INTO Levels ('world', 'position') values (?,?)",
                                           worldPosition, level->position);
        },
        [&](int64_t rowId) {
            return database->executeUpdate("UPDATE Levels SET stars=?, skipped=? WHERE id=?", level->stars,
                                           level->skipped ? 1 : 0, rowId);
        });
    ModelEvents::post(kLevelEvent, level);
    checkLocksOfType(1);
    return stored;
}

bool WorldManager::persistWorldDescriptor(WorldDescriptor* world) {
    if (!world) return false;
    return writeRecord(
        "the world " + std::to_string(world->position), world->databaseId,
        [&] {
            return database->executeInsert("INSERT INTO Worlds ('position') values (?)", world->position);
        },
        [&](int64_t rowId) {
            return database->executeUpdate("UPDATE Worlds SET unlocked=? WHERE id=?", world->locked ? 0 : 1,
                                           rowId);
        });
}

bool WorldManager::persistMiniGameDescriptor(MiniGameDescriptor* game) {
    if (!game) return false;
    return writeRecord(
        "the mini game " + game->key, game->databaseId,
        [&] {
            return database->executeInsert("INSERT INTO MiniGames ('reference_id') values (?)",
                                           game->referenceId);
        },
        [&](int64_t rowId) {
            return database->executeUpdate("UPDATE MiniGames SET score=?  WHERE id=?", game->bestScore,
                                           rowId);
        });
}

bool WorldManager::persistOnlineMiniGameDescriptor(OnlineMiniGameDescriptor* game) {
    if (!game) return false;
    bool stored = writeRecord(
        "the duel " + game->key, game->databaseId,
        [&] {
            return database->executeInsert("INSERT INTO OnlineMiniGames ('reference_id') values (?)",
                                           game->referenceId);
        },
        [&](int64_t rowId) {
            return database->executeUpdate(
                "UPDATE OnlineMiniGames SET score=?, wins=?, loses=?, draws=?  WHERE id=?", game->bestScore,
                game->wins(), game->loses(), game->draws(), rowId);
        });
    checkLocksOfType(7);
    return stored;
}

bool WorldManager::persistContentLockedDescriptor(ContentLockedDescriptor* lock) {
    if (!lock || !lock->shouldBePersisted()) return false;
    return writeLocked("the lock " + std::to_string(lock->referenceID), [&] {
        return database
            ->executeInsert("INSERT INTO ContentLocks ('reference_id') values (?)", lock->referenceID)
            .has_value();
    });
}

bool WorldManager::persistSeasonGiftDescriptor(SeasonGiftDescriptor* gift) {
    if (!gift) return false;
    int seasonPosition = gift->season ? gift->season->position : 0;
    return writeLocked("the season gift " + std::to_string(gift->referenceId), [&] {
        return database
            ->executeInsert("INSERT INTO SeasonGifts ('reference_id', 'season') values (?,?)",
                            gift->referenceId, seasonPosition)
            .has_value();
    });
}

void WorldManager::checkLocksOfType(int type) {
    // A copy: an opened lock's listeners may run anything, writers included.
    std::vector<ContentLockedDescriptor*> locks = contentLocks;
    for (ContentLockedDescriptor* lock : locks)
        if (lock->unlockType == type) lock->unLocked();
}
