/*
 * Drives the manager's persist calls against a real SQLite database and checks the SQL they send,
 * the rows they leave and the events they post. The fixture migrates the database before a test
 * writes, then listens for the level and unlock events. A first write inserts a row and then
 * updates it inside one transaction, and the descriptor keeps the row's id only if the write
 * succeeds. The failure tests block a write with a trigger, a dropped table or another
 * connection's lock, then check that no row id is taken or that a later write succeeds.
 */
#include "../locks/ProgressFixture.h"
#include "DatabaseKit.h"

#include "engine/base/Log.h"
#include "model/database/Database.h"
#include "model/levels/LevelDescriptor.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/PowerUpDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "model/seasons/SeasonDescriptor.h"
#include "model/seasons/SeasonGiftDescriptor.h"

namespace {

class RowWriters : public ProgressFixture {
  protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        manager->runMigrations();
        listen(WorldManager::kLevelEvent);
        listen(ContentLockedDescriptor::kUnlockEvent);
    }
    Database* db() { return manager->database; }
    // SQL can't bind a table name as a parameter, so it is pasted into the statement; pass plain
    // literal names, as the tests here do.
    int rows(const std::string& table) { return db()->intForQuery("SELECT count(*) FROM " + table); }
    // The connection has no transaction open.
    bool autocommit() { return sqlite3_get_autocommit(db()->getSqlite3Handle()) != 0; }
};

// A record's first write inserts the bare key (0,7) and then updates that new row, id 1. The later
// write finds the id on the descriptor and sends the UPDATE alone, still inside a transaction.
TEST_F(RowWriters, FirstLevelWriteIsOneTransactionThenOnlyTheUpdate) {
    LevelDescriptor& level = classic.at(7);
    level.setStars(2);
    {
        kit::Trace trace(db());
        EXPECT_TRUE(manager->persistLevelDescriptor(&level));
        EXPECT_EQ(trace.statements,
                  (std::vector<std::string>{
                      "BEGIN EXCLUSIVE TRANSACTION;", "INSERT INTO Levels ('world', 'position') values (0,7)",
                      "UPDATE Levels SET stars=2, skipped=0 WHERE id=1", "COMMIT TRANSACTION;"}));
    }
    EXPECT_EQ(level.databaseId, 1);
    level.skipped = true;
    // Setting 0 after 2 does not lower the stars: the UPDATE below still carries stars=2, while
    // skipped changes to 1.
    level.setStars(0);
    {
        kit::Trace trace(db());
        EXPECT_TRUE(manager->persistLevelDescriptor(&level));
        EXPECT_EQ(trace.statements,
                  (std::vector<std::string>{"BEGIN EXCLUSIVE TRANSACTION;",
                                            "UPDATE Levels SET stars=2, skipped=1 WHERE id=1",
                                            "COMMIT TRANSACTION;"}));
    }
    ASSERT_EQ(heardCount(WorldManager::kLevelEvent), 2u);
    EXPECT_EQ(heard[WorldManager::kLevelEvent][0], &level);
    EXPECT_EQ(rows("Levels"), 1);
    // Folds both key columns into one number: world 0, position 7 gives 0 * 1000 + 7 = 7, whereas
    // world 1 would give 1007.
    EXPECT_EQ(db()->intForQuery("SELECT world * 1000 + position FROM Levels"), 7);
}

TEST_F(RowWriters, LevelWriteOpensAStarLockItReachesDuringTheCall) {
    std::unique_ptr<ContentLockedDescriptor> lock(ContentLockedDescriptor::create(1, 3));
    std::unique_ptr<ContentLockedDescriptor> far(ContentLockedDescriptor::create(1, 300));
    // The list refers to locks that the local pointers own, so it is emptied before they are
    // destroyed at the end of the test.
    manager->contentLocks = {lock.get(), far.get()};
    std::vector<std::string> order;
    dispatcher.addCustomEventListener(WorldManager::kLevelEvent,
                                      [&](eng::EventCustom*) { order.push_back("level"); });
    dispatcher.addCustomEventListener(ContentLockedDescriptor::kUnlockEvent,
                                      [&](eng::EventCustom*) { order.push_back("unlock"); });
    classic.at(0).setStars(3);
    manager->persistLevelDescriptor(&classic.at(0));
    EXPECT_TRUE(lock->isUnlocked);
    EXPECT_FALSE(far->isUnlocked);
    EXPECT_EQ(order, (std::vector<std::string>{"level", "unlock"}));
    manager->contentLocks.clear();
}

// A lock of type 8 gets a new row on each call, with no check for an earlier one, so two calls
// leave two rows. A lock of type 1 is refused with false and writes nothing.
TEST_F(RowWriters, StoredLocksAreInsertedEachTimeOthersNever) {
    std::unique_ptr<ContentLockedDescriptor> experience(ContentLockedDescriptor::create(8, 0, 44));
    std::unique_ptr<ContentLockedDescriptor> stars(ContentLockedDescriptor::create(1, 10, 45));
    EXPECT_TRUE(manager->persistContentLockedDescriptor(experience.get()));
    EXPECT_TRUE(manager->persistContentLockedDescriptor(experience.get()));
    EXPECT_FALSE(manager->persistContentLockedDescriptor(stars.get()));
    EXPECT_EQ(rows("ContentLocks"), 2);
    EXPECT_EQ(db()->intForQuery("SELECT count(*) FROM ContentLocks WHERE reference_id=44"), 2);

    // Both rows match the one lock at the next load, which opens it silently.
    manager->contentLocks = {stars.get(), experience.get()};
    experience->isUnlocked = false;
    manager->loadContentLockRows();
    EXPECT_TRUE(experience->isUnlocked);
    EXPECT_EQ(heardCount(ContentLockedDescriptor::kUnlockEvent), 0u);
    manager->contentLocks.clear();
}

// Each field gets a different value, so a value bound to a neighbouring column shows up as a
// mismatch.
TEST_F(RowWriters, EveryUserFieldLandsInItsColumn) {
    UserDescriptor user;
    user.skips = 2;
    user.killCount = 3;
    user.shotCount = 4;
    user.playingTime = 12.5;
    user.headshotCount = 5;
    user.coins = 6;
    user.xp = 7;
    user.nextUnlockableType = 1;
    user.nextUnlockableIndex = 8;
    user.nextUnlockableCost = 9;
    user.nextUnlockableCount = 10;
    user.tickets = 11;
    user.dailyRewardIndex = 12;
    user.dailyRewardLastDate = 1700000000;
    ASSERT_TRUE(manager->persistUserDescriptor(&user));
    EXPECT_EQ(user.databaseId, 1);
    ResultSet* row = db()->executeQuery("SELECT * FROM Users");
    ASSERT_TRUE(row && row->next());
    struct Column {
        const char* name;
        // A double holds the listed values exactly, 12.5 and 1700000000 included, so they can be
        // compared with EXPECT_EQ.
        double value;
    } columns[] = {{"skips", 2},
                   {"kill_count", 3},
                   {"shot_count", 4},
                   {"playing_time", 12.5},
                   {"headshot_count", 5},
                   {"coins", 6},
                   {"xp", 7},
                   {"next_unlockable_type", 1},
                   {"next_unlockable_index", 8},
                   {"next_unlockable_cost", 9},
                   {"next_unlockable_count", 10},
                   {"tickets", 11},
                   {"daily_reward_index", 12},
                   {"daily_reward_last_date", 1700000000}};
    for (const Column& column : columns)
        EXPECT_EQ(row->doubleForColumn(column.name), column.value) << column.name;
    row->close();

    UserDescriptor back;
    ASSERT_TRUE(manager->loadUserRow(&back));
    EXPECT_EQ(back.dailyRewardLastDate, 1700000000);
    EXPECT_EQ(back.playingTime, 12.5);
    EXPECT_EQ(back.nextUnlockableCount, 10);
}

TEST_F(RowWriters, PowerUpsWorldsAndSeasonGifts) {
    std::unique_ptr<PowerUpDescriptor> katana(PowerUpDescriptor::powerUpWithType(5));
    katana->setCount(2);
    ASSERT_TRUE(manager->persistPowerUpDescriptor(katana.get()));
    katana->setCount(1);
    ASSERT_TRUE(manager->persistPowerUpDescriptor(katana.get()));
    EXPECT_EQ(db()->intForQuery("SELECT count FROM PowerUps WHERE type=5"), 1);
    EXPECT_EQ(rows("PowerUps"), 1);

    TestWorld shuriken(1, 16, 16);
    // The column holds the opposite of the field: locked false is stored as unlocked 1.
    shuriken.world->locked = false;
    ASSERT_TRUE(manager->persistWorldDescriptor(shuriken.world.get()));
    EXPECT_EQ(db()->intForQuery("SELECT unlocked FROM Worlds WHERE position=1"), 1);

    SeasonDescriptor season;
    season.setPosition(1000);
    SeasonGiftDescriptor* gift = SeasonGiftDescriptor::gift(GiftTypeCoins, 0, "", 100, 5);
    gift->season = &season;
    gift->referenceId = 3;
    season.gifts.push_back(gift);
    ASSERT_TRUE(manager->persistSeasonGiftDescriptor(gift));
    manager->loadSeasonGiftRows(&season);
    EXPECT_TRUE(gift->claimed);
}

TEST_F(RowWriters, FailedUpdateRollsBackAndTheNextWriteStoresTheRecord) {
    UserDescriptor user;
    ASSERT_TRUE(manager->persistUserDescriptor(&user));
    // The trigger aborts each UPDATE on Users but lets an INSERT pass. The user already has its
    // row, so only the update of the coins is refused.
    ASSERT_TRUE(db()->executeUpdate(
        "CREATE TRIGGER refuse BEFORE UPDATE ON Users BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    user.coins = 500;
    eng::LogCapture log;
    EXPECT_FALSE(manager->persistUserDescriptor(&user));
    EXPECT_EQ(log.count("could not store the user"), 1u);
    // SQLite's own state and the wrapper's flag must agree that no transaction is left open, or
    // the next BEGIN would fail.
    EXPECT_TRUE(autocommit());
    EXPECT_FALSE(db()->getInTransaction());
    EXPECT_EQ(db()->intForQuery("SELECT coins FROM Users"), 0);

    ASSERT_TRUE(db()->executeUpdate("DROP TRIGGER refuse"));
    EXPECT_TRUE(manager->persistUserDescriptor(&user));
    EXPECT_EQ(db()->intForQuery("SELECT coins FROM Users"), 500);
}

// Here the INSERT succeeds and the UPDATE is refused, so the rollback has to take the new row back
// too. The descriptor stays at -1, since the id of a vanished row would make the next write update
// nothing.
TEST_F(RowWriters, FirstWriteWhoseUpdateFailsLeavesNoRow) {
    ASSERT_TRUE(db()->executeUpdate(
        "CREATE TRIGGER refuse BEFORE UPDATE ON Levels BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    classic.at(3).setStars(1);
    EXPECT_FALSE(manager->persistLevelDescriptor(&classic.at(3)));
    EXPECT_EQ(classic.at(3).databaseId, -1);
    EXPECT_EQ(rows("Levels"), 0);
    EXPECT_TRUE(autocommit());
    // The notification goes out also after a failure.
    EXPECT_EQ(heardCount(WorldManager::kLevelEvent), 1u);
}

TEST_F(RowWriters, InsertIntoAMissingTableKeepsNoRowId) {
    // Another table's last row id must not be taken.
    UserDescriptor user;
    // This insert sets the connection's last row id to 1. The failed insert below leaves that
    // number in place, so reading it without checking the result would give the power-up id 1.
    ASSERT_TRUE(manager->persistUserDescriptor(&user));
    ASSERT_TRUE(db()->executeUpdate("DROP TABLE PowerUps"));
    std::unique_ptr<PowerUpDescriptor> katana(PowerUpDescriptor::powerUpWithType(5));
    EXPECT_FALSE(manager->persistPowerUpDescriptor(katana.get()));
    EXPECT_EQ(katana->databaseId, -1);
    EXPECT_TRUE(autocommit());
}

TEST_F(RowWriters, WriteLockedByAnotherConnectionGivesUpAndTheGameGoesOn) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(manager->database->getDatabasePath().c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the lock at once, not at the first write, so the manager meets it as soon as
    // it tries to write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    int pauses = 0;
    db()->setBusyRetryTimeout(2);
    // The sleeper holds a reference to the local counter, so it is taken off again before the test
    // returns.
    db()->setRetrySleeper([&] { ++pauses; });
    UserDescriptor user;
    eng::LogCapture log;
    EXPECT_FALSE(manager->persistUserDescriptor(&user));
    EXPECT_GT(pauses, 0);
    EXPECT_EQ(user.databaseId, -1);
    EXPECT_EQ(log.count("could not store the user"), 1u);

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(manager->persistUserDescriptor(&user));
    EXPECT_EQ(rows("Users"), 1);
    db()->setRetrySleeper(nullptr);
}

TEST_F(RowWriters, ListenersOfAnOpenedLockMayWriteAgain) {
    std::unique_ptr<ContentLockedDescriptor> lock(ContentLockedDescriptor::create(1, 80));
    manager->contentLocks = {lock.get()};
    UserDescriptor user;
    user.coins = 77;
    bool stored = false;
    // The listener runs inside the level's persist call. SQLite refuses a BEGIN within an open
    // transaction, so the unlock has to be posted after the level's COMMIT. stored starts false,
    // so a listener that is not called fails the test too.
    dispatcher.addCustomEventListener(ContentLockedDescriptor::kUnlockEvent, [&](eng::EventCustom*) {
        stored = manager->persistUserDescriptor(&user);
    });
    setStarTotal(79);
    classic.at(26).setStars(2);  // the 80th star
    ASSERT_EQ(manager->numberOfSpecialComplete(), 80);
    EXPECT_TRUE(manager->persistLevelDescriptor(&classic.at(26)));
    EXPECT_TRUE(stored);
    EXPECT_EQ(rows("Levels"), 1);
    EXPECT_EQ(db()->intForQuery("SELECT coins FROM Users"), 77);
    manager->contentLocks.clear();
}

}  // namespace
