/*
 * Puts out-of-range numbers into a real progress database and checks what the next launch makes of
 * them. Each case pairs an SQL edit with the number of log lines it should cause and a check on
 * the loaded world. A case takes two launches: the first creates the file and its rows, the
 * manager is closed, the SQL runs, and the second launch loads the edited rows. The log capture
 * starts after the edit, so what the first launch logs does not count.
 */
#include "LaunchKit.h"

#include "engine/base/Log.h"

#include <climits>
#include <functional>

namespace {

using launch::LaunchFixture;

// Rows a damaged or edited file may hold, written by the test into a real file after a first
// launch, then read by the next launch's load sequence.
class StoredNumbers : public LaunchFixture {};

TEST_F(StoredNumbers, HostileRowsAreClampedToTheirMeaningWithOneLinePerRow) {
    struct Case {
        const char* name;
        const char* sql;
        // Counts rows, not columns: HugeExperienceAndCoins damages three columns of the one Users
        // row and expects 1.
        size_t damagedRows;  // log lines expected
        std::function<void(WorldManager&)> check;
    };
    const Case cases[] = {
        {"StarsBeyondThree",
         "INSERT INTO Levels (world, position, stars) VALUES (0, 5, 2147483647), (0, 6, 9e300), (0, 7, 2)", 2,
         [](WorldManager& world) {
             // 2147483647 fits an int and is still cut, because the limit is what stars mean, not
             // what the type holds.
             EXPECT_EQ(world.worlds[0]->levels[5]->stars, 3);
             EXPECT_EQ(world.worlds[0]->levels[6]->stars, 3);
             EXPECT_EQ(world.worlds[0]->levels[7]->stars, 2);
             // The sum uses the clamped values: 3 + 3 + 2 = 8.
             EXPECT_EQ(world.numberOfSpecialComplete(), 8);
         }},
        {"NegativeStars", "INSERT INTO Levels (world, position, stars) VALUES (1, 3, -2147483648)", 1,
         [](WorldManager& world) {
             EXPECT_EQ(world.worlds[1]->levels[3]->stars, 0);
             EXPECT_EQ(world.numberOfSpecialComplete(), 0);
         }},
        {"HugeExperienceAndCoins", "UPDATE Users SET xp=1e300, coins=99999999999, tickets=-4", 1,
         [](WorldManager& world) {
             EXPECT_EQ(world.user->xp, INT_MAX);
             EXPECT_EQ(world.user->coins, INT_MAX);
             EXPECT_EQ(world.user->tickets, 0);
             // Sums stop at the end instead of wrapping.
             world.user->addCoins(10);
             world.user->addXP(10);
             EXPECT_EQ(world.user->coins, INT_MAX);
             EXPECT_EQ(world.user->xp, INT_MAX);
         }},
        {"UnlockCountAtTheEnd", "UPDATE Users SET next_unlockable_count=2147483647, next_unlockable_index=-1", 0,
         [](WorldManager& world) {
             // The launch picks the next unlock and counts it: the count stays at its end.
             EXPECT_EQ(world.user->nextUnlockableCount, INT_MAX);
             // Both stored values are in range, -1 being a valid index for no pick yet, so no line
             // is expected.
             EXPECT_NE(world.user->nextUnlockableIndex, -1);
             EXPECT_EQ(world.user->nextUnlockableCost, 800);
         }},
        {"CountersAndTimeOutOfRange",
         "UPDATE Users SET kill_count=-1, shot_count=1e20, playing_time=-5, headshot_count=3, "
         "next_unlockable_type=7",
         1,
         [](WorldManager& world) {
             EXPECT_EQ(world.user->killCount, 0);
             EXPECT_EQ(world.user->shotCount, INT_MAX);
             EXPECT_EQ(world.user->playingTime, 0.0);
             // A good column beside damaged ones in the same row keeps its value.
             EXPECT_EQ(world.user->headshotCount, 3);
             EXPECT_EQ(world.user->nextUnlockableType, 1);
         }},
        {"PowerUpCounts", "UPDATE PowerUps SET count=1e300 WHERE type=5; UPDATE PowerUps SET count=-3 WHERE type=6",
         2,
         [](WorldManager& world) {
             EXPECT_EQ(world.powerUpForType(PowerUpTypeGoldenKatana)->count, INT_MAX);
             EXPECT_EQ(world.powerUpForType(PowerUpTypeGoldenShuriken)->count, 0);
         }},
        {"RowsInRangeAreQuiet", "UPDATE Users SET coins=2147483647, xp=0, kill_count=12", 0,
         [](WorldManager& world) {
             EXPECT_EQ(world.user->coins, INT_MAX);
             EXPECT_EQ(world.user->killCount, 12);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the edits of the previous case would still be in the file.
        std::filesystem::remove(databasePath());
        launch();
        closeManager();
        kit::runSql(databasePath(), c.sql);
        eng::LogCapture log;
        WorldManager& world = launch();
        EXPECT_EQ(log.count("holds values out of range"), c.damagedRows);
        // The total equals the count above, so the launch logged no other line either.
        EXPECT_EQ(log.lines().size(), c.damagedRows);
        c.check(world);
    }
}

}  // namespace
