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

#include <algorithm>
#include <optional>

// Stores records through writeLocked, which runs a group of row writes as one transaction under
// databaseMutex. recordWrite builds such a write for a record: insert if it has no row yet, then
// update. A write that meets a busy or locked file can be kept in pendingWrites_ and is retried
// after the next successful one. SaveScope lets several writes share one deadline and one log
// line. Events and lock checks come after the mutex is released, because listeners may write
// again.
WorldManager::SaveScope::SaveScope(WorldManager& manager)
    : manager_(manager), outermost_(manager.saveDepth_++ == 0) {
    // Nested scopes leave both values alone. Each writeLocked opens its own scope, so inside a
    // wider one three writes share a single waiting time instead of waiting three times.
    if (outermost_) {
        manager_.saveDeadline_ = std::chrono::steady_clock::now() + kWriteDeadline;
        manager_.saveGaveUp_ = false;
    }
}

WorldManager::SaveScope::~SaveScope() {
    --manager_.saveDepth_;
}

// The caller must hold databaseMutex and have an open, writable database. Either all parts are
// committed or none; the first part that returns false stops the rest.
bool WorldManager::runTransaction(const std::vector<RowWrite>& parts, std::string& error) {
    std::vector<std::optional<int64_t>> newIds(parts.size());
    if (!database->beginTransaction()) {
        error = database->lastErrorMessage();
        return false;
    }
    bool ran = true;
    for (size_t i = 0; i < parts.size() && ran; ++i) ran = parts[i].statements(*database, newIds[i]);
    if (!ran || !database->commit()) {
        // Taken before the rollback, so the text describes the statement that failed.
        error = database->lastErrorMessage();
        database->rollback();
        return false;
    }
    // Ids reach the records only after the commit. Set earlier, an insert that was rolled back
    // would leave a record pointing to a row that does not exist, and its later updates would
    // change nothing.
    for (size_t i = 0; i < parts.size(); ++i)
        if (newIds[i] && parts[i].id) *parts[i].id = static_cast<int>(*newIds[i]);
    return true;
}

bool WorldManager::writeLocked(RowWrite write) {
    // Copied first, since write is moved from in the next statement.
    const std::string what = write.what;
    return writeLocked(what, std::vector<RowWrite>{std::move(write)});
}

// Returns true only if these parts are in the file now; a write kept for later still gives false.
// It locks databaseMutex itself, so it must not be called from a write's statements or with the
// mutex held.
bool WorldManager::writeLocked(const std::string& what, std::vector<RowWrite> parts) {
    SaveScope save(*this);
    // A part's kept entry: the same record (by its id field) or, without one, the same name. A part
    // that is never kept has no kept entry of its own to replace or settle.
    auto kept = [this](const RowWrite& part) {
        if (!part.keptAfterLock) return pendingWrites_.end();
        return std::find_if(pendingWrites_.begin(), pendingWrites_.end(), [&part](const RowWrite& other) {
            return part.id ? other.id == part.id : other.what == part.what;
        });
    };
    const bool keepsAny =
        std::any_of(parts.begin(), parts.end(), [](const RowWrite& part) { return part.keptAfterLock; });
    bool stored = false;
    bool gaveUp = false;
    std::string error;
    std::vector<std::string> droppedPending;
    {
        std::lock_guard<std::mutex> hold(databaseMutex);
        if (!database || !database->databaseOpened()) {
            error = "no database";
        } else if (database->readOnly()) {
            // Said once at launch: this run saves nothing.
            return false;
        } else {
            // The deadline belongs to the whole save, so a later write in the same scope gets only
            // the time that is left. It is cleared again below so that other uses of the
            // connection are not bound by it.
            database->setBusyDeadline(saveDeadline_);
            stored = runTransaction(parts, error);
            // Read before anything else runs on the connection.
            gaveUp = !stored && Database::isBusyOrLocked(database->lastErrorCode());
            if (stored) {
                // These rows are whole now; the others kept after a lock follow while the file is free.
                for (const RowWrite& part : parts) {
                    // The kept entry is now outdated: the record was just stored with its current
                    // values. For an insert without an id field, replaying it would add a second
                    // row.
                    auto own = kept(part);
                    if (own != pendingWrites_.end()) pendingWrites_.erase(own);
                }
                // Each kept write gets its own transaction, so one that fails does not undo the
                // others. Every pass removes the front entry or leaves the loop, so it ends.
                while (!pendingWrites_.empty()) {
                    std::string pendingError;
                    if (runTransaction({pendingWrites_.front()}, pendingError)) {
                        pendingWrites_.erase(pendingWrites_.begin());
                    } else if (Database::isBusyOrLocked(database->lastErrorCode())) {
                        // The file is locked again; this entry and those behind it stay in order
                        // for the next write.
                        break;
                    } else {
                        // Any other error would probably repeat on each try and block the entries
                        // behind it, so the write is given up and reported.
                        droppedPending.push_back(pendingWrites_.front().what + ": " + pendingError);
                        pendingWrites_.erase(pendingWrites_.begin());
                    }
                }
            } else if (gaveUp) {
                for (const RowWrite& part : parts) {
                    if (!part.keptAfterLock) continue;
                    auto own = kept(part);
                    // Replacing keeps one entry per record and its place in the queue, however
                    // many saves fail in a row.
                    if (own != pendingWrites_.end()) {
                        *own = part;
                    } else {
                        pendingWrites_.push_back(part);
                    }
                }
            }
            database->setBusyDeadline(std::nullopt);
        }
    }
    // Logged after the mutex is released, so that other database work does not wait for it.
    for (const std::string& line : droppedPending)
        eng::log("Progress database: could not store %s", line.c_str());
    if (gaveUp) {
        // One line per save: its other writes met the same lock.
        if (!saveGaveUp_) {
            eng::log("Progress database: could not store %s: %s%s", what.c_str(), error.c_str(),
                     keepsAny ? "; kept for the next write" : "");
        }
        saveGaveUp_ = true;
    } else if (!stored) {
        eng::log("Progress database: could not store %s: %s", what.c_str(), error.c_str());
    }
    return stored;
}

// For writes without a record id: nothing is written back after the commit, and a kept entry is
// recognised by its name alone.
bool WorldManager::writeLocked(const std::string& what, const std::function<bool()>& body) {
    return writeLocked(
        RowWrite{what, nullptr, [body](Database&, std::optional<int64_t>&) { return body(); }});
}

// The insert creates a row with little more than its key, and the update fills in the values
// within the same transaction. With id -1, an insert returning 57 leads to an update of row 57,
// and after the commit id is 57, so the next write only updates.
template <typename Insert, typename Update>
WorldManager::RowWrite WorldManager::recordWrite(const std::string& what, int& id, Insert insert,
                                                 Update update) {
    // A pointer, since the write may run later from the kept list. The id is then tested as it is
    // at that time, and the record has to stay allocated until then.
    int* idField = &id;
    return RowWrite{what, idField, [idField, insert, update](Database&, std::optional<int64_t>& newId) {
                        int64_t rowId = *idField;
                        if (*idField < 0) {
                            newId = insert();
                            // A failed insert ends the transaction, and the rollback removes
                            // whatever the earlier parts did.
                            if (!newId) return false;
                            rowId = *newId;
                        }
                        return update(rowId);
                    }};
}

template <typename Insert, typename Update>
bool WorldManager::writeRecord(const std::string& what, int& id, Insert insert, Update update) {
    return writeLocked(recordWrite(what, id, insert, update));
}

// The user must not be null. The statements read the fields through the pointer when they run, so
// a kept write stores the latest values, not those at the time it was made.
WorldManager::RowWrite WorldManager::userRowWrite(UserDescriptor* user) {
    return recordWrite(
        "the user", user->databaseId,
        [=] { return database->executeInsert("INSERT INTO Users ('skips') values (0)"); },
        [=](int64_t rowId) {
            // Values are bound by position: a new column needs its value at the same place in the
            // argument list, with rowId last.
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

bool WorldManager::persistUserDescriptor(UserDescriptor* user) {
    if (!user) return false;
    return writeLocked(userRowWrite(user));
}

// The type is written by the insert alone and is what loadPowerUpRows matches on; updates touch
// just the count.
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
        eng::log("Progress database: the level %s has no world; no row is stored for it",
                 level->name().c_str());
    } else {
        stored = writeLocked(levelRowWrite(level));
    }
    // Posted whether or not the row was stored, because listeners follow the state in memory. The
    // mutex is free at this point, so they may save in turn.
    ModelEvents::post(kLevelEvent, level);
    checkLocksOfType(1);
    return stored;
}

// Level and user share one transaction, so the file cannot hold the stars without the matching
// coins and counters, or the reverse. Either argument may be null; with nothing to store it
// returns false and starts no transaction.
bool WorldManager::persistLevelCompletion(LevelDescriptor* level, UserDescriptor* user) {
    // This and the opened level are worked out before the write, from the difference between the
    // saved and the current state. With savedStars -1 and stars 0, the level counts as finished
    // for the first time.
    const bool levelChanged = level && level->didChangeFromSavedState();
    // A first result (a skip too) opens the next level in memory; the load opens it again from this
    // level's row, so it is announced, not stored.
    LevelDescriptor* opened = levelChanged && level->savedStars < 0 && level->stars >= 0 &&
                                      !level->stopsUnlocking && level->nextLevel && !level->nextLevel->locked
                                  ? level->nextLevel
                                  : nullptr;
    std::vector<RowWrite> parts;
    if (levelChanged) {
        if (level->world) {
            parts.push_back(levelRowWrite(level));
        } else {
            eng::log("Progress database: the level %s has no world; no row is stored for it",
                     level->name().c_str());
        }
    }
    if (user) parts.push_back(userRowWrite(user));
    const bool stored = !parts.empty() &&
                        writeLocked("the completion of the level " + (level ? level->name() : "none"), parts);
    if (levelChanged) {
        ModelEvents::post(kLevelEvent, level);
        if (opened) ModelEvents::post(kLevelEvent, opened);
        checkLocksOfType(1);
    }
    return stored;
}

// The level must have a world; both callers test that first. World position and level position
// together form the key that loadLevelRows searches by.
WorldManager::RowWrite WorldManager::levelRowWrite(LevelDescriptor* level) {
    const int worldPosition = level->world->position;
    return recordWrite(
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

// The column holds the opposite of the field: locked false is stored as unlocked 1, which
// loadWorldRows turns back.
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
    // Runs even if the write failed, since the wins, draws and losses in memory have already
    // changed.
    checkLocksOfType(7);
    return stored;
}

// Inserts only, because a row's existence means the lock is open. Returns false without touching
// the database for a lock that is not persisted.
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
    // Worked out now and captured by value, so the statement does not follow the season pointer
    // when it runs. A gift without a season is stored under position 0.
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
    // The call is made for its effect and its result is dropped. A lock added by a listener during
    // the loop is not in the copy and waits for the next check of its type.
    for (ContentLockedDescriptor* lock : locks)
        if (lock->unlockType == type) lock->unLocked();
}
