/*
 * Checks how compiled statements are kept in the connection's map, which is looked up by SQL text.
 * With caching off, a statement is in the map only while its result set is open. With caching on,
 * a finished statement stays there idle and the next call with the same text takes it again.
 * Result sets and the map hold statements independently, so emptying the map or closing one set
 * must not disturb another.
 */
#include "TempDatabase.h"

namespace {

class StatementMap : public TempDatabase {
  protected:
    void SetUp() override {
        TempDatabase::SetUp();
        // The rows get ids 1 to 3 with values 10, 20 and 30, so a list of values also shows where
        // reading began.
        run("CREATE TABLE t (id INTEGER PRIMARY KEY, v INTEGER)");
        run("INSERT INTO t (v) VALUES (10), (20), (30)");
    }
    std::vector<int> readAll(ResultSet* rs) {
        std::vector<int> values;
        while (rs->next()) values.push_back(rs->intForColumn("v"));
        return values;
    }
    const std::string select = "SELECT v FROM t ORDER BY id";
};

TEST_F(StatementMap, AQueryReadToItsEndClosesItselfAndLeavesTheMap) {
    ResultSet* rs = db->executeQuery(select);
    ASSERT_NE(rs, nullptr);
    // While the set is open, its statement can be found under the text and is counted as used
    // once.
    Statement* statement = db->getCachedStatement(select.c_str());
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(statement->getUseCount(), 1);
    EXPECT_EQ(rs->getStatement(), statement);

    // The next() that finds no more rows closes the set, so the statement is released without a
    // call to close().
    EXPECT_EQ(readAll(rs), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(rs->getStatement(), nullptr);
    EXPECT_EQ(db->getCachedStatement(select.c_str()), nullptr);
    EXPECT_FALSE(rs->next());
}

TEST_F(StatementMap, TwoOpenResultSetsOverOneTextBothReadEveryRow) {
    ResultSet* first = db->executeQuery(select);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->next());
    EXPECT_EQ(first->intForColumn("v"), 10);

    // A SQLite statement has a single position, so two open sets can't share one. The second query
    // must get its own, although the text is already in the map.
    ResultSet* second = db->executeQuery(select);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->getStatement(), first->getStatement());
    EXPECT_EQ(readAll(second), (std::vector<int>{10, 20, 30}));
    // The first one was not moved by the second.
    EXPECT_EQ(readAll(first), (std::vector<int>{20, 30}));
    EXPECT_EQ(db->getCachedStatement(select.c_str()), nullptr);
}

TEST_F(StatementMap, ClosingOneResultSetLeavesTheOtherReading) {
    ResultSet* first = db->executeQuery(select);
    ResultSet* second = db->executeQuery(select);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(second->next());
    first->close();
    first->close();  // a second close does nothing
    EXPECT_FALSE(first->next());
    // The second set's statement is still in use. It already stood on 10, so 20 and 30 remain.
    EXPECT_EQ(second->getStatement()->getUseCount(), 1);
    EXPECT_EQ(readAll(second), (std::vector<int>{20, 30}));
}

TEST_F(StatementMap, WithCachingOnARepeatedUpdateReusesItsCompiledStatement) {
    db->setShouldCacheStatements(true);
    const std::string update = "UPDATE t SET v = ? WHERE id = ?";
    ASSERT_TRUE(db->executeUpdate(update, 11, 1));
    // Both the wrapper and the SQLite statement inside it are remembered. If both pointers are
    // unchanged after the second run, the text was not compiled again.
    Statement* kept = db->getCachedStatement(update.c_str());
    ASSERT_NE(kept, nullptr);
    sqlite3_stmt* compiled = kept->getStatement();
    ASSERT_NE(compiled, nullptr);

    ASSERT_TRUE(db->executeUpdate(update, 22, 2));
    EXPECT_EQ(db->getCachedStatement(update.c_str()), kept);
    EXPECT_EQ(kept->getStatement(), compiled);
    // The second run used its own values, not the first run's.
    EXPECT_EQ(db->intForQuery("SELECT v FROM t WHERE id = ?", 1), 11);
    EXPECT_EQ(db->intForQuery("SELECT v FROM t WHERE id = ?", 2), 22);

    // Turning caching off also drops what was kept, and later updates leave nothing in the map.
    db->setShouldCacheStatements(false);
    EXPECT_EQ(db->getCachedStatement(update.c_str()), nullptr);
    ASSERT_TRUE(db->executeUpdate(update, 33, 3));
    EXPECT_EQ(db->getCachedStatement(update.c_str()), nullptr);
    EXPECT_EQ(db->intForQuery("SELECT v FROM t WHERE id = ?", 3), 33);
}

TEST_F(StatementMap, WithCachingOnAClosedQueryIsKeptOnceAndStartsAgainFromTheFirstRow) {
    db->setShouldCacheStatements(true);
    ResultSet* first = db->executeQuery(select);
    ResultSet* second = db->executeQuery(select);
    ASSERT_TRUE(first && second);
    // Moving the first set to a row before closing it makes the reset matter: an idle statement
    // that kept its position would give the third query 20 first.
    ASSERT_TRUE(first->next());
    first->close();
    second->close();
    // Only one idle statement stays for the text.
    Statement* kept = db->getCachedStatement(select.c_str());
    ASSERT_NE(kept, nullptr);
    // A use count of 0 marks the statement as idle, which is what allows the third query to take
    // it.
    EXPECT_EQ(kept->getUseCount(), 0);

    ResultSet* third = db->executeQuery(select);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getStatement(), kept);
    EXPECT_EQ(readAll(third), (std::vector<int>{10, 20, 30}));
    // With caching on, reading to the end closes the set but leaves the statement in the map.
    EXPECT_EQ(db->getCachedStatement(select.c_str()), kept);

    ResultSet* bound = db->executeQuery("SELECT v FROM t WHERE id = ?", 2);
    ASSERT_TRUE(bound->next());
    EXPECT_EQ(bound->intForColumn("v"), 20);
    bound->close();
    // The same text runs again with another value. The kept statement must take the new 3; holding
    // on to the old 2 would give 20 again.
    bound = db->executeQuery("SELECT v FROM t WHERE id = ?", 3);
    ASSERT_TRUE(bound->next());
    EXPECT_EQ(bound->intForColumn("v"), 30);
}

TEST_F(StatementMap, ClearingTheMapUnderAnOpenResultSetLeavesItReadable) {
    db->setShouldCacheStatements(true);
    ResultSet* rs = db->executeQuery(select);
    ASSERT_TRUE(rs->next());
    // The map gives up its statements, but the open set still holds its own, so reading goes on
    // from the second row.
    db->clearCachedStatements();
    EXPECT_EQ(db->getCachedStatement(select.c_str()), nullptr);
    EXPECT_EQ(readAll(rs), (std::vector<int>{20, 30}));
}

TEST_F(StatementMap, SetCachedStatementReplacesWhatIsKeptUnderTheText) {
    // The open query puts its own statement under the text, so the call below has something to
    // replace.
    ASSERT_TRUE(db->executeQuery(select));
    auto* statement = new Statement();
    statement->setQuery(select);
    db->setCachedStatement(select.c_str(), statement);
    EXPECT_EQ(db->getCachedStatement(select.c_str()), statement);
    // One reference belongs to this test, from new, and one to the map. After release() the map
    // holds the last one, and storing null gives that up and removes the entry.
    EXPECT_EQ(statement->referenceCount(), 2u);
    statement->release();
    db->setCachedStatement(select.c_str(), nullptr);
    EXPECT_EQ(db->getCachedStatement(select.c_str()), nullptr);
}

}  // namespace
