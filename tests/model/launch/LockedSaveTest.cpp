/*
 * Checks what happens to a save while another connection holds the write lock on the database. The
 * save must fail within the manager's write deadline, log a single line and keep its rows, and the
 * next write that succeeds must store them too. The lock is taken after the launch, which needs to
 * write itself, and released before the rows are checked. The last test needs no lock: it saves a
 * level that belongs to no world.
 */
#include "LaunchKit.h"

#include "engine/base/Log.h"

#include <chrono>

namespace {

using launch::LaunchFixture;
using Rows = std::vector<std::vector<std::string>>;
using Clock = std::chrono::steady_clock;

// A second copy of the game, as far as the file can tell: another connection holding the write
// lock until the test lets it go.
class LockedSave : public LaunchFixture {
  protected:
    // BEGIN EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first write.
    // The transaction stays open and empty until it is released.
    void holdWriteLock() {
        ASSERT_EQ(sqlite3_open(databasePath().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void releaseWriteLock() {
        ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        // Cleared so that TearDown does not close the same connection again.
        other = nullptr;
    }
    // A failed assertion can end a test with the lock still held. Closing the connection rolls its
    // transaction back, and this comes first so that the manager is closed without the lock in its
    // way.
    void TearDown() override {
        if (other) sqlite3_close(other);
        LaunchFixture::TearDown();
    }
    // The level scene's save of a won level: the level, then the user three times.
    bool levelCompleteSave(WorldManager& world, int position) {
        WorldManager::SaveScope save(world);
        LevelDescriptor* level = world.worlds[0]->levels[position];
        level->setStars(3);
        bool stored = world.persistLevelDescriptor(level);
        world.user->addCoins(10);
        // The call stands left of && so that it runs even when an earlier write failed; the other
        // way round, the first failure would skip the remaining writes.
        stored = world.persistUserDescriptor(world.user) && stored;
        world.user->addXP(5);
        stored = world.persistUserDescriptor(world.user) && stored;
        world.user->killCount += 1;
        world.user->shotCount += 2;
        return world.persistUserDescriptor(world.user) && stored;
    }

    sqlite3* other = nullptr;
};

TEST_F(LockedSave, GivesUpWithinASecondAndTheNextSaveStoresBothLevels) {
    WorldManager& world = launch();
    const int coins = world.user->coins;
    const int64_t xp = world.user->xp;
    holdWriteLock();

    eng::LogCapture log;
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(levelCompleteSave(world, 0));
    const Clock::duration took = Clock::now() - start;
    // One deadline for the four writes (each used to wait 5 s); the bound leaves room for a
    // loaded machine.
    EXPECT_GE(took, WorldManager::kWriteDeadline - std::chrono::milliseconds(50));
    EXPECT_LT(took, WorldManager::kWriteDeadline + std::chrono::milliseconds(700));
    // Four writes fail but only one line is logged, and it must contain both phrases below.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("could not store the level"), 1u);
    EXPECT_EQ(log.count("kept for the next write"), 1u);
    // The records keep what the save could not store.
    EXPECT_EQ(world.worlds[0]->levels[0]->stars, 3);
    EXPECT_EQ(world.user->coins, coins + 10);

    releaseWriteLock();
    log.clear();
    EXPECT_TRUE(levelCompleteSave(world, 1));
    EXPECT_TRUE(log.lines().empty());
    // Level 0 comes from the save that failed, level 1 from the one that just succeeded.
    EXPECT_EQ(rows("SELECT world, position, stars FROM Levels ORDER BY position"),
              (Rows{{"0", "0", "3"}, {"0", "1", "3"}}));

    WorldManager& again = launch();
    EXPECT_EQ(again.worlds[0]->levels[0]->stars, 3);
    EXPECT_EQ(again.worlds[0]->levels[1]->stars, 3);
    // Both saves count: 2 x 10 coins, 2 x 5 experience, 2 x 1 kills and 2 x 2 shots.
    EXPECT_EQ(again.user->coins, coins + 20);
    EXPECT_EQ(again.user->xp, xp + 10);
    EXPECT_EQ(again.user->killCount, 2);
    EXPECT_EQ(again.user->shotCount, 4);
}

TEST_F(LockedSave, ACompletionGivesUpOnceAndTheNextWriteStoresBothRows) {
    WorldManager& world = launch();
    const int coins = world.user->coins;
    holdWriteLock();
    LevelDescriptor* level = world.worlds[0]->levels[0];
    level->saveState();
    level->setStars(3);
    world.user->addCoins(150);
    world.user->killCount += 2;

    eng::LogCapture log;
    const Clock::time_point start = Clock::now();
    // Level and user go in one call here, so one failure covers both rows.
    EXPECT_FALSE(world.persistLevelCompletion(level, world.user));
    EXPECT_LT(Clock::now() - start, WorldManager::kWriteDeadline + std::chrono::milliseconds(700));
    ASSERT_EQ(log.lines().size(), 1u);
    // The log counts from one: world position 0 and level position 0 read as 1-1.
    EXPECT_EQ(log.count("could not store the completion of the level 1-1"), 1u);
    EXPECT_EQ(log.count("kept for the next write"), 1u);

    releaseWriteLock();
    log.clear();
    // Any later write that succeeds brings the kept level and user rows along.
    PowerUpDescriptor* katana = world.powerUpForType(5);
    // The power-up itself is unchanged; its save only serves as the next write that succeeds.
    ASSERT_NE(katana, nullptr);
    EXPECT_TRUE(world.persistPowerUpDescriptor(katana));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(rows("SELECT world, position, stars FROM Levels"), (Rows{{"0", "0", "3"}}));

    WorldManager& again = launch();
    EXPECT_EQ(again.worlds[0]->levels[0]->stars, 3);
    EXPECT_EQ(again.user->coins, coins + 150);
    EXPECT_EQ(again.user->killCount, 2);
}

TEST_F(LockedSave, EachSaveOutsideAScopeHasItsOwnDeadline) {
    WorldManager& world = launch();
    holdWriteLock();
    eng::LogCapture log;
    const Clock::time_point start = Clock::now();
    world.user->addCoins(1);
    // No SaveScope is open here, so the deadline belongs to this call alone.
    EXPECT_FALSE(world.persistUserDescriptor(world.user));
    EXPECT_LT(Clock::now() - start, WorldManager::kWriteDeadline + std::chrono::milliseconds(700));
    EXPECT_EQ(log.count("could not store the user"), 1u);
    releaseWriteLock();
    // A later write of another record also stores the row kept for the user.
    LevelDescriptor* level = world.worlds[0]->levels[0];
    level->setStars(2);
    EXPECT_TRUE(world.persistLevelDescriptor(level));
    // The level save was the only write after the release, so the added coin can only have come
    // from the row kept for the user.
    EXPECT_EQ(rows("SELECT coins FROM Users"), (Rows{{std::to_string(world.user->coins)}}));
}

TEST_F(LockedSave, AMissionLevelStoresNoRowAndTheClassicLevelKeepsItsStars) {
    WorldManager& world = launch();
    LevelDescriptor* classicFirst = world.worlds[0]->levels[0];
    classicFirst->setStars(1);
    ASSERT_TRUE(world.persistLevelDescriptor(classicFirst));
    // A snapshot with ids, so that a replaced row would show as well as a changed or added one.
    const Rows before = rows("SELECT id, world, position, stars, skipped FROM Levels ORDER BY id");
    // Registered after the classic level was saved, so the one event counted below is the
    // mission's.
    listen(WorldManager::kLevelEvent);

    LevelDescriptor mission;
    // The same position as the classic level saved above: a save that went by position alone would
    // overwrite its 1 star with 3.
    mission.position = 0;
    mission.setStars(3);
    mission.skipped = true;
    eng::LogCapture log;
    EXPECT_FALSE(world.persistLevelDescriptor(&mission));
    EXPECT_EQ(log.count("has no world; no row is stored"), 1u);
    EXPECT_EQ(mission.databaseId, -1);
    // Its notification still goes out.
    ASSERT_EQ(heardOf(WorldManager::kLevelEvent).size(), 1u);
    // The event carries the address of the level itself, so a listener can tell which record was
    // saved.
    EXPECT_EQ(heardOf(WorldManager::kLevelEvent)[0], &mission);
    EXPECT_EQ(rows("SELECT id, world, position, stars, skipped FROM Levels ORDER BY id"), before);

    WorldManager& again = launch();
    // Read back through a new launch, the classic level still has its own star and is not marked
    // as skipped.
    EXPECT_EQ(again.worlds[0]->levels[0]->stars, 1);
    EXPECT_FALSE(again.worlds[0]->levels[0]->skipped);
}

}  // namespace
