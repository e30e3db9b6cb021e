// The one save of a won level: the level's row and the user's row in one transaction.
#include "../locks/ProgressFixture.h"
#include "DatabaseKit.h"

#include "engine/base/Log.h"
#include "model/database/Database.h"
#include "model/levels/LevelDescriptor.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/UserDescriptor.h"

namespace {

using Statements = std::vector<std::string>;

class CompletionSave : public ProgressFixture {
  protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        manager->runMigrations();
        listen(WorldManager::kLevelEvent);
        ASSERT_TRUE(manager->persistUserDescriptor(&user));
        ASSERT_EQ(user.databaseId, 1);
    }
    Database* db() { return manager->database; }
    int rows(const std::string& table) { return db()->intForQuery("SELECT count(*) FROM " + table); }
    bool autocommit() { return sqlite3_get_autocommit(db()->getSqlite3Handle()) != 0; }
    // A won level as the level scene changes it in memory before its one save.
    void win(LevelDescriptor& level, int stars, int coins) {
        level.saveState();
        level.skipped = false;
        level.setStars(stars);
        user.addCoins(coins);
        user.killCount += 1;
        user.playingTime += 90;
    }
    static std::string userUpdate(int coins, int kills, int playingTime) {
        return "UPDATE Users SET skips=0, kill_count=" + std::to_string(kills) +
               ", shot_count=0, playing_time=" + std::to_string(playingTime) +
               ".0, headshot_count=0, coins=" + std::to_string(coins) +
               ", xp=0, next_unlockable_type=0, next_unlockable_index=-1, next_unlockable_cost=0, "
               "next_unlockable_count=0, tickets=0, daily_reward_index=0, daily_reward_last_date=0.0 WHERE "
               "id=1";
    }
    const std::vector<void*>& levelEvents() { return heard[WorldManager::kLevelEvent]; }

    UserDescriptor user;
};

TEST_F(CompletionSave, AFirstWinIsOneTransactionAndAnnouncesTheLevelItOpened) {
    LevelDescriptor& level = classic.at(7);
    win(level, 3, 150);
    {
        kit::Trace trace(db());
        EXPECT_TRUE(manager->persistLevelCompletion(&level, &user));
        EXPECT_EQ(trace.statements, (Statements{"BEGIN EXCLUSIVE TRANSACTION;",
                                                "INSERT INTO Levels ('world', 'position') values (0,7)",
                                                "UPDATE Levels SET stars=3, skipped=0 WHERE id=1",
                                                userUpdate(150, 1, 90), "COMMIT TRANSACTION;"}));
    }
    EXPECT_EQ(level.databaseId, 1);
    EXPECT_TRUE(autocommit());
    // The level, then the next level it opened (not stored: the load opens it from this row).
    EXPECT_EQ(levelEvents(), (std::vector<void*>{&level, &classic.at(8)}));
    EXPECT_EQ(rows("Levels"), 1);
}

TEST_F(CompletionSave, AReplayStoresTheUserAloneAndAnImprovementOnlyUpdatesTheLevel) {
    LevelDescriptor& level = classic.at(2);
    win(level, 1, 50);
    ASSERT_TRUE(manager->persistLevelCompletion(&level, &user));
    heard.clear();

    // The same result again: the level equals its snapshot, so only the user's counters are stored
    // and nothing is announced.
    win(level, 1, 0);
    {
        kit::Trace trace(db());
        EXPECT_TRUE(manager->persistLevelCompletion(&level, &user));
        EXPECT_EQ(trace.statements, (Statements{"BEGIN EXCLUSIVE TRANSACTION;", userUpdate(50, 2, 180),
                                                "COMMIT TRANSACTION;"}));
    }
    EXPECT_TRUE(levelEvents().empty());

    // 1 star improved to 3: the row is updated, the next level was open already and is not announced.
    win(level, 3, 100);
    {
        kit::Trace trace(db());
        EXPECT_TRUE(manager->persistLevelCompletion(&level, &user));
        EXPECT_EQ(trace.statements, (Statements{"BEGIN EXCLUSIVE TRANSACTION;",
                                                "UPDATE Levels SET stars=3, skipped=0 WHERE id=1",
                                                userUpdate(150, 3, 270), "COMMIT TRANSACTION;"}));
    }
    EXPECT_EQ(levelEvents(), (std::vector<void*>{&level}));
}

TEST_F(CompletionSave, AFailureStoresNeitherRowAndTheRecordsKeepTheirValues) {
    ASSERT_TRUE(db()->executeUpdate(
        "CREATE TRIGGER refuse BEFORE UPDATE ON Users BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    LevelDescriptor& level = classic.at(0);
    win(level, 2, 100);
    eng::LogCapture log;
    EXPECT_FALSE(manager->persistLevelCompletion(&level, &user));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("could not store the completion of the level 1-1"), 1u);
    // Rolled back whole: the level's row went with the user's update, and its id was not kept.
    EXPECT_EQ(rows("Levels"), 0);
    EXPECT_EQ(level.databaseId, -1);
    EXPECT_EQ(db()->intForQuery("SELECT coins FROM Users"), 0);
    EXPECT_TRUE(autocommit());
    // The records keep their values and the level is still announced.
    EXPECT_EQ(level.stars, 2);
    EXPECT_EQ(user.coins, 100);
    EXPECT_EQ(levelEvents(), (std::vector<void*>{&level, &classic.at(1)}));

    ASSERT_TRUE(db()->executeUpdate("DROP TRIGGER refuse"));
    LevelDescriptor& next = classic.at(1);
    win(next, 3, 150);
    EXPECT_TRUE(manager->persistLevelCompletion(&next, &user));
    // The first level stays unstored until it is written again (a failed save is not kept: it
    // failed on its statements, not on a lock).
    EXPECT_EQ(db()->intForQuery("SELECT coins FROM Users"), 250);
    EXPECT_EQ(db()->intForQuery("SELECT stars FROM Levels WHERE position = 1"), 3);
    EXPECT_EQ(rows("Levels"), 1);
}

TEST_F(CompletionSave, ALevelWithoutAWorldStoresTheUserAlone) {
    LevelDescriptor mission;
    mission.position = 0;
    win(mission, 3, 150);
    eng::LogCapture log;
    EXPECT_TRUE(manager->persistLevelCompletion(&mission, &user));
    EXPECT_EQ(log.count("has no world; no row is stored"), 1u);
    EXPECT_EQ(rows("Levels"), 0);
    EXPECT_EQ(mission.databaseId, -1);
    EXPECT_EQ(db()->intForQuery("SELECT coins FROM Users"), 150);
    EXPECT_EQ(levelEvents(), (std::vector<void*>{&mission}));
}

TEST_F(CompletionSave, TheStarLocksAreCheckedAfterTheSave) {
    std::unique_ptr<ContentLockedDescriptor> lock(ContentLockedDescriptor::create(1, 80));
    manager->contentLocks = {lock.get()};
    int coinsStoredWhenOpened = -1;
    dispatcher.addCustomEventListener(ContentLockedDescriptor::kUnlockEvent, [&](eng::EventCustom*) {
        // The lock's listeners run after the save's lock is released and see the new row.
        coinsStoredWhenOpened = db()->intForQuery("SELECT coins FROM Users");
        manager->persistUserDescriptor(&user);
    });
    setStarTotal(78);
    LevelDescriptor& level = classic.at(26);
    win(level, 2, 100);  // the 80th star
    EXPECT_TRUE(manager->persistLevelCompletion(&level, &user));
    EXPECT_EQ(coinsStoredWhenOpened, 100);
    EXPECT_FALSE(lock->locked());
    manager->contentLocks.clear();
}

}  // namespace
