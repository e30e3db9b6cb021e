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

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Brings the database file up to the expected tables and columns, then copies its rows into
// records that already exist in memory. Each reader looks for the record with the row's key and
// ignores a row that matches none, so the file can never add a record. Numbers such as counts and
// stars pass through CheckedRow, which clamps and logs them. The launch load and loadSeason call
// the readers while holding databaseMutex. Setting databaseId here is what later makes a write
// update the row instead of inserting a second one.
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

// Reads the numbers of one stored row within their meaning. A damaged file may hold anything: a
// value outside its range is clamped, and the row is named in one log line (once it is read).
class CheckedRow {
  public:
    CheckedRow(ResultSet& row, const char* table) : row_(row), table_(table) {}
    // Reads the id column from the live result set, so the object must be destroyed before the set
    // advances or closes. The readers ensure this by declaring it inside the matching branch or an
    // inner block.
    ~CheckedRow() {
        if (clamped_.empty()) return;
        eng::log("Progress database: %s row %lld holds values out of range (%s); read as the nearest valid ones",
                 table_, static_cast<long long>(row_.int64ForColumn("id")), clamped_.c_str());
    }
    CheckedRow(const CheckedRow&) = delete;
    CheckedRow& operator=(const CheckedRow&) = delete;

    // Counts, totals, scores and balances: 0 … INT_MAX, read as 64 bits (a real beyond 64 bits
    // reads as the nearest end).
    int count(const char* column) { return within(column, 0, INT_MAX); }
    // Stars of a stored level: 0 … 3.
    int stars(const char* column) { return within(column, 0, 3); }
    // Both ends are inclusive and must fit an int. With the star range 0 to 3, a stored 7 returns
    // 3 and a stored -2 returns 0, and either way the column name is added to the log line.
    int within(const char* column, int64_t low, int64_t high) {
        // Read as 64 bits so that an oversized value is seen as such: 3000000000 clamps to INT_MAX
        // instead of wrapping to a negative int.
        const int64_t value = row_.int64ForColumn(column);
        if (value >= low && value <= high) return static_cast<int>(value);
        note(column);
        return static_cast<int>(value < low ? low : high);
    }
    // Seconds played: finite and not negative.
    double seconds(const char* column) {
        const double value = row_.doubleForColumn(column);
        // The finite test also rejects infinity, which would pass the comparison with zero. There
        // is no nearest end to pick for NaN, so everything invalid becomes 0.
        if (std::isfinite(value) && value >= 0.0) return value;
        note(column);
        return 0.0;
    }

  private:
    void note(const char* column) { clamped_ += (clamped_.empty() ? "" : ", ") + std::string(column); }

    ResultSet& row_;
    const char* table_;
    std::string clamped_;
};

}  // namespace

void WorldManager::runMigrations() {
    // A file shown read-only keeps its columns; the reader copes with missing ones.
    if (!database || !database->databaseOpened() || database->readOnly()) return;
    // Steps are decided by looking at the actual schema, not by a version number, so running them
    // again on an up-to-date file changes nothing. Order matters for OnlineMiniGames: its CREATE
    // has no draws column, and the later ALTER adds it to new and older files alike.
    for (const Migration& step : kMigrations) {
        bool present =
            step.column ? database->columnExists(step.table, step.column) : database->tableExists(step.table);
        if (present) continue;
        // A failed step is logged and the rest still run. As its table or column is still absent,
        // it is tried again the next time migrations run.
        if (!database->executeUpdate(step.sql))
            eng::log("Progress database: migration failed (%s): %s", step.sql,
                     database->lastErrorMessage().c_str());
    }
}

// Rows for positions beyond the built-in worlds match nothing and are skipped.
void WorldManager::loadWorldRows() {
    ResultSet* rows = database ? database->executeQuery("SELECT * FROM Worlds ORDER BY position") : nullptr;
    while (rows && rows->next()) {
        int position = rows->intForColumn("position");
        for (WorldDescriptor* world : worlds) {
            if (world->position != position) continue;
            world->databaseId = rows->intForColumn("id");
            // Only ever opens: a row with unlocked at 0 leaves the world as it was built.
            if (rows->boolForColumn("unlocked")) world->locked = false;
            break;
        }
    }
}

// Also serves seasons, which are passed in as worlds. The levels must already be created and
// linked, because this only fills existing ones.
void WorldManager::loadLevelRows(WorldDescriptor* world) {
    if (!world || !database) return;
    ResultSet* rows =
        database->executeQuery("SELECT * FROM Levels WHERE world=? ORDER BY position", world->position);
    while (rows && rows->next()) {
        int position = rows->intForColumn("position");
        for (LevelDescriptor* level : world->levels) {
            if (level->position != position) continue;
            // Declared after the position test, so a row without a level is neither checked nor
            // logged. The break below destroys it while the result set is still on this row.
            CheckedRow row(*rows, "Levels");
            level->databaseId = rows->intForColumn("id");
            level->setStars(row.stars("stars"));
            level->skipped = rows->boolForColumn("skipped");
            break;
        }
    }
}

// Matches on reference_id, the stable key from the catalogue, while id is just the row number used
// for later updates. If two rows share a reference, the one read last wins.
void WorldManager::loadMiniGameRows() {
    ResultSet* rows = database ? database->executeQuery("SELECT * FROM MiniGames WHERE 1") : nullptr;
    while (rows && rows->next()) {
        int reference = rows->intForColumn("reference_id");
        for (MiniGameDescriptor* game : miniGames) {
            if (game->referenceId != reference) continue;
            CheckedRow row(*rows, "MiniGames");
            game->setBestScore(row.count("score"));
            game->databaseId = rows->intForColumn("id");
            break;
        }
    }
}

// The same matching as for the mini games, with the three result counters clamped separately, so
// one damaged counter does not affect the others.
void WorldManager::loadOnlineMiniGameRows() {
    ResultSet* rows = database ? database->executeQuery("SELECT * FROM OnlineMiniGames WHERE 1") : nullptr;
    while (rows && rows->next()) {
        int reference = rows->intForColumn("reference_id");
        for (OnlineMiniGameDescriptor* game : onlineMiniGames) {
            if (game->referenceId != reference) continue;
            CheckedRow row(*rows, "OnlineMiniGames");
            game->setBestScore(row.count("score"));
            game->setWins(row.count("wins"));
            game->setDraws(row.count("draws"));
            game->setLoses(row.count("loses"));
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
            // Locks that are not persisted are passed over even when their reference id equals the
            // row's, so a stored row cannot open a lock of that kind.
            if (!lock->shouldBePersisted() || lock->referenceID != reference) continue;
            // The presence of the row is the whole stored state; there is no flag to read.
            lock->forceUnlocked(false);
            break;
        }
    }
}

// Returns false and leaves the record untouched when there is no database, the query fails or the
// table is empty. loadDescriptors then sees the negative databaseId of a fresh record and treats
// the player as new.
bool WorldManager::loadUserRow(UserDescriptor* record) {
    if (!record || !database) return false;
    ResultSet* rows = database->executeQuery("SELECT * FROM Users WHERE 1 LIMIT 1");
    if (!rows || !rows->next()) return false;
    {
        // The inner block ends the checker's life before close below, since its destructor still
        // reads the row's id.
        CheckedRow row(*rows, "Users");
        record->databaseId = rows->intForColumn("id");
        record->skips = row.count("skips");
        record->coins = row.count("coins");
        record->xp = row.count("xp");
        // A reference id, or −1 for none picked.
        record->nextUnlockableIndex = row.within("next_unlockable_index", -1, INT_MAX);
        // Only 0 (a character) and 1 (a sword) are written by updateNextAvailableUnlockable, so 5
        // reads as 1.
        record->nextUnlockableType = row.within("next_unlockable_type", 0, 1);
        record->nextUnlockableCost = row.count("next_unlockable_cost");
        record->nextUnlockableCount = row.count("next_unlockable_count");
        record->tickets = row.count("tickets");
        record->killCount = row.count("kill_count");
        record->shotCount = row.count("shot_count");
        record->playingTime = row.seconds("playing_time");
        record->headshotCount = row.count("headshot_count");
        record->dailyRewardIndex = row.count("daily_reward_index");
        record->dailyRewardLastDate = rows->dateForColumn("daily_reward_last_date");
    }
    // LIMIT 1 leaves the loop-free read standing on its row, so the set is closed by hand instead
    // of being run to its end.
    rows->close();
    return true;
}

// Overwrites the counts in memory, including those of a new player's grant, wherever a row exists.
void WorldManager::loadPowerUpRows() {
    ResultSet* rows = database ? database->executeQuery("SELECT * FROM PowerUps WHERE 1") : nullptr;
    while (rows && rows->next()) {
        int type = rows->intForColumn("type");
        for (PowerUpDescriptor* powerUp : powerUps) {
            if (powerUp->type != type) continue;
            CheckedRow row(*rows, "PowerUps");
            powerUp->databaseId = rows->intForColumn("id");
            powerUp->setCount(row.count("count"));
            break;
        }
    }
}

// Gifts are matched within one season, so the same reference id in another season is not marked as
// claimed. The season's gift list has to be filled beforehand.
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
