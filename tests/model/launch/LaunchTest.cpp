/*
 * Launches the world manager on a temporary folder and checks both the records built in memory and
 * the rows left in the database file. Most tests launch twice: the first launch creates the file,
 * the test then saves through the manager or edits rows by SQL, and the second launch must read
 * that state back. Each launch closes the manager before it and frees its records, so references
 * and pointers from an earlier launch are dead afterwards and values to compare are copied out
 * first. The remaining cases start from an old-format, damaged or unopenable file.
 */
#include "LaunchKit.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <set>

namespace {

using launch::LaunchFixture;
using Rows = std::vector<std::vector<std::string>>;

class LaunchTest : public LaunchFixture {
  protected:
    // A launch that made the file, then `sql` on it, then the launch under test.
    WorldManager& launchWith(const std::string& sql) {
        // The first launch creates the tables that the statement writes to, and the manager is
        // closed before the file is edited, so the second launch has to take the edited rows from
        // the file and not from records still in memory.
        launch();
        closeManager();
        kit::runSql(databasePath(), sql);
        return launch();
    }
};

// Collects the reference ids of the locks with unlockType 8, the ids the tests accept as a next
// unlockable. Being a set, it counts an id shared by two locks once.
std::set<int> experienceLockIds(WorldManager& world) {
    std::set<int> ids;
    for (ContentLockedDescriptor* lock : world.contentLocks)
        if (lock->unlockType == 8) ids.insert(lock->referenceID);
    return ids;
}

TEST_F(LaunchTest, FirstLaunchBuildsBothWorldsAndGrantsTheStart) {
    WorldManager& world = launch();

    ASSERT_EQ(world.worlds.size(), 2u);
    struct WorldCase {
        size_t levels;
        int perPage;
        bool locked;
    };
    // The two sizes add up to the flat list checked below: 420 + 192 = 612.
    const WorldCase worldCases[] = {{420, 20, false}, {192, 16, true}};
    for (size_t w = 0; w < 2; ++w) {
        WorldDescriptor* built = world.worlds[w];
        SCOPED_TRACE(w);
        EXPECT_EQ(built->position, static_cast<int>(w));
        ASSERT_EQ(built->levels.size(), worldCases[w].levels);
        EXPECT_EQ(built->levelsPerPage, worldCases[w].perPage);
        // The lock of a world and the locks of its levels are separate: the second world is
        // locked, yet its level 0 is open, like that of the first.
        EXPECT_EQ(built->locked, worldCases[w].locked);
        EXPECT_FALSE(built->levels[0]->locked);
        EXPECT_TRUE(built->levels[1]->locked);
        EXPECT_EQ(built->levels[0]->previousLevel, nullptr);
        EXPECT_EQ(built->levels.back()->nextLevel, nullptr);
        for (size_t i = 0; i < built->levels.size(); ++i) {
            EXPECT_EQ(built->levels[i]->position, static_cast<int>(i));
            EXPECT_EQ(built->levels[i]->world, built);
            if (i > 0) {
                EXPECT_EQ(built->levels[i]->previousLevel, built->levels[i - 1]);
            }
        }
    }
    EXPECT_EQ(world.worlds[0]->nextWorld, world.worlds[1]);
    EXPECT_EQ(world.worlds[1]->previousWorld, world.worlds[0]);
    EXPECT_EQ(world.levels.size(), 612u);

    EXPECT_EQ(world.user->skips, 2);
    EXPECT_EQ(world.user->coins, 100);
    EXPECT_EQ(world.powerUpForType(5)->count, 1);
    EXPECT_EQ(world.powerUpForType(6)->count, 1);
    EXPECT_EQ(world.powerUpForType(4)->count, 0);

    Rows users = rows(
        "SELECT skips, coins, xp, next_unlockable_cost, next_unlockable_count, next_unlockable_index, "
        "next_unlockable_type FROM Users");
    ASSERT_EQ(users.size(), 1u);
    // Only the first five columns have fixed values. The index and type depend on which lock was
    // picked, so they are checked by rule below.
    EXPECT_EQ(Rows({{users[0].begin(), users[0].begin() + 5}}), (Rows{{"2", "100", "0", "300", "1"}}));
    int index = std::stoi(users[0][5]);
    EXPECT_EQ(experienceLockIds(world).count(index), 1u) << index;
    EXPECT_EQ(experienceLockIds(world).size(), 34u);
    // The stored type follows from the id: an index of 20001 or more must come with type 1, a
    // lower one with type 0. So 20004 would need "1" and 1036 would need "0".
    EXPECT_EQ(users[0][6], index >= 20001 ? "1" : "0");
    EXPECT_EQ(world.user->databaseId, 1);
    EXPECT_EQ(rows("SELECT type, count FROM PowerUps ORDER BY type"), (Rows{{"5", "1"}, {"6", "1"}}));
}

TEST_F(LaunchTest, RestartKeepsTheOnePlayer) {
    WorldManager& first = launch();
    // Copied as plain numbers because the next launch frees the user record that `first` leads to.
    const int index = first.user->nextUnlockableIndex;
    const int type = first.user->nextUnlockableType;

    WorldManager& again = launch();
    EXPECT_EQ(again.user->coins, 100);
    EXPECT_EQ(again.user->skips, 2);
    EXPECT_EQ(again.user->nextUnlockableIndex, index);
    EXPECT_EQ(again.user->nextUnlockableType, type);
    EXPECT_EQ(again.user->nextUnlockableCount, 1);
    EXPECT_EQ(again.powerUpForType(5)->count, 1);
    // An id other than -1 shows that the record is tied to its stored row. Together with the row
    // counts below, this proves that the second launch read the start grant back instead of
    // granting again.
    EXPECT_NE(again.powerUpForType(5)->databaseId, -1);
    EXPECT_EQ(rows("SELECT count(*) FROM Users"), (Rows{{"1"}}));
    EXPECT_EQ(rows("SELECT count(*) FROM PowerUps"), (Rows{{"2"}}));
}

TEST_F(LaunchTest, StoredLevelRowsOpenTheirLevelAndTheNext) {
    struct Case {
        int stars;
        int shown;  // stars of level 5 after the load
    };
    // Zero stars is a stored result, unlike the -1 of an unplayed level, so both cases must open
    // the same levels.
    for (Case c : {Case{3, 3}, Case{0, 0}}) {
        SCOPED_TRACE(c.stars);
        // Each case starts from a new file; otherwise the row inserted by the first case would
        // still be there in the second.
        std::filesystem::remove(databasePath());
        WorldManager& world = launchWith("INSERT INTO Levels (world, position, stars) VALUES (0, 5, " +
                                         std::to_string(c.stars) + ")");
        std::vector<LevelDescriptor*>& levels = world.worlds[0]->levels;
        EXPECT_EQ(levels[5]->stars, c.shown);
        EXPECT_FALSE(levels[5]->locked);
        EXPECT_FALSE(levels[6]->locked);
        EXPECT_TRUE(levels[7]->locked);
        // A row opens its own level and the one after it, nothing before it: level 4 has no row
        // and stays locked although level 5 is open.
        EXPECT_TRUE(levels[4]->locked);
        EXPECT_NE(levels[5]->databaseId, -1);
        // The throwing-star world keeps its own rows.
        EXPECT_TRUE(world.worlds[1]->levels[5]->locked);
    }
}

TEST_F(LaunchTest, StoredWorldRowDecidesTheThrowingStarWorld) {
    // The row with 0 matters too: the world stays locked, but its record must still take the id of
    // the row.
    for (int unlocked : {1, 0}) {
        SCOPED_TRACE(unlocked);
        std::filesystem::remove(databasePath());
        WorldManager& world = launchWith("INSERT INTO Worlds (position, unlocked) VALUES (1, " +
                                         std::to_string(unlocked) + ")");
        EXPECT_EQ(world.worlds[1]->locked, unlocked == 0);
        EXPECT_NE(world.worlds[1]->databaseId, -1);
    }
}

TEST_F(LaunchTest, StoredLockRowsOpenSilently) {
    launch();
    closeManager();
    // Reference 1036 is stored twice on purpose: a duplicate row must load like a single one.
    kit::runSql(databasePath(), "INSERT INTO ContentLocks (reference_id) VALUES (1036), (1036), (20004)");
    // Registered before the launch under test, so an unlock event sent during the load would be
    // recorded and fail the check for silence.
    listen(ContentLockedDescriptor::kUnlockEvent);
    WorldManager& world = launch();
    EXPECT_FALSE(world.characterForType("killer_footballer")->lock->locked());
    EXPECT_FALSE(world.swordForIdentifier("sparks")->lock->locked());
    EXPECT_TRUE(world.characterForType("killer_roman")->lock->locked());
    EXPECT_TRUE(heardOf(ContentLockedDescriptor::kUnlockEvent).empty());
    // An open item is no experience candidate.
    for (CharacterDescriptor* character : world.XPAvailableCharacters()) {
        EXPECT_NE(character->theme->type, "killer_footballer");
    }
}

TEST_F(LaunchTest, AWonLevelSurvivesARestart) {
    WorldManager& world = launch();
    LevelDescriptor* level = world.worlds[0]->levels[0];
    level->setStars(3);
    world.user->addCoins(150);
    ASSERT_TRUE(world.persistLevelDescriptor(level));
    ASSERT_TRUE(world.persistUserDescriptor(world.user));

    WorldManager& again = launch();
    std::vector<LevelDescriptor*>& levels = again.worlds[0]->levels;
    EXPECT_EQ(levels[0]->stars, 3);
    EXPECT_FALSE(levels[1]->locked);
    EXPECT_TRUE(levels[2]->locked);
    // Only level 0 has a row, which opens level 1 as well, so level 1 is the last open one.
    EXPECT_EQ(again.worlds[0]->lastUnlockedLevel(), levels[1]);
    // The 100 coins of the first launch plus the 150 added before the save.
    EXPECT_EQ(again.user->coins, 250);
    // Starts as true so that the check also fails if the callback is never called.
    bool due = true;
    again.showDailyReward([&](bool answer) { due = answer; });
    EXPECT_FALSE(due);
}

// The inserted rows name only some columns. The others must come out as defaults, and a next
// unlockable must be picked and stored in the existing Users row.
TEST_F(LaunchTest, OldFormatFileLoadsItsProgressAndMigratesOnce) {
    kit::makeFromScript(databasePath(),
                        "INSERT INTO Levels (world, position, stars) VALUES (0, 7, 2);"
                        "INSERT INTO Users (skips, kill_count) VALUES (7, 12);"
                        "INSERT INTO PowerUps (type, count) VALUES (5, 3);");
    WorldManager& world = launch();
    EXPECT_EQ(world.worlds[0]->levels[7]->stars, 2);
    EXPECT_FALSE(world.worlds[0]->levels[8]->locked);
    EXPECT_EQ(world.user->skips, 7);
    EXPECT_EQ(world.user->killCount, 12);
    // A returning player: no start grant.
    EXPECT_EQ(world.user->coins, 0);
    EXPECT_EQ(world.powerUpForType(5)->count, 3);
    EXPECT_EQ(world.powerUpForType(6)->count, 0);
    // No row for type 6 may appear, since that would mean the start grant was given to a player
    // who already has a Users row.
    EXPECT_EQ(rows("SELECT type, count FROM PowerUps"), (Rows{{"5", "3"}}));
    EXPECT_EQ(world.user->xp, 0);
    EXPECT_EQ(world.user->dailyRewardIndex, 0);
    EXPECT_EQ(world.user->dailyRewardLastDate, 0);

    Rows users = rows(
        "SELECT skips, kill_count, xp, next_unlockable_cost, next_unlockable_count, "
        "next_unlockable_index FROM Users");
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(Rows({{users[0].begin(), users[0].begin() + 5}}), (Rows{{"7", "12", "0", "300", "1"}}));
    EXPECT_EQ(experienceLockIds(world).count(std::stoi(users[0][5])), 1u);
    const int index = world.user->nextUnlockableIndex;

    closeManager();
    // Opening and loading are done separately here so that the trace is attached before the load
    // runs its statements. An empty result means that the second load neither created nor altered
    // a table.
    WorldManager& second = openManager();
    kit::Trace trace(second.database);
    second.loadDescriptors();
    EXPECT_TRUE(trace.starting({"CREATE", "ALTER"}).empty());
    EXPECT_EQ(second.user->nextUnlockableIndex, index);
    EXPECT_EQ(second.user->nextUnlockableCount, 1);
}

TEST_F(LaunchTest, DamagedDatabaseIsReplacedAndTheLaunchGoesOnAsANewPlayer) {
    WorldManager& first = launch();
    first.worlds[0]->levels[0]->setStars(3);
    first.persistLevelDescriptor(first.worlds[0]->levels[0]);
    closeManager();
    // The file is overwritten whole, without a valid SQLite header, so nothing of the level saved
    // above can be read from it.
    const std::string garbage(8192, 'x');
    kit::writeFile(databasePath(), garbage);

    eng::LogCapture log;
    WorldManager& world = launch();
    // The two phrases are different log texts: exactly one line must say "was damaged" and none
    // may say "is damaged".
    EXPECT_EQ(log.count("is damaged"), 0u);
    EXPECT_EQ(log.count("was damaged"), 1u);
    EXPECT_EQ(world.user->skips, 2);
    EXPECT_EQ(world.user->coins, 100);
    EXPECT_EQ(world.worlds[0]->levels[0]->stars, -1);
    EXPECT_TRUE(world.worlds[0]->levels[1]->locked);
    EXPECT_EQ(rows("SELECT count(*) FROM Users"), (Rows{{"1"}}));
    EXPECT_EQ(rows("SELECT type, count FROM PowerUps ORDER BY type"), (Rows{{"5", "1"}, {"6", "1"}}));

    std::vector<std::string> aside;
    // Searching backwards from position 0 can only match at the start of the name, so this is a
    // prefix test. The rest of the name varies and is not checked.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("database.sqlite.damaged-", 0) == 0)
            aside.push_back(entry.path().string());
    ASSERT_EQ(aside.size(), 1u);
    // The damaged file is moved aside with its bytes unchanged, not deleted.
    EXPECT_EQ(kit::readFile(aside[0]), garbage);

    // The replacement keeps what is saved from now on.
    world.user->addCoins(5);
    world.persistUserDescriptor(world.user);
    WorldManager& again = launch();
    // 100 granted to the new player plus the 5 saved after the replacement.
    EXPECT_EQ(again.user->coins, 105);
    EXPECT_EQ(rows("SELECT count(*) FROM Users"), (Rows{{"1"}}));
}

// A directory stands at the database path, so SQLite cannot open a file there. The launch must
// still build complete records in memory, with the user's id left at -1 because no row exists.
TEST_F(LaunchTest, WithoutADatabaseEveryLaunchIsANewPlayer) {
    // A folder that cannot hold the file.
    std::filesystem::create_directories(databasePath());
    eng::LogCapture log;
    WorldManager& world = launch();
    EXPECT_EQ(world.user->databaseId, -1);
    EXPECT_EQ(world.user->coins, 100);
    EXPECT_FALSE(world.worlds[0]->levels[0]->locked);
    EXPECT_FALSE(world.worlds[1]->levels[0]->locked);
    EXPECT_TRUE(world.worlds[1]->locked);
    EXPECT_NE(world.currentCharacter, nullptr);
    // The next unlockable is picked even though it cannot be stored.
    EXPECT_NE(world.user->nextUnlockableIndex, -1);
    EXPECT_FALSE(log.lines().empty());
}

}  // namespace
