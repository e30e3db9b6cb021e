#include "TempDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace {

// A second connection to the same file that holds a write transaction.
class BusyRetry : public TempDatabase {
  protected:
    void SetUp() override {
        TempDatabase::SetUp();
        run("CREATE TABLE t (v)");
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        // The holder itself waits out any contention, so its COMMIT always lands.
        sqlite3_busy_timeout(other, 5000);
        db->setRetrySleeper([this] { ++pauses; });
    }
    void TearDown() override {
        sqlite3_close(other);
        TempDatabase::TearDown();
    }
    void holdLock(const char* begin) {
        ASSERT_EQ(sqlite3_exec(other, begin, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void releaseLock() { ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK); }

    sqlite3* other = nullptr;
    int pauses = 0;
};

TEST_F(BusyRetry, ALimitOfTAllowsTPlusTwoAttempts) {
    holdLock("BEGIN EXCLUSIVE");
    for (int limit : {1, 2, 5}) {
        SCOPED_TRACE(limit);
        pauses = 0;
        db->setBusyRetryTimeout(limit);
        EXPECT_FALSE(db->executeUpdate("INSERT INTO t VALUES (?)", limit));
        // Every attempt answered busy; a pause comes between two attempts, none after the last.
        EXPECT_EQ(pauses, limit + 1);
        EXPECT_EQ(db->lastErrorCode(), SQLITE_BUSY);
        EXPECT_FALSE(db->getInUse());
    }
    releaseLock();
    EXPECT_EQ(db->intForQuery("SELECT count(*) FROM t"), 0);
    pauses = 0;
    EXPECT_TRUE(db->executeUpdate("INSERT INTO t VALUES (?)", 9));
    EXPECT_EQ(pauses, 0);
}

TEST_F(BusyRetry, TheDeadlineEndsTheRetriesBeforeTheLimit) {
    holdLock("BEGIN EXCLUSIVE");
    using Clock = std::chrono::steady_clock;
    struct Case {
        const char* name;
        int limit;
        Clock::duration left;  // from now to the deadline
        int pauses;            // -1: any number
    };
    const Case cases[] = {
        {"PassedDeadlineTriesOnce", 0, -std::chrono::seconds(1), 0},
        {"ShorterThanOnePause", 3, std::chrono::milliseconds(5), 0},
        {"FarDeadlineLeavesTheLimit", 3, std::chrono::hours(1), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pauses = 0;
        db->setBusyRetryTimeout(c.limit);
        db->setBusyDeadline(Clock::now() + c.left);
        EXPECT_FALSE(db->executeUpdate("INSERT INTO t VALUES (1)"));
        EXPECT_EQ(db->lastErrorCode(), SQLITE_BUSY);
        EXPECT_EQ(pauses, c.pauses);
    }
    // Real pauses without a retry limit (which alone would wait for good): the deadline ends it,
    // without a pause past it (the bound leaves room for a loaded machine).
    db->setRetrySleeper(nullptr);
    db->setBusyRetryTimeout(0);
    const Clock::time_point start = Clock::now();
    db->setBusyDeadline(start + std::chrono::milliseconds(200));
    EXPECT_FALSE(db->executeUpdate("INSERT INTO t VALUES (1)"));
    EXPECT_LT(Clock::now(), start + std::chrono::seconds(1));
    db->setBusyDeadline(std::nullopt);
    releaseLock();
    EXPECT_TRUE(db->executeUpdate("INSERT INTO t VALUES (1)"));
}

TEST_F(BusyRetry, AQueryStepRetriesWithinTheLimitThenCloses) {
    holdLock("BEGIN EXCLUSIVE");
    db->setBusyRetryTimeout(2);
    ResultSet* rs = db->executeQuery("SELECT v FROM t");
    ASSERT_NE(rs, nullptr);  // compiled from the schema already read
    EXPECT_FALSE(rs->next());
    EXPECT_EQ(pauses, 3);
    EXPECT_EQ(rs->getStatement(), nullptr);
    releaseLock();
}

TEST_F(BusyRetry, ValidateSqlRetriesWithinTheLimit) {
    // A fresh connection must read the schema to compile, which the exclusive lock blocks.
    Database* fresh = Database::create(path);
    ASSERT_TRUE(fresh->open(0));
    int freshPauses = 0;
    fresh->setRetrySleeper([&] { ++freshPauses; });
    fresh->setBusyRetryTimeout(1);
    holdLock("BEGIN EXCLUSIVE");
    std::string message = fresh->validateSQL("SELECT v FROM t");
    EXPECT_EQ(freshPauses, 2);
    EXPECT_FALSE(message.empty());
    releaseLock();
    EXPECT_EQ(fresh->validateSQL("SELECT v FROM t"), "");
}

TEST_F(BusyRetry, ALockedTableIsRetriedWithinTheLimit) {
    run("INSERT INTO t VALUES (1), (2)");
    ResultSet* reading = db->executeQuery("SELECT v FROM t");
    ASSERT_TRUE(reading->next());
    db->setBusyRetryTimeout(1);
    // The same connection cannot drop a table it is reading.
    EXPECT_FALSE(db->executeUpdate("DROP TABLE t"));
    EXPECT_EQ(db->lastErrorCode(), SQLITE_LOCKED);
    EXPECT_EQ(pauses, 2);
    reading->close();
    EXPECT_TRUE(db->executeUpdate("DROP TABLE t"));
}

TEST_F(BusyRetry, NoLimitWaitsUntilTheOtherConnectionCommits) {
    db->setRetrySleeper([this] {
        ++pauses;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    db->setBusyRetryTimeout(0);
    holdLock("BEGIN IMMEDIATE");
    ASSERT_EQ(sqlite3_exec(other, "INSERT INTO t VALUES ('other')", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread committer([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    bool ok = db->executeUpdate("INSERT INTO t VALUES (?)", "mine");
    committer.join();
    EXPECT_TRUE(ok) << db->lastErrorMessage();
    EXPECT_GT(pauses, 0);
    EXPECT_EQ(db->intForQuery("SELECT count(*) FROM t"), 2);
}

}  // namespace
