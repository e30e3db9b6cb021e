/*
 * Follows the progress database from launch to stored rows on real SQLite files in the test's
 * folder. Making a WorldManager opens the file named in its options: a missing one is copied from
 * the shipped resource, a damaged one is moved aside and replaced by a copy that takes over the
 * readable rows, and a busy one is left alone. Tests put a file in place first, then launch, then
 * call runMigrations and the row loaders in that order, because the loaders read columns that
 * migrations add. Log captures and statement traces show which path was taken.
 */
#include "../locks/ProgressFixture.h"
#include "DatabaseKit.h"

#include "engine/base/Log.h"
#include "model/database/Database.h"
#include "model/levels/LevelDescriptor.h"
#include "model/records/OnlineMiniGameDescriptor.h"
#include "model/records/PowerUpDescriptor.h"
#include "model/records/UserDescriptor.h"

#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

// The order matters to the tests: entries 0 to 3 create tables and entry 4 adds the draws column
// to the table made by entry 2. The trace is compared with these texts character by character, so
// even the missing blank before 'id' counts.
const std::vector<std::string> kMigrationTexts = {
    "CREATE TABLE 'SeasonGifts' ('season' INTEGER, 'reference_id' INTEGER, 'id' INTEGER PRIMARY KEY "
    "AUTOINCREMENT NOT NULL)",
    "CREATE TABLE 'MiniGames' ('score' INTEGER, 'reference_id' INTEGER,'id' INTEGER PRIMARY KEY "
    "AUTOINCREMENT NOT NULL)",
    "CREATE TABLE 'OnlineMiniGames' ('score' INTEGER, 'wins' INTEGER, 'loses' INTEGER, 'reference_id' "
    "INTEGER,'id' "
    "INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL)",
    "CREATE TABLE 'ContentLocks' ('reference_id' INTEGER,'id' INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL)",
    "ALTER TABLE 'OnlineMiniGames' ADD COLUMN 'draws' INTEGER",
    "ALTER TABLE 'Users' ADD COLUMN 'daily_reward_last_date' DATETIME",
    "ALTER TABLE 'Users' ADD COLUMN 'daily_reward_index' INTEGER",
    "ALTER TABLE 'Users' ADD COLUMN 'coins' INTEGER",
    "ALTER TABLE 'Users' ADD COLUMN 'xp' INTEGER DEFAULT 0",
    "ALTER TABLE 'Users' ADD COLUMN 'next_unlockable_index' INTEGER DEFAULT -1",
    "ALTER TABLE 'Users' ADD COLUMN 'next_unlockable_cost' INTEGER DEFAULT 0",
    "ALTER TABLE 'Users' ADD COLUMN 'next_unlockable_count' INTEGER DEFAULT 0",
    "ALTER TABLE 'Users' ADD COLUMN 'next_unlockable_type' INTEGER DEFAULT 0",
};

class ProgressDatabaseTest : public ProgressFixture {
  protected:
    Database* db() { return manager->database; }
    // A second manager on a file of the test's folder, made after the file was put in place.
    std::unique_ptr<WorldManager> launch(const ProgressDatabase::Options& o) {
        // The options must name another file than the fixture's, or its manager must be gone
        // first, as two managers would otherwise share one database.
        return std::make_unique<WorldManager>(o);
    }
    // The database the build made into its resource folder.
    std::string resourcePath() const { return eng::testkit::gameResourceFolder() + "database.sqlite"; }
};

// Compares the CREATE texts of the built resource with a file made from the script on the spot, so
// a resource that was not rebuilt after a change of the script fails here.
TEST_F(ProgressDatabaseTest, BuiltResourceIsTheScriptWithoutRows) {
    std::string memory = folder + "/from-script.sqlite";
    kit::makeFromScript(memory);
    auto expected = kit::tableTexts(memory);
    ASSERT_EQ(expected.size(), 7u);
    EXPECT_EQ(kit::tableTexts(resourcePath()), expected);
    EXPECT_FALSE(fs::exists(resourcePath() + "-wal"));

    Database* shipped = Database::create(resourcePath());
    // Opened read-only so that the test cannot change the resource that other tests copy.
    ASSERT_TRUE(shipped->open(SQLITE_OPEN_READONLY));
    // The shipped file keeps a rollback journal; the switch to write-ahead logging shows only on
    // the copy opened at launch.
    EXPECT_EQ(shipped->stringForQuery("PRAGMA journal_mode"), "delete");
    for (const auto& table : expected)
        EXPECT_EQ(shipped->intForQuery("SELECT count(*) FROM " + table.first), 0) << table.first;
    std::vector<std::string> userColumns;
    ResultSet* columns = shipped->getTableSchema("Users");
    while (columns && columns->next()) userColumns.push_back(columns->stringForColumn("name"));
    // Just the base columns: coins, xp and the unlockable fields come from the migrations, even on
    // a fresh install.
    EXPECT_EQ(userColumns, (std::vector<std::string>{"id", "skips", "kill_count", "shot_count",
                                                     "playing_time", "headshot_count", "tickets"}));
    shipped->close();
}

TEST_F(ProgressDatabaseTest, FirstLaunchCopiesAndRunsEveryMigration) {
    // The file header is 16 bytes including a final NUL, so the string needs its explicit length;
    // without it the comparison text would end after 15.
    EXPECT_EQ(kit::readFile(folder + "/database.sqlite").substr(0, 16), std::string("SQLite format 3\0", 16));
    kit::Trace trace(db());
    manager->runMigrations();
    EXPECT_EQ(trace.starting({"CREATE", "ALTER"}), kMigrationTexts);

    auto texts = kit::tableTexts(db());
    std::map<std::string, std::string> byName(texts.begin(), texts.end());
    for (int i = 0; i < 4; ++i) {
        // The opening words up to the first quote are 14 characters long, so the name starts at
        // index 14 and runs to the next quote. For SeasonGifts that quote is at 25, which gives a
        // length of 11.
        std::string name = kMigrationTexts[i].substr(14, kMigrationTexts[i].find('\'', 14) - 14);
        std::string expected = kMigrationTexts[i];
        // SQLite records an added column by writing its definition into the stored CREATE text,
        // here just before the closing parenthesis.
        if (name == "OnlineMiniGames") expected.insert(expected.size() - 1, ", 'draws' INTEGER");
        EXPECT_EQ(byName[name], expected) << name;
    }
    std::string users = byName["Users"];
    EXPECT_EQ(
        users.substr(users.find("tickets INTEGER DEFAULT 0")),
        "tickets INTEGER DEFAULT 0, 'daily_reward_last_date' DATETIME, 'daily_reward_index' INTEGER, 'coins' "
        "INTEGER, 'xp' INTEGER DEFAULT 0, 'next_unlockable_index' INTEGER DEFAULT -1, 'next_unlockable_cost' "
        "INTEGER DEFAULT 0, 'next_unlockable_count' INTEGER DEFAULT 0, 'next_unlockable_type' INTEGER "
        "DEFAULT 0)");

    // A row with only its base values reads the added columns' defaults.
    ASSERT_TRUE(db()->executeUpdate("INSERT INTO Users (skips) VALUES (1)"));
    // The row was inserted with skips alone. nextUnlockableIndex reads -1 from the column's
    // default, while coins has no default, so its NULL is read as 0.
    UserDescriptor user;
    ASSERT_TRUE(manager->loadUserRow(&user));
    EXPECT_EQ(user.xp, 0);
    EXPECT_EQ(user.nextUnlockableIndex, -1);
    EXPECT_EQ(user.coins, 0);
    EXPECT_EQ(user.skips, 1);
}

TEST_F(ProgressDatabaseTest, SecondLaunchRunsNoMigrationAndKeepsTheSchema) {
    manager->runMigrations();
    auto before = kit::tableTexts(db());
    // The first manager must be gone before the file is opened again, as in a real restart. The
    // shared pointer is cleared before the manager it points to is destroyed.
    pool.pool().drain();
    WorldManager::setSharedInstance(nullptr);
    manager.reset();

    manager = launch(options());
    WorldManager::setSharedInstance(manager.get());
    kit::Trace trace(db());
    manager->runMigrations();
    EXPECT_TRUE(trace.starting({"CREATE", "ALTER"}).empty());
    // Guards the check above: a trace that had recorded nothing would also show no CREATE or
    // ALTER.
    EXPECT_FALSE(trace.statements.empty());
    EXPECT_EQ(kit::tableTexts(db()), before);
}

TEST_F(ProgressDatabaseTest, OnlyTheMissingDrawsColumnIsAdded) {
    std::string path = folder + "/draws.sqlite";
    std::string all;
    // Applies every migration but the draws column, so the file looks like one from a player who
    // stopped just before it. Each migration is thus decided by what the file lacks, not by a
    // count of those already run.
    for (size_t i = 0; i < kMigrationTexts.size(); ++i)
        if (i != 4) all += kMigrationTexts[i] + ";\n";
    kit::makeFromScript(path, all);
    auto other = launch(options("draws.sqlite"));
    kit::Trace trace(other->database);
    other->runMigrations();
    EXPECT_EQ(trace.starting({"CREATE", "ALTER"}), std::vector<std::string>{kMigrationTexts[4]});
}

TEST_F(ProgressDatabaseTest, OldFileKeepsEveryRowThroughTheMigrations) {
    std::string path = folder + "/old.sqlite";
    kit::makeFromScript(
        path,
        "INSERT INTO Levels (world, position, stars, skipped) VALUES (0, 5, 3, 0), (1, 2, 1, 1);"
        "INSERT INTO Users (skips, kill_count, shot_count, playing_time, headshot_count, tickets) "
        "VALUES (4, 9, 30, 81.25, 2, 6);"
        "INSERT INTO PowerUps (type, count) VALUES (5, 3), (6, 1);"
        "INSERT INTO Worlds (position, unlocked) VALUES (1, 1);");
    auto other = launch(options("old.sqlite"));
    other->runMigrations();
    // The second world starts locked unless its row says otherwise; the Worlds row above is what
    // opens it.
    TestWorld shuriken(1, 192, 16);
    other->worlds = {classic.world.get(), shuriken.world.get()};
    other->loadWorldRows();
    other->loadLevelRows(classic.world.get());
    other->loadLevelRows(shuriken.world.get());
    EXPECT_FALSE(shuriken.world->locked);
    EXPECT_EQ(classic.at(5).stars, 3);
    // Level 6 has no row. It is open because the stored win of level 5 opens the next one.
    EXPECT_FALSE(classic.at(6).locked);
    EXPECT_EQ(classic.at(5).databaseId, 1);
    EXPECT_EQ(shuriken.at(2).stars, 1);
    EXPECT_TRUE(shuriken.at(2).skipped);

    UserDescriptor user;
    ASSERT_TRUE(other->loadUserRow(&user));
    EXPECT_EQ(user.databaseId, 1);
    EXPECT_EQ(user.skips, 4);
    EXPECT_EQ(user.killCount, 9);
    EXPECT_EQ(user.shotCount, 30);
    // 81.25 has an exact binary form, so it must come back without rounding.
    EXPECT_DOUBLE_EQ(user.playingTime, 81.25);
    EXPECT_EQ(user.headshotCount, 2);
    EXPECT_EQ(user.tickets, 6);
    EXPECT_EQ(user.nextUnlockableIndex, -1);

    std::unique_ptr<PowerUpDescriptor> katana(PowerUpDescriptor::powerUpWithType(5));
    std::unique_ptr<PowerUpDescriptor> star(PowerUpDescriptor::powerUpWithType(6));
    other->powerUps = {katana.get(), star.get()};
    other->loadPowerUpRows();
    EXPECT_EQ(katana->count, 3);
    EXPECT_EQ(star->count, 1);
    // The row's id is kept along with the count, so that a later save updates this row: type 6 was
    // inserted second and has id 2.
    EXPECT_EQ(star->databaseId, 2);
    // The worlds and power-ups are destroyed before `other`, which was declared earlier, so its
    // lists must let go of them.
    other->worlds.clear();
    other->powerUps.clear();
}

TEST_F(ProgressDatabaseTest, FirstCopyDropsTheLogOfAnEarlierFile) {
    // An earlier file's log, left behind after its database went away.
    std::string earlier = folder + "/earlier.sqlite";
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(earlier.c_str(), &writer), SQLITE_OK);
    // Without automatic checkpoints the table and its row stay in the log file instead of moving
    // into the database.
    ASSERT_EQ(sqlite3_exec(writer,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE Stale (x);"
                           "INSERT INTO Stale VALUES (1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Read while the writer is still open, because SQLite empties the log into the database and
    // deletes it when the last connection closes.
    std::string log = kit::readFile(earlier + "-wal");
    ASSERT_FALSE(log.empty());
    sqlite3_close(writer);
    std::string path = folder + "/fresh.sqlite";
    // A log with valid content beside a database that does not exist yet. If the copy left it
    // there, SQLite could replay it over the new file and bring in the table Stale.
    kit::writeFile(path + "-wal", log);

    eng::LogCapture lines;
    auto other = launch(options("fresh.sqlite"));
    ASSERT_TRUE(other->database->databaseOpened());
    // The message takes the first line only when the expectation fails, and then there is one.
    EXPECT_TRUE(lines.lines().empty()) << lines.lines()[0];
    EXPECT_EQ(kit::tableTexts(other->database), kit::tableTexts(resourcePath()));
}

// The parameter is the number of bytes written before the cut; -1 stands for all but the last
// byte.
class CutCopy : public ProgressDatabaseTest, public ::testing::WithParamInterface<long> {};

TEST_P(CutCopy, LeavesNoDatabaseAndTheNextLaunchCopiesAWholeOne) {
    std::string shipped = kit::readFile(resourcePath());
    size_t cut = GetParam() < 0 ? shipped.size() - 1 : static_cast<size_t>(GetParam());
    ProgressDatabase::Options o = options("cut.sqlite");
    // Stops like a killed process: part of the temporary file written, no rename.
    o.writer = [&](const std::string& path, const void* data, size_t) {
        fs::path target(path);
        // Uses the hidden name with the .tmp- part that the next launch looks for when it clears
        // leftovers; another pattern would leave the file in place and fail the check further
        // down.
        kit::writeFile((target.parent_path() / ("." + target.filename().string() + ".tmp-Kill01")).string(),
                       std::string(static_cast<const char*>(data), cut));
        // Reports failure, so the launch must not treat the partial file as a database.
        return false;
    };
    {
        eng::LogCapture log;
        auto killed = launch(o);
        EXPECT_FALSE(killed->database->databaseOpened());
        // The real path stays empty. A partial file there would be taken for the player's own at
        // the next launch.
        EXPECT_FALSE(fs::exists(o.path));
        EXPECT_EQ(log.count("could not copy"), 1u);
    }
    // These options carry no writer of the test's, so the copy is made in full this time.
    auto next = launch(options("cut.sqlite"));
    EXPECT_TRUE(next->database->databaseOpened());
    EXPECT_FALSE(fs::exists(folder + "/.cut.sqlite.tmp-Kill01"));
    EXPECT_EQ(kit::tableTexts(next->database), kit::tableTexts(resourcePath()));
    std::string reason;
    EXPECT_EQ(ProgressDatabase::check(next->database, true, reason), ProgressDatabase::Check::Healthy)
        << reason;
}

INSTANTIATE_TEST_SUITE_P(Bytes, CutCopy, ::testing::Values(0L, 1L, 4096L, -1L),
                         [](const ::testing::TestParamInfo<long>& info) {
                             // Test names may hold only letters, digits and underscores, so -1
                             // needs a word of its own.
                             return info.param < 0 ? std::string("AllButTheLastByte")
                                                   : "First" + std::to_string(info.param) + "Bytes";
                         });

struct Damage {
    const char* name;
    // Makes the damaged file at the path.
    void (*make)(const std::string& path);
    // What the fresh copy holds afterwards, carried over from the damaged file (-1: not checked).
    int users;
    // 600 when the table survived, 0 when its root page is gone.
    int levels;
    int otherRows;  // PowerUps and ContentLocks
    // No table of the damaged file can be read: a line says that nothing was carried over.
    bool unreadable = false;
};

// Test names and failure messages show this instead of the bytes of the case.
void PrintTo(const Damage& c, std::ostream* os) {
    *os << c.name;
}

// A played file: the migrated tables, a player with 777 coins and an unlocked skin, two power-ups
// and 600 won levels.
void fillWithRows(const std::string& path) {
    std::string rows;
    for (const std::string& migration : kMigrationTexts) rows += migration + ";";
    // One transaction for all the rows; otherwise each of the 600 inserts would be committed to
    // disk on its own.
    rows += "BEGIN;INSERT INTO Users (skips, coins, xp) VALUES (4, 777, 55);"
            "INSERT INTO ContentLocks (reference_id) VALUES (1036);"
            "INSERT INTO PowerUps (type, count) VALUES (5, 2), (6, 3);";
    for (int i = 0; i < 600; ++i)
        rows += "INSERT INTO Levels (world, position, stars) VALUES (0, " + std::to_string(i) + ", 3);";
    kit::makeFromScript(path, rows + "COMMIT;");
}

// Zeroes the first page of the table's tree (its root).
void zeroRootPage(const std::string& path, const std::string& table) {
    fillWithRows(path);
    Database* db = new Database(path);
    ASSERT_TRUE(db->open(0));
    // Asked from the file itself, since the root's number depends on the order in which the script
    // made its tables.
    int root = db->intForQuery("SELECT rootpage FROM sqlite_master WHERE name=?", table);
    int pageSize = db->intForQuery("PRAGMA page_size");
    // Closed before the bytes are read and rewritten, so no connection holds pages of the old
    // content.
    db->close();
    db->release();
    std::string bytes = kit::readFile(path);
    // A file that could not be built has no such page to zero.
    ASSERT_GT(root, 0);
    ASSERT_GT(pageSize, 0);
    ASSERT_LE(static_cast<size_t>(root) * static_cast<size_t>(pageSize), bytes.size());
    // Pages are numbered from 1, so page n starts at (n - 1) * pageSize: root 5 with pages of 4096
    // bytes covers bytes 16384 to 20479.
    std::fill_n(bytes.begin() + (root - 1) * pageSize, pageSize, '\0');
    kit::writeFile(path, bytes);
}

class DamagedFiles : public ProgressDatabaseTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFiles, AreMovedAsideWithTheirLogAndAFreshCopyOpens) {
    std::string path = folder + "/damaged.sqlite";
    GetParam().make(path);
    // Taken before the launch, as the reference for the file that is moved aside.
    std::string damagedBytes = kit::readFile(path);
    // The log has to move together with its database: left behind, it would lie beside the fresh
    // copy.
    kit::writeFile(path + "-wal", "not a log");
    ProgressDatabase::Options o = options("damaged.sqlite");
    // A fixed clock makes the new name predictable: 1700000000 seconds after 1970 is 2023-11-14
    // 22:13:20 UTC, the stamp in `aside`.
    o.now = [] { return int64_t{1700000000}; };
    std::string aside = path + ".damaged-20231114T221320Z";

    eng::LogCapture log;
    auto other = launch(o);
    ASSERT_TRUE(other->database->databaseOpened());
    const Damage& d = GetParam();
    // False also for NoUsersTable, whose other tables can be read but hold no rows. It gets the
    // move-aside line alone, whereas an unreadable file gets a second one.
    const bool carried = d.users > 0 || d.levels > 0 || d.otherRows > 0;
    // The move-aside line, and one line for the rows carried over when there were any, or for
    // a file of which no table could be read.
    if (d.users >= 0) {
        ASSERT_EQ(log.lines().size(), carried || d.unreadable ? 2u : 1u);
    }
    EXPECT_NE(log.lines()[0].find(aside), std::string::npos) << log.lines()[0];
    // The reason is said once, not as SQLite's code text followed by the same message.
    const std::string line = log.lines()[0];
    // The text "damaged (" is 9 characters long, so `open` is the first character of the reason
    // and `close` the end of it.
    const size_t open = line.find("damaged (") + 9, close = line.find("); moved aside");
    ASSERT_NE(close, std::string::npos) << line;
    const std::string said = line.substr(open, close - open);
    const size_t colon = said.find(": ");
    // Splits the reason at its first colon and compares both halves: "x: x" fails, while "x: y" or
    // a reason without a colon passes.
    EXPECT_FALSE(colon != std::string::npos && said.substr(0, colon) == said.substr(colon + 2)) << line;
    if (carried) {
        EXPECT_EQ(log.count("carried over from " + aside), 1u);
    }
    if (d.users >= 0) EXPECT_EQ(log.count("no table of " + aside + " could be read"), d.unreadable ? 1u : 0u);
    // The file kept for the player is untouched.
    EXPECT_EQ(kit::readFile(aside), damagedBytes);
    EXPECT_EQ(kit::readFile(aside + "-wal"), "not a log");
    // The temporary file used for carrying rows over must not outlast the launch.
    EXPECT_FALSE(fs::exists(folder + "/.damaged.sqlite.tmp-carry"));
    // The script's seven tables, the four that migrations create and SQLite's sqlite_sequence. The
    // test never calls runMigrations, so the launch itself has migrated the copy to make room for
    // the carried rows.
    EXPECT_EQ(kit::tableNames(other->database).size(), 12u);
    EXPECT_EQ(other->database->stringForQuery("PRAGMA journal_mode"), "wal");
    std::string reason;
    EXPECT_EQ(ProgressDatabase::check(other->database, true, reason), ProgressDatabase::Check::Healthy) << reason;

    if (d.users >= 0) {
        EXPECT_EQ(other->database->intForQuery("SELECT count(*) FROM Users"), d.users);
        EXPECT_EQ(other->database->intForQuery("SELECT count(*) FROM Levels"), d.levels);
        EXPECT_EQ(other->database->intForQuery("SELECT (SELECT count(*) FROM PowerUps) + "
                                               "(SELECT count(*) FROM ContentLocks)"),
                  d.otherRows);
    }
    // The values come from fillWithRows. Coins and xp are migrated columns, so they show that more
    // than the base columns was carried over.
    if (d.users > 0) {
        UserDescriptor user;
        ASSERT_TRUE(other->loadUserRow(&user));
        EXPECT_EQ(user.coins, 777);
        EXPECT_EQ(user.skips, 4);
        EXPECT_EQ(user.xp, 55);
        EXPECT_EQ(other->database->intForQuery("SELECT reference_id FROM ContentLocks"), 1036);
    }
    if (d.levels > 0) {
        EXPECT_EQ(other->database->intForQuery("SELECT count(*) FROM Levels WHERE stars=3 AND world=0"), d.levels);
        if (carried) {
            EXPECT_EQ(log.count("Levels " + std::to_string(d.levels) + " saved, 0 lost"), 1u);
        }
    }
    // Only ZeroedTablePage comes here. With the root of Levels gone, the number of lost rows
    // cannot be known, so the line says "the rest" instead of a count.
    if (d.users == 1 && d.levels == 0) {
        EXPECT_EQ(log.count("Levels 0 saved, the rest unreadable"), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedFiles,
    ::testing::Values(Damage{"RandomBytes",
                             [](const std::string& path) {
                                 // The fixed seed gives the same bytes on each run, so a failure
                                 // can be repeated.
                                 std::mt19937 random(7);
                                 std::string bytes(8192, '\0');
                                 for (char& byte : bytes) byte = static_cast<char>(random());
                                 kit::writeFile(path, bytes);
                             },
                             0, 0, 0, true},
                      Damage{"ZeroedTablePage", [](const std::string& path) { zeroRootPage(path, "Levels"); },
                             1, 0, 3},
                      Damage{"ZeroedUsersPage", [](const std::string& path) { zeroRootPage(path, "Users"); }, 0,
                             600, 3},
                      Damage{"CutShortByAPage",
                             [](const std::string& path) {
                                 fillWithRows(path);
                                 // Which rows survive depends on what the last 4096 bytes held, so
                                 // this case checks the move and the fresh copy but not the rows
                                 // or the number of log lines.
                                 fs::resize_file(path, fs::file_size(path) - 4096);
                             },
                             -1, -1, -1},
                      Damage{"EmptyFile", [](const std::string& path) { kit::writeFile(path, ""); }, 0, 0, 0, true},
                      Damage{
                          "NoUsersTable",
                          [](const std::string& path) { kit::makeFromScript(path, "DROP TABLE Users;"); }, 0, 0,
                          0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressDatabaseTest, MissingResourceGivesAnEmptyDatabaseThatStillRuns) {
    ProgressDatabase::Options o = options("empty.sqlite");
    o.resourceName = "no-such-resource.sqlite";
    eng::LogCapture log;
    auto other = launch(o);
    ASSERT_TRUE(other->database->databaseOpened());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("no resource no-such-resource.sqlite"), 1u);

    log.clear();
    other->runMigrations();
    // The four created tables need nothing from the script. SQLite adds sqlite_sequence by itself,
    // because their ids use AUTOINCREMENT.
    EXPECT_EQ(kit::tableNames(other->database),
              (std::vector<std::string>{"ContentLocks", "MiniGames", "OnlineMiniGames", "SeasonGifts",
                                        "sqlite_sequence"}));
    EXPECT_EQ(log.lines().size(), 8u);
    // Eight of the thirteen migrations alter Users, which does not exist here. Each fails with its
    // own line and the rest still run; the draws column succeeds, as its table was just created.
    EXPECT_EQ(log.count("migration failed (ALTER TABLE 'Users'"), 8u);

    UserDescriptor user;
    EXPECT_FALSE(other->loadUserRow(&user));
    EXPECT_FALSE(other->persistUserDescriptor(&user));
    // A failed save leaves the id at -1, so the record is not mistaken for one that has a row.
    EXPECT_EQ(user.databaseId, -1);
    std::unique_ptr<PowerUpDescriptor> katana(PowerUpDescriptor::powerUpWithType(5));
    EXPECT_FALSE(other->persistPowerUpDescriptor(katana.get()));
    EXPECT_EQ(katana->databaseId, -1);
}

TEST_F(ProgressDatabaseTest, UnusableFolderGivesNoHandleAndDefaults) {
    // A plain file stands where the folder should be, so nothing can be created or opened below
    // it.
    kit::writeFile(folder + "/not-a-folder", "x");
    ProgressDatabase::Options o;
    o.path = folder + "/not-a-folder/database.sqlite";
    eng::LogCapture log;
    auto other = launch(o);
    EXPECT_FALSE(other->database->databaseOpened());
    EXPECT_EQ(log.lines().size(), 1u);
    // Without an open database these calls must return instead of crashing: loads and saves report
    // false and the record keeps its defaults.
    other->runMigrations();
    UserDescriptor user;
    EXPECT_FALSE(other->loadUserRow(&user));
    other->loadPowerUpRows();
    EXPECT_FALSE(other->persistUserDescriptor(&user));
    EXPECT_EQ(user.databaseId, -1);
}

TEST_F(ProgressDatabaseTest, OpenSwitchesToWriteAheadLogWithFullSync) {
    EXPECT_EQ(db()->stringForQuery("PRAGMA journal_mode"), "wal");
    // SQLite reports FULL as 2, which syncs the log at each commit.
    EXPECT_EQ(db()->intForQuery("PRAGMA synchronous"), 2);
    EXPECT_EQ(db()->getBusyRetryTimeout(), 250);
}

TEST_F(ProgressDatabaseTest, BusyFileIsNotDamageAndStays) {
    std::string path = folder + "/busy.sqlite";
    kit::makeFromScript(path, "INSERT INTO Users (skips) VALUES (3);");
    std::string before = kit::readFile(path);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    // Holds the file's exclusive lock, so the launch can neither read nor check it. Such a file
    // may be perfectly healthy, and moving it aside would cost the player the progress in it.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ProgressDatabase::Options o = options("busy.sqlite");
    // Keeps the wait short, as the lock is not released during the launch.
    o.busyRetryTimeout = 1;
    {
        eng::LogCapture log;
        auto other = launch(o);
        EXPECT_FALSE(other->database->databaseOpened());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("cannot check"), std::string::npos) << log.lines()[0];
    }
    // Nothing was written under the lock, so the bytes compared next must equal those read at the
    // start.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(kit::readFile(path), before);
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().string().find(".damaged-"), std::string::npos) << entry.path();
}

// A file without the migrated tables is old, not damaged: it opens in place with its row and
// without a log line.
TEST_F(ProgressDatabaseTest, HealthyOldFileIsNeverReplaced) {
    std::string path = folder + "/kept.sqlite";
    kit::makeFromScript(path, "INSERT INTO Users (skips) VALUES (9);");
    eng::LogCapture log;
    auto other = launch(options("kept.sqlite"));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(other->database->intForQuery("SELECT skips FROM Users"), 9);
}

}  // namespace
