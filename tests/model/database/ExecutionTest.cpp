/*
 * Runs SQL through the Database and checks what is stored and what each call reports. Values
 * travel as bound parameters into executeUpdate, executeInsert or executeQuery, and are read back
 * with the single-value queries, which open, read and close a result set in one call. Calls share
 * the connection's error state, transaction flag, change count and last row id, so many tests
 * check a call's answer and then what it left behind for the next one. Expected row ids rely on
 * each test starting with a new, empty database.
 */
#include "TempDatabase.h"

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <limits>

namespace {

using Execution = TempDatabase;

// Texts that would break or change an SQL text written with printf and quotes.
TEST_F(Execution, TextsRoundTripUnchangedThroughBoundValues) {
    run("CREATE TABLE t (id INTEGER PRIMARY KEY, s TEXT)");
    // The string with an embedded zero byte is built with its length, 3 + 1 + 6 = 10, because a
    // plain literal would end at the zero. It passes only if both binding and reading use lengths
    // and not terminators.
    const std::string cases[] = {
        std::string(600, 'q'),
        "it's",
        "100%",
        "%s%n%d",
        "'); DROP TABLE t; --",
        "",
        std::string("nul\0inside", 10),
        "\xe4\xb8\xad\xe6\x96\x87",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        auto id = db->executeInsert("INSERT INTO t (s) VALUES (?)", text);
        ASSERT_TRUE(id.has_value()) << db->lastErrorMessage();
        EXPECT_EQ(db->stringForQuery("SELECT s FROM t WHERE id = ?", *id), text);
        // Looked up by value too: the bound text matches itself exactly.
        EXPECT_EQ(db->int64ForQuery("SELECT id FROM t WHERE s = ?", text), *id);
    }
    EXPECT_TRUE(db->tableExists("t"));
    // One row for each of the eight cases: the text with DROP TABLE was stored as data and never
    // ran.
    EXPECT_EQ(db->intForQuery("SELECT count(*) FROM t"), 8);
}

TEST_F(Execution, NumbersAndNullKeepTheirTypes) {
    // Column v has no declared type on purpose. SQLite then keeps each value in the class it was
    // bound with, while an INTEGER column would turn the text "12" into a number and hide a wrong
    // binding.
    run("CREATE TABLE n (id INTEGER PRIMARY KEY, v)");
    struct Case {
        SqlValue value;
        const char* type;
    };
    // Rows get ids 1 to 8 in this order, and the reads after the loop pick them by id, so a new
    // case belongs at the end. A null character pointer must bind as NULL, just like nullptr, and
    // true is stored as an integer.
    const Case cases[] = {
        {12.5, "real"},
        {-7, "integer"},
        {int64_t{1} << 40, "integer"},
        {std::numeric_limits<int32_t>::min(), "integer"},
        {true, "integer"},
        {nullptr, "null"},
        {static_cast<const char*>(nullptr), "null"},
        {"12", "text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The values are already SqlValue objects, so they go straight to the call that takes a
        // list of them.
        ASSERT_TRUE(db->_executeUpdate("INSERT INTO n (v) VALUES (?)", {c.value}));
        // last_insert_rowid() is evaluated on the same connection and names the row inserted just
        // above.
        EXPECT_EQ(db->stringForQuery("SELECT typeof(v) FROM n WHERE id = last_insert_rowid()"), c.type);
    }
    EXPECT_EQ(db->doubleForQuery("SELECT v FROM n WHERE id = 1"), 12.5);
    EXPECT_EQ(db->intForQuery("SELECT v FROM n WHERE id = 2"), -7);
    // 2^40 is 1099511627776, which does not fit in 32 bits, so a getter that went through int
    // would lose it. The long variant below expects a 64-bit long.
    EXPECT_EQ(db->int64ForQuery("SELECT v FROM n WHERE id = 3"), int64_t{1} << 40);
    EXPECT_EQ(db->longForQuery("SELECT v FROM n WHERE id = 3"), 1L << 40);
    EXPECT_EQ(db->intForQuery("SELECT v FROM n WHERE id = 4"), std::numeric_limits<int32_t>::min());
    EXPECT_TRUE(db->boolForQuery("SELECT v FROM n WHERE id = 5"));
}

TEST_F(Execution, FailuresAnswerFalseOrNullAndLeaveTheError) {
    run("CREATE TABLE u (id INTEGER PRIMARY KEY, name TEXT UNIQUE)");
    run("INSERT INTO u (name) VALUES ('a')");
    EXPECT_FALSE(db->hadError());

    // Each failure is wrapped in a function that answers true on success, so updates and queries
    // can share the same checks.
    struct Case {
        const char* what;
        std::function<bool()> call;
        int code;
    };
    // The expected codes are primary ones: the duplicate name gives SQLITE_CONSTRAINT, not the
    // extended code for a unique index.
    const Case cases[] = {
        {"missing table", [&] { return db->executeUpdate("INSERT INTO nowhere VALUES (1)"); }, SQLITE_ERROR},
        {"not SQL", [&] { return db->executeUpdate("UPDATE SET WHERE"); }, SQLITE_ERROR},
        {"unique constraint", [&] { return db->executeUpdate("INSERT INTO u (name) VALUES (?)", "a"); },
         SQLITE_CONSTRAINT},
        {"query that does not compile", [&] { return db->executeQuery("SELECT FROM u") != nullptr; },
         SQLITE_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.call());
        EXPECT_EQ(db->lastErrorCode(), c.code);
        EXPECT_TRUE(db->hadError());
        EXPECT_FALSE(db->lastErrorMessage().empty());
        // The in-use flag must be cleared on the error path too; if it stayed set, the connection
        // would refuse later calls.
        EXPECT_FALSE(db->getInUse());
    }
    EXPECT_TRUE(db->executeUpdate("INSERT INTO u (name) VALUES (?)", "b"));
    // A successful call clears the error of the one before, so hadError() speaks for the latest
    // call only.
    EXPECT_FALSE(db->hadError());
    EXPECT_EQ(db->intForQuery("SELECT count(*) FROM u"), 2);
}

TEST_F(Execution, AWrongNumberOfValuesRunsNothing) {
    run("CREATE TABLE w (a, b)");
    // SQLite itself reads an unbound placeholder as NULL, so without a count check this would
    // quietly insert the row (1, NULL). Too few and too many values are both refused before
    // anything runs.
    EXPECT_FALSE(db->executeUpdate("INSERT INTO w VALUES (?, ?)", 1));
    EXPECT_FALSE(db->executeUpdate("INSERT INTO w VALUES (?, ?)", 1, 2, 3));
    EXPECT_EQ(db->executeQuery("SELECT * FROM w WHERE a = ?"), nullptr);
    EXPECT_EQ(db->intForQuery("SELECT count(*) FROM w"), 0);
    EXPECT_TRUE(db->executeUpdate("INSERT INTO w VALUES (?, ?)", 1, 2));
}

TEST_F(Execution, AFailedInsertRightAfterAnotherTablesInsertGivesNoRowId) {
    run("CREATE TABLE a (id INTEGER PRIMARY KEY, v)");
    run("CREATE TABLE b (id INTEGER PRIMARY KEY, v UNIQUE)");
    run("INSERT INTO b (v) VALUES (1)");
    // SQLite keeps one last row id per connection, not per table. After this insert it is 1, and a
    // failed insert into b could wrongly report that 1 as its own.
    auto first = db->executeInsert("INSERT INTO a (v) VALUES (?)", 5);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, 1);
    // A statement that writes nothing gives none, though the last change count is still 1.
    EXPECT_FALSE(db->executeInsert("CREATE TABLE c (v)").has_value());

    // Table b already holds v = 1, so the unique constraint rejects this row; the next call fails
    // earlier, when its text is compiled.
    EXPECT_FALSE(db->executeInsert("INSERT INTO b (v) VALUES (?)", 1).has_value());
    EXPECT_FALSE(db->executeInsert("INSERT INTO missing (v) VALUES (1)").has_value());
    // An insert that inserts nothing gives none either.
    EXPECT_FALSE(db->executeInsert("INSERT OR IGNORE INTO b (v) VALUES (?)", 1).has_value());
    // The connection still holds the other table's id: that is what must not be taken.
    EXPECT_EQ(db->lastInsertRowId(), 1);

    // Table b has only row 1, since the failed and ignored inserts added nothing, so the new id is
    // 2. A leftover id would have been 1.
    auto next = db->executeInsert("INSERT INTO b (v) VALUES (?)", 2);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(*next, 2);
}

TEST_F(Execution, TransactionsSetAndClearTheFlagOnlyOnSuccess) {
    run("CREATE TABLE t (v)");
    EXPECT_TRUE(db->beginTransaction());
    EXPECT_TRUE(db->getInTransaction());
    // The refused second begin must leave the flag set, because the first transaction is still
    // open.
    EXPECT_FALSE(db->beginDeferredTransaction());  // no nesting
    EXPECT_TRUE(db->getInTransaction());
    run("INSERT INTO t VALUES (1)");
    // The rollback removes the inserted row as well as clearing the flag, so the count below is 0.
    EXPECT_TRUE(db->rollback());
    EXPECT_FALSE(db->getInTransaction());
    EXPECT_EQ(db->intForQuery("SELECT count(*) FROM t"), 0);

    EXPECT_FALSE(db->commit());  // nothing to commit
    EXPECT_TRUE(db->beginDeferredTransaction());
    run("INSERT INTO t VALUES (2)");
    EXPECT_TRUE(db->commit());
    EXPECT_FALSE(db->getInTransaction());
    EXPECT_EQ(db->intForQuery("SELECT count(*) FROM t"), 1);
}

TEST_F(Execution, ACommitThatFailsAnswersFalseAndCanBeRolledBack) {
    // SQLite enforces foreign keys only when asked, per connection, and ignores this setting
    // inside a transaction, so it has to come before beginTransaction.
    run("PRAGMA foreign_keys=ON");
    run("CREATE TABLE parent (id INTEGER PRIMARY KEY)");
    run("CREATE TABLE child (id INTEGER PRIMARY KEY, parent_id INTEGER REFERENCES parent(id) "
        "DEFERRABLE INITIALLY DEFERRED)");
    ASSERT_TRUE(db->beginTransaction());
    // Deferred: the insert succeeds, the check happens at COMMIT.
    EXPECT_TRUE(db->executeUpdate("INSERT INTO child (parent_id) VALUES (?)", 42));
    // No parent has id 42, so COMMIT fails, and SQLite leaves the transaction open. The flag must
    // therefore stay set, or the caller would not know that a rollback is still due.
    EXPECT_FALSE(db->commit());
    EXPECT_EQ(db->lastErrorCode(), SQLITE_CONSTRAINT);
    EXPECT_TRUE(db->getInTransaction());

    EXPECT_TRUE(db->rollback());
    EXPECT_FALSE(db->getInTransaction());
    EXPECT_EQ(db->intForQuery("SELECT count(*) FROM child"), 0);
    // A new transaction can begin only if the rollback really ended the old one in SQLite, not
    // just in the flag.
    EXPECT_TRUE(db->beginTransaction());
    EXPECT_TRUE(db->commit());
}

TEST_F(Execution, SchemaChecks) {
    run("CREATE TABLE Users (id INTEGER PRIMARY KEY, coins INTEGER, xp INTEGER DEFAULT 0)");
    EXPECT_TRUE(db->tableExists("Users"));
    // SQLite treats table names without regard to letter case, and the check has to agree.
    EXPECT_TRUE(db->tableExists("USERS"));
    EXPECT_FALSE(db->tableExists("Levels"));
    // The name is compared as a plain value. Pasted into the query text, its quotes would make the
    // condition true and the answer wrong.
    EXPECT_FALSE(db->tableExists("x' OR '1'='1"));

    // In one frame, the later column first: every check sees every column.
    EXPECT_TRUE(db->columnExists("Users", "xp"));
    EXPECT_TRUE(db->columnExists("Users", "coins"));
    EXPECT_TRUE(db->columnExists("users", "XP"));
    EXPECT_FALSE(db->columnExists("Users", "tickets"));
    EXPECT_FALSE(db->columnExists("Nowhere", "id"));
    // After the column checks no statement is left in the map under this text, even though some of
    // them found their column before the last row.
    EXPECT_EQ(db->getCachedStatement("SELECT * FROM pragma_table_info(?)"), nullptr);

    // Gives one row per column in the order of the CREATE TABLE, which the comparison of names
    // relies on.
    ResultSet* schema = db->getTableSchema("Users");
    ASSERT_NE(schema, nullptr);
    std::vector<std::string> names;
    while (schema->next()) names.push_back(schema->stringForColumn("name"));
    EXPECT_EQ(names, (std::vector<std::string>{"id", "coins", "xp"}));

    // An INTEGER PRIMARY KEY needs no separate index in SQLite, so the table is the only schema
    // entry and the second next() is false.
    ResultSet* all = db->getSchema();
    ASSERT_NE(all, nullptr);
    ASSERT_TRUE(all->next());
    EXPECT_EQ(all->stringForColumn("name"), "Users");
    EXPECT_EQ(all->stringForColumn("type"), "table");
    EXPECT_FALSE(all->next());
}

TEST_F(Execution, VersionAndValidation) {
    EXPECT_EQ(db->getVersion(), 0);
    db->setVersion(7);
    EXPECT_EQ(db->getVersion(), 7);
    // A negative number must survive the round trip, so the version is handled as a signed value.
    db->setVersion(-3);
    EXPECT_EQ(db->getVersion(), -3);

    run("CREATE TABLE t (v)");
    EXPECT_EQ(db->validateSQL("SELECT v FROM t"), "");
    EXPECT_EQ(db->validateSQL("INSERT INTO t VALUES (1)"), "");
    EXPECT_EQ(db->intForQuery("SELECT count(*) FROM t"), 0);  // compiled, not run
    EXPECT_NE(db->validateSQL("SELECT w FROM t").find("no such column"), std::string::npos);
}

TEST_F(Execution, SingleValueQueriesCloseTheirResultSets) {
    run("CREATE TABLE t (id INTEGER PRIMARY KEY, v, b BLOB)");
    // The blob starts with a zero byte, so its length of 3 can only come from the column, never
    // from a search for a terminator.
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t (v, b) VALUES (?, x'00ff10')", 3));
    const std::string q = "SELECT v FROM t WHERE id = ?";
    EXPECT_EQ(db->intForQuery(q, 1), 3);
    // With caching off, a closed result set takes its statement out of the map; null here shows
    // that the helper closed its own.
    EXPECT_EQ(db->getCachedStatement(q.c_str()), nullptr);
    EXPECT_EQ(db->intForQuery(q, 99), 0);  // no row
    EXPECT_EQ(db->stringForQuery(q, 99), "");
    EXPECT_EQ(db->doubleForQuery(q, 99), 0.0);

    // Starting at 99 shows that the call writes the length: 3 for the blob here, and 0 further
    // down when no row matches.
    unsigned long length = 99;
    void* copy = db->dataForQuery("SELECT b FROM t WHERE id = ?", &length, 1);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(length, 3u);
    EXPECT_EQ(std::string(static_cast<const char*>(copy), 3), std::string("\x00\xff\x10", 3));
    // dataForQuery hands over a copy that the caller must release with free().
    std::free(copy);
    EXPECT_EQ(db->dataForQuery("SELECT b FROM t WHERE id = ?", &length, 2), nullptr);
    EXPECT_EQ(length, 0u);

    // This pointer is not freed by the caller, and it can still be read after the helper has
    // returned.
    const void* view = db->dataNoCopyForQuery("SELECT b FROM t WHERE id = ?", &length, 1);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(length, 3u);
    EXPECT_EQ(static_cast<const unsigned char*>(view)[1], 0xff);
}

TEST_F(Execution, BlankTextsRunNothingAndSucceed) {
    // SQLite compiles blank or comment-only text without an error but yields no statement. An
    // update counts that as success, while a query has nothing to read and gives null.
    EXPECT_TRUE(db->executeUpdate("   "));
    EXPECT_TRUE(db->executeUpdate("-- only a comment"));
    EXPECT_EQ(db->executeQuery("  "), nullptr);
}

}  // namespace
