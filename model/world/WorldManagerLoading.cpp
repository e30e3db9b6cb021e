// The progress database's migrations and the row reads of the launch load.
#include "engine/base/Log.h"
#include "model/database/Database.h"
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

namespace {

struct Migration {
    // Runs when the table is missing (no column) or the table lacks the column.
    const char* table;
    const char* column;
    const char* sql;
};

// In this order; the texts are kept exactly as older files got them.
const Migration kMigrations[] = {
    {"SeasonGifts", nullptr,
     "CREATE TABLE 'SeasonGifts' ('season' INTEGER, 'reference_id' INTEGER, 'id' INTEGER PRIMARY KEY "
     "AUTOINCREMENT NOT NULL)"},
    {"MiniGames", nullptr,
     "CREATE TABLE 'MiniGames' ('score' INTEGER, 'reference_id' INTEGER,'id' INTEGER PRIMARY KEY "
     "AUTOINCREMENT NOT NULL)"},
    {"OnlineMiniGames", nullptr,
     "CREATE TABLE 'OnlineMiniGames' ('score' INTEGER, 'wins' INTEGER, 'loses' INTEGER, 'reference_id' "
     "INTEGER,'id' "
     "INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL)"},
    {"ContentLocks", nullptr,
     "CREATE TABLE 'ContentLocks' ('reference_id' INTEGER,'id' INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL)"},
    {"OnlineMiniGames", "draws", "ALTER TABLE 'OnlineMiniGames' ADD COLUMN 'draws' INTEGER"},
    {"Users", "daily_reward_last_date", "ALTER TABLE 'Users' ADD COLUMN 'daily_reward_last_date' DATETIME"},
    {"Users", "daily_reward_index", "ALTER TABLE 'Users' ADD COLUMN 'daily_reward_index' INTEGER"},
    {"Users", "coins", "ALTER TABLE 'Users' ADD COLUMN 'coins' INTEGER"},
    {"Users", "xp", "ALTER TABLE 'Users' ADD COLUMN 'xp' INTEGER DEFAULT 0"},
    {"Users", "next_unlockable_index",
     "ALTER TABLE 'Users' ADD COLUMN 'next_unlockable_index' INTEGER DEFAULT -1"},
    {"Users", "next_unlockable_cost",
     "ALTER TABLE 'Users' ADD COLUMN 'next_unlockable_cost' INTEGER DEFAULT 0"},
    {"Users", "next_unlockable_count",
     "ALTER TABLE 'Users' ADD COLUMN 'next_unlockable_count' INTEGER DEFAULT 0"},
    {"Users", "next_unlockable_type",
     "ALTER TABLE 'Users' ADD COLUMN 'next_unlockable_type' INTEGER DEFAULT 0"},
};

}  // namespace

void WorldManager::runMigrations() {
    if (!database || !database->databaseOpened()) return;
    for (const Migration& step : kMigrations) {
        bool present =
            step.column ? database->columnExists(step.table, step.column) : database->tableExists(step.table);
        if (present) continue;
        if (!database->executeUpdate(step.sql))
            eng::log("Progress database: migration failed (%s): %s", step.sql,
                     database->lastErrorMessage().c_str());
    }
}

void WorldManager::loadWorldRows() {
    ResultSet* rows = database ? database->executeQuery("SELECT * FROM Worlds ORDER BY position") : nullptr;
    while (rows && rows->next()) {
        int position = rows->intForColumn("position");
        for (WorldDescriptor* world : worlds) {
            if (world->position != position) continue;
            world->databaseId = rows->intForColumn("id");
            if (rows->boolForColumn("unlocked")) world->locked = false;
            break;
        }
    }
}

void WorldManager::loadLevelRows(WorldDescriptor* world) {
    if (!world || !database) return;
    ResultSet* rows =
        database->executeQuery("SELECT * FROM Levels WHERE world=? ORDER BY position", world->position);
    while (rows && rows->next()) {
        int position = rows->intForColumn("position");
        for (LevelDescriptor* level : world->levels) {
            if (level->position != position) continue;
            level->databaseId = rows->intForColumn("id");
            level->setStars(rows->intForColumn("stars"));
            level->skipped = rows->boolForColumn("skipped");
            break;
        }
    }
}

void WorldManager::loadMiniGameRows() {
    ResultSet* rows = database ? database->executeQuery("SELECT * FROM MiniGames WHERE 1") : nullptr;
    while (rows && rows->next()) {
        int reference = rows->intForColumn("reference_id");
        for (MiniGameDescriptor* game : miniGames) {
            if (game->referenceId != reference) continue;
            game->setBestScore(rows->intForColumn("score"));
            game->databaseId = rows->intForColumn("id");
            break;
        }
    }
}

void WorldManager::loadOnlineMiniGameRows() {
    ResultSet* rows = database ? database->executeQuery("SELECT * FROM OnlineMiniGames WHERE 1") : nullptr;
    while (rows && rows->next()) {
        int reference = rows->intForColumn("reference_id");
        for (OnlineMiniGameDescriptor* game : onlineMiniGames) {
            if (game->referenceId != reference) continue;
            game->setBestScore(rows->intForColumn("score"));
            game->setWins(rows->intForColumn("wins"));
            game->setDraws(rows->intForColumn("draws"));
            game->setLoses(rows->intForColumn("loses"));
            game->databaseId = rows->intForColumn("id");
            break;
        }
    }
}

void WorldManager::loadContentLockRows() {
    ResultSet* rows = database ? database->executeQuery("SELECT * FROM ContentLocks WHERE 1") : nullptr;
    while (rows && rows->next()) {
        int reference = rows->intForColumn("reference_id");
        for (ContentLockedDescriptor* lock : contentLocks) {
            if (!lock->shouldBePersisted() || lock->referenceID != reference) continue;
            lock->forceUnlocked(false);
            break;
        }
    }
}

bool WorldManager::loadUserRow(UserDescriptor* record) {
    if (!record || !database) return false;
    ResultSet* rows = database->executeQuery("SELECT * FROM Users WHERE 1 LIMIT 1");
    if (!rows || !rows->next()) return false;
    record->databaseId = rows->intForColumn("id");
    record->skips = rows->intForColumn("skips");
    record->coins = rows->intForColumn("coins");
    record->xp = rows->intForColumn("xp");
    record->nextUnlockableIndex = rows->intForColumn("next_unlockable_index");
    record->nextUnlockableType = rows->intForColumn("next_unlockable_type");
    record->nextUnlockableCost = rows->intForColumn("next_unlockable_cost");
    record->nextUnlockableCount = rows->intForColumn("next_unlockable_count");
    record->tickets = rows->intForColumn("tickets");
    record->killCount = rows->intForColumn("kill_count");
    record->shotCount = rows->intForColumn("shot_count");
    record->playingTime = rows->doubleForColumn("playing_time");
    record->headshotCount = rows->intForColumn("headshot_count");
    record->dailyRewardIndex = rows->intForColumn("daily_reward_index");
    record->dailyRewardLastDate = rows->dateForColumn("daily_reward_last_date");
    rows->close();
    return true;
}

void WorldManager::loadPowerUpRows() {
    ResultSet* rows = database ? database->executeQuery("SELECT * FROM PowerUps WHERE 1") : nullptr;
    while (rows && rows->next()) {
        int type = rows->intForColumn("type");
        for (PowerUpDescriptor* powerUp : powerUps) {
            if (powerUp->type != type) continue;
            powerUp->databaseId = rows->intForColumn("id");
            powerUp->setCount(rows->intForColumn("count"));
            break;
        }
    }
}

void WorldManager::loadSeasonGiftRows(SeasonDescriptor* season) {
    if (!season || !database) return;
    ResultSet* rows = database->executeQuery("SELECT * FROM SeasonGifts WHERE season=?", season->position);
    while (rows && rows->next()) {
        int reference = rows->intForColumn("reference_id");
        for (SeasonGiftDescriptor* gift : season->gifts) {
            if (gift->referenceId != reference) continue;
            gift->claimed = true;
            break;
        }
    }
}
