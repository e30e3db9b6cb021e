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

#include <sqlite3.h>

#include <algorithm>
#include <optional>

namespace {

bool isBusyOrLocked(int code) {
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

}  // namespace

WorldManager::SaveScope::SaveScope(WorldManager& manager)
    : manager_(manager), outermost_(manager.saveDepth_++ == 0) {
    if (outermost_) {
        manager_.saveDeadline_ = std::chrono::steady_clock::now() + kWriteDeadline;
        manager_.saveGaveUp_ = false;
    }
}

WorldManager::SaveScope::~SaveScope() {
    --manager_.saveDepth_;
}

bool WorldManager::runTransaction(const RowWrite& write, std::string& error) {
    std::optional<int64_t> newId;
    if (!database->beginTransaction()) {
        error = database->lastErrorMessage();
        return false;
    }
    if (!write.statements(*database, newId) || !database->commit()) {
        error = database->lastErrorMessage();
        database->rollback();
        return false;
    }
    if (newId && write.id) *write.id = static_cast<int>(*newId);
    return true;
}

bool WorldManager::writeLocked(RowWrite write) {
    SaveScope save(*this);
    auto sameRow = [&write](const RowWrite& other) {
        return write.id ? other.id == write.id : other.what == write.what;
    };
    // A write that is never kept has no kept entry of its own to replace or settle.
    auto kept = [&](std::vector<RowWrite>& writes) {
        return write.keptAfterLock ? std::find_if(writes.begin(), writes.end(), sameRow) : writes.end();
    };
    bool stored = false;
    bool gaveUp = false;
    std::string error;
    std::vector<std::string> droppedPending;
    {
        std::lock_guard<std::mutex> hold(databaseMutex);
        if (!database || !database->databaseOpened()) {
            error = "no database";
        } else {
            database->setBusyDeadline(saveDeadline_);
            stored = runTransaction(write, error);
            // Read before anything else runs on the connection.
            gaveUp = !stored && isBusyOrLocked(database->lastErrorCode());
            auto own = kept(pendingWrites_);
            if (stored) {
                // This row is whole now; the others kept after a lock follow while the file is free.
                if (own != pendingWrites_.end()) pendingWrites_.erase(own);
                while (!pendingWrites_.empty()) {
                    std::string pendingError;
                    if (runTransaction(pendingWrites_.front(), pendingError)) {
                        pendingWrites_.erase(pendingWrites_.begin());
                    } else if (isBusyOrLocked(database->lastErrorCode())) {
                        break;
                    } else {
                        droppedPending.push_back(pendingWrites_.front().what + ": " + pendingError);
                        pendingWrites_.erase(pendingWrites_.begin());
                    }
                }
            } else if (gaveUp && write.keptAfterLock) {
                if (own != pendingWrites_.end()) {
                    *own = write;
                } else {
                    pendingWrites_.push_back(write);
                }
            }
            database->setBusyDeadline(std::nullopt);
        }
    }
    for (const std::string& line : droppedPending) eng::log("Progress database: could not store %s", line.c_str());
    if (gaveUp) {
        // One line per save: its other writes met the same lock.
        if (!saveGaveUp_) {
            eng::log("Progress database: could not store %s: %s%s", write.what.c_str(), error.c_str(),
                     write.keptAfterLock ? "; kept for the next write" : "");
        }
        saveGaveUp_ = true;
    } else if (!stored) {
        eng::log("Progress database: could not store %s: %s", write.what.c_str(), error.c_str());
    }
    return stored;
}

bool WorldManager::writeLocked(const std::string& what, const std::function<bool()>& body) {
    return writeLocked(
        RowWrite{what, nullptr, [body](Database&, std::optional<int64_t>&) { return body(); }});
}

template <typename Insert, typename Update>
bool WorldManager::writeRecord(const std::string& what, int& id, Insert insert, Update update) {
    int* idField = &id;
    return writeLocked(
        RowWrite{what, idField, [idField, insert, update](Database&, std::optional<int64_t>& newId) {
                     int64_t rowId = *idField;
                     if (*idField < 0) {
                         newId = insert();
                         if (!newId) return false;
                         rowId = *newId;
                     }
                     return update(rowId);
                 }});
}

bool WorldManager::persistUserDescriptor(UserDescriptor* user) {
    if (!user) return false;
    return writeRecord(
        "the user", user->databaseId,
        [=] { return database->executeInsert("INSERT INTO Users ('skips') values (0)"); },
        [=](int64_t rowId) {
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
        [=] { return database->executeInsert("INSERT INTO PowerUps ('type') values (?)", powerUp->type); },
        [=](int64_t rowId) {
            return database->executeUpdate("UPDATE PowerUps SET count=? WHERE id=?", powerUp->count, rowId);
        });
}

bool WorldManager::persistLevelDescriptor(LevelDescriptor* level) {
    if (!level) return false;
    bool stored = false;
    if (!level->world) {
        // A mission's level: Levels rows are read back per world, so such a row would land on the
        // classic level of the same position. Missions rebuild their levels from their files.
        eng::log("Progress database: the level %s has no world; no row is stored for it", level->name().c_str());
    } else {
        stored = writeLevelRow(level);
    }
    ModelEvents::post(kLevelEvent, level);
    checkLocksOfType(1);
    return stored;
}

bool WorldManager::writeLevelRow(LevelDescriptor* level) {
    const int worldPosition = level->world->position;
    return writeRecord(
        "the level " + level->name(), level->databaseId,
        [=] {
            return database->executeInsert("INSERT INTO Levels ('world', 'position') values (?,?)",
                                           worldPosition, level->position);
        },
        [=](int64_t rowId) {
            return database->executeUpdate("UPDATE Levels SET stars=?, skipped=? WHERE id=?", level->stars,
                                           level->skipped ? 1 : 0, rowId);
        });
}

bool WorldManager::persistWorldDescriptor(WorldDescriptor* world) {
    if (!world) return false;
    return writeRecord(
        "the world " + std::to_string(world->position), world->databaseId,
        [=] {
            return database->executeInsert("INSERT INTO Worlds ('position') values (?)", world->position);
        },
        [=](int64_t rowId) {
            return database->executeUpdate("UPDATE Worlds SET unlocked=? WHERE id=?", world->locked ? 0 : 1,
                                           rowId);
        });
}

bool WorldManager::persistMiniGameDescriptor(MiniGameDescriptor* game) {
    if (!game) return false;
    return writeRecord(
        "the mini game " + game->key, game->databaseId,
        [=] {
            return database->executeInsert("INSERT INTO MiniGames ('reference_id') values (?)",
                                           game->referenceId);
        },
        [=](int64_t rowId) {
            return database->executeUpdate("UPDATE MiniGames SET score=?  WHERE id=?", game->bestScore,
                                           rowId);
        });
}

bool WorldManager::persistOnlineMiniGameDescriptor(OnlineMiniGameDescriptor* game) {
    if (!game) return false;
    bool stored = writeRecord(
        "the duel " + game->key, game->databaseId,
        [=] {
            return database->executeInsert("INSERT INTO OnlineMiniGames ('reference_id') values (?)",
                                           game->referenceId);
        },
        [=](int64_t rowId) {
            return database->executeUpdate(
                "UPDATE OnlineMiniGames SET score=?, wins=?, loses=?, draws=?  WHERE id=?", game->bestScore,
                game->wins(), game->loses(), game->draws(), rowId);
        });
    checkLocksOfType(7);
    return stored;
}

bool WorldManager::persistContentLockedDescriptor(ContentLockedDescriptor* lock) {
    if (!lock || !lock->shouldBePersisted()) return false;
    return writeLocked("the lock " + std::to_string(lock->referenceID), [=] {
        return database
            ->executeInsert("INSERT INTO ContentLocks ('reference_id') values (?)", lock->referenceID)
            .has_value();
    });
}

bool WorldManager::persistSeasonGiftDescriptor(SeasonGiftDescriptor* gift) {
    if (!gift) return false;
    int seasonPosition = gift->season ? gift->season->position : 0;
    return writeLocked("the season gift " + std::to_string(gift->referenceId), [=] {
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
