/*
 * Follows a connection through its states: never opened, failed to open, open, busy, and closed.
 * Tests of an unopened connection and of object lifetime make their own Database with
 * Database::create in a freshFolder directory and under an autorelease pool scope, which must
 * outlast each use of the pointers. The others get an open db and the run() helper from the
 * TempDatabase fixture. A refused call answers with an empty value (false, null, 0 or ""), so
 * several tests first establish a non-zero state to tell a refusal from a real answer.
 */
#include "TempDatabase.h"

#include <sqlite3.h>

#include <filesystem>

namespace {

std::string freshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dbconn-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable buffer
    // and afterwards holds the final path. On failure the result is an empty string, which callers
    // must check before they build paths from it.
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// A connection that was never opened refuses everything and touches no file.
TEST(ClosedDatabase, RefusesEveryCallWithoutTouchingTheFile) {
    eng::AutoreleasePool::Scope pool;
    std::string folder = freshFolder();
    ASSERT_FALSE(folder.empty());
    std::string path = folder + "/never.sqlite";
    Database* db = Database::create(path);

    EXPECT_FALSE(db->databaseOpened());
    EXPECT_EQ(db->getSqlite3Handle(), nullptr);
    EXPECT_FALSE(db->tableExists("Users"));
    EXPECT_FALSE(db->columnExists("Users", "xp"));
    EXPECT_FALSE(db->executeUpdate("CREATE TABLE Users (id INTEGER PRIMARY KEY)"));
    EXPECT_FALSE(db->executeInsert("INSERT INTO Users DEFAULT VALUES").has_value());
    EXPECT_EQ(db->executeQuery("SELECT 1"), nullptr);
    EXPECT_EQ(db->intForQuery("SELECT 7"), 0);
    EXPECT_EQ(db->stringForQuery("SELECT 'x'"), "");
    EXPECT_EQ(db->lastInsertRowId(), 0);
    EXPECT_EQ(db->changes(), 0);
    EXPECT_FALSE(db->beginTransaction());
    EXPECT_FALSE(db->getInTransaction());
    EXPECT_FALSE(db->goodConnection());
    // validateSQL answers with an error text, and an empty text means valid. Without a connection
    // nothing can be compiled, so the text must not be empty here.
    EXPECT_FALSE(db->validateSQL("SELECT 1").empty());
    EXPECT_EQ(db->lastErrorCode(), 0);
    EXPECT_EQ(db->lastErrorMessage(), "");
    EXPECT_FALSE(db->hadError());
    // Closing a connection that was never opened counts as success, so callers need not ask first.
    EXPECT_TRUE(db->close());
    EXPECT_FALSE(std::filesystem::exists(path));
    std::filesystem::remove_all(folder);
}

TEST(ClosedDatabase, FailedOpenKeepsNoHandleAndALaterOpenWorks) {
    eng::AutoreleasePool::Scope pool;
    std::string folder = freshFolder();
    ASSERT_FALSE(folder.empty());
    std::string path = folder + "/later.sqlite";
    Database* db = Database::create(path);

    // Read-only cannot create the missing file.
    EXPECT_FALSE(db->open(SQLITE_OPEN_READONLY));
    EXPECT_FALSE(db->databaseOpened());
    EXPECT_EQ(db->getSqlite3Handle(), nullptr);

    // The failed attempt must leave the object reusable. Flags of 0 are enough to create the
    // missing file, as the exists() check below confirms.
    EXPECT_TRUE(db->open(0));
    EXPECT_TRUE(db->databaseOpened());
    sqlite3* handle = db->getSqlite3Handle();
    EXPECT_TRUE(db->open(0));  // already open: same handle
    EXPECT_EQ(db->getSqlite3Handle(), handle);
    EXPECT_TRUE(db->goodConnection());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(db->getDatabasePath(), path);

    EXPECT_TRUE(db->close());
    EXPECT_FALSE(db->databaseOpened());
    EXPECT_FALSE(db->goodConnection());
    // A second close has nothing left to do and still answers true.
    EXPECT_TRUE(db->close());
    std::filesystem::remove_all(folder);
}

using OpenDatabase = TempDatabase;

TEST_F(OpenDatabase, RefusesCallsWhileAnotherIsUnderWay) {
    run("CREATE TABLE t (id INTEGER PRIMARY KEY, v)");
    run("INSERT INTO t (v) VALUES (1)");
    // Both values are 1 before the flag is set, so the zeros read below can only come from the
    // refusal.
    ASSERT_EQ(db->lastInsertRowId(), 1);
    ASSERT_EQ(db->changes(), 1);

    // Setting the flag by hand stands for a call in progress; each call below must then give up
    // instead of reaching SQLite.
    db->setInUse(true);
    EXPECT_EQ(db->executeQuery("SELECT v FROM t"), nullptr);
    EXPECT_FALSE(db->executeUpdate("INSERT INTO t (v) VALUES (2)"));
    EXPECT_EQ(db->lastInsertRowId(), 0);
    EXPECT_EQ(db->changes(), 0);
    EXPECT_FALSE(db->tableExists("t"));
    db->setInUse(false);

    // A count of 1 proves that the refused INSERT did not run, and that clearing the flag is
    // enough to make the connection usable again.
    EXPECT_EQ(db->intForQuery("SELECT count(*) FROM t"), 1);
    EXPECT_FALSE(db->getInUse());
}

// The autorelease pool releases in the order objects were made: the connection goes before its
// result set, which must keep it alive (ASan reports any use after free).
TEST(DatabaseOwnership, AResultSetKeepsItsAutoreleasedConnectionAlive) {
    std::string folder = freshFolder();
    ASSERT_FALSE(folder.empty());
    {
        eng::AutoreleasePool::Scope pool;
        Database* db = Database::create(folder + "/own.sqlite");
        ASSERT_TRUE(db->open(0));
        ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (v)"));
        ASSERT_TRUE(db->executeUpdate("INSERT INTO t VALUES (1), (2)"));
        ResultSet* rs = db->executeQuery("SELECT v FROM t");
        ASSERT_NE(rs, nullptr);
        // Stopping on the first of two rows leaves the statement unfinished when the pool drains,
        // so the result set still needs its connection then.
        ASSERT_TRUE(rs->next());
        EXPECT_EQ(rs->getDatabase(), db);
        // Left open: the drain closes it.
    }
    // The folder goes only after the block, when the drain has closed the file inside it.
    std::filesystem::remove_all(folder);
}

TEST_F(OpenDatabase, ClosingTheConnectionClosesItsOpenResultSets) {
    run("CREATE TABLE t (v)");
    run("INSERT INTO t VALUES (1), (2)");
    ResultSet* rs = db->executeQuery("SELECT v FROM t");
    ASSERT_NE(rs, nullptr);
    ASSERT_TRUE(rs->next());

    EXPECT_TRUE(db->close());
    EXPECT_FALSE(db->databaseOpened());
    // The result set object outlives the close, but its statement is gone. Reading column 0 then
    // gives 0, not the 1 of the row it stood on.
    EXPECT_EQ(rs->getStatement(), nullptr);
    EXPECT_FALSE(rs->next());
    EXPECT_EQ(rs->intForColumnIndex(0), 0);
}

TEST_F(OpenDatabase, CloseGivesUpWithinTheRetryLimitWhileAStatementIsUnfinalized) {
    // This statement is prepared on the raw handle, so the Database has no result set for it to
    // close. SQLite will not close a connection that has an unfinalized statement.
    sqlite3_stmt* foreign = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db->getSqlite3Handle(), "SELECT 1", -1, &foreign, nullptr), SQLITE_OK);
    int pauses = 0;
    // The sleeper replaces the real wait between attempts, so the test only counts pauses. With a
    // limit of 1 it is called twice before close() gives up, and the connection stays open and
    // usable.
    db->setRetrySleeper([&] { ++pauses; });
    db->setBusyRetryTimeout(1);

    EXPECT_FALSE(db->close());
    EXPECT_EQ(pauses, 2);
    EXPECT_TRUE(db->databaseOpened());

    // Finalizing the statement removes the only obstacle, so the same close() now succeeds.
    sqlite3_finalize(foreign);
    EXPECT_TRUE(db->close());
    EXPECT_FALSE(db->databaseOpened());
}

TEST(DatabaseFacts, SerializedSqliteCountsAsThreadSafe) {
    // Debian builds SQLite serialized (1); only mode 0 is not thread-safe.
    ASSERT_EQ(sqlite3_threadsafe(), 1);
    EXPECT_TRUE(Database::isThreadSafe());
}

}  // namespace
