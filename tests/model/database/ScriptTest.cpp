/*
 * Runs SQL scripts through executeSQL, given either as text with a size or as a file path. A
 * script runs inside a transaction of its own: its statements take effect together at the end, or
 * a failure in one of them or in the commit undoes them all. The tests therefore check the return
 * value, the rows left in t and the transaction flag together.
 */
#include "TempDatabase.h"

#include "engine/platform/Files.h"

#include <fstream>

namespace {

class Script : public TempDatabase {
  protected:
    void SetUp() override {
        TempDatabase::SetUp();
        // The unique column lets a script fail halfway through, simply by inserting the same text
        // twice.
        run("CREATE TABLE t (id INTEGER PRIMARY KEY, s TEXT UNIQUE)");
    }
    bool runScript(const std::string& text) { return db->executeSQL(text.data(), text.size()); }
    std::vector<std::string> rows() {
        std::vector<std::string> values;
        // Ordering by id gives the rows in the order the script inserted them.
        ResultSet* rs = db->executeQuery("SELECT s FROM t ORDER BY id");
        while (rs && rs->next()) values.push_back(rs->stringForColumn("s"));
        return values;
    }
};

TEST_F(Script, RunsEachStatementAndIgnoresTextAfterTheLastSemicolon) {
    EXPECT_TRUE(
        runScript("  INSERT INTO t (s) VALUES ('a');\n\tINSERT INTO t (s) VALUES ('100%');  some words"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"a", "100%"}));
    EXPECT_FALSE(db->getInTransaction());
}

TEST_F(Script, AFailingStatementRollsTheWholeScriptBack) {
    struct Case {
        const char* what;
        const char* script;
    };
    // In each case the first insert succeeds, so an empty table afterwards proves a rollback.
    // BEGIN fails because the script is already inside a transaction.
    const Case cases[] = {
        {"second fails", "INSERT INTO t (s) VALUES ('x'); INSERT INTO nowhere VALUES (1);"},
        {"constraint", "INSERT INTO t (s) VALUES ('y'); INSERT INTO t (s) VALUES ('y');"},
        {"nested transaction", "INSERT INTO t (s) VALUES ('z'); BEGIN;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(runScript(c.script));
        EXPECT_TRUE(rows().empty());
        EXPECT_FALSE(db->getInTransaction());
    }
    EXPECT_TRUE(runScript("INSERT INTO t (s) VALUES ('after');"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"after"}));
}

TEST_F(Script, AScriptWhoseCommitFailsIsRolledBack) {
    run("PRAGMA foreign_keys=ON");
    run("CREATE TABLE child (parent_id INTEGER REFERENCES t(id) DEFERRABLE INITIALLY DEFERRED)");
    // The new row in t gets id 1, so 77 refers to nothing. The deferred check lets both statements
    // pass and fails the commit, after which executeSQL has to roll back itself.
    EXPECT_FALSE(runScript("INSERT INTO t (s) VALUES ('p'); INSERT INTO child VALUES (77);"));
    EXPECT_FALSE(db->getInTransaction());
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(db->beginTransaction());
    EXPECT_TRUE(db->commit());
}

TEST_F(Script, RefusedInsideAnOpenTransaction) {
    ASSERT_TRUE(db->beginTransaction());
    // A script can't open its own transaction here. It must be refused without ending the
    // caller's, which the commit below still finds open.
    EXPECT_FALSE(runScript("INSERT INTO t (s) VALUES ('q');"));
    EXPECT_TRUE(db->getInTransaction());
    EXPECT_TRUE(db->commit());
    EXPECT_TRUE(rows().empty());
}

TEST_F(Script, RunsAFileByPath) {
    std::string file = folder + "/script.sql";
    {
        // The inner block closes the stream, so the text is on disk before the script is read. The
        // lone semicolon in the middle is an empty statement and must not count as a failure.
        std::ofstream out(file, std::ios::binary);
        out << "INSERT INTO t (s) VALUES ('from file');\n;\nINSERT INTO t (s) VALUES ('two');\n";
    }
    EXPECT_TRUE(db->executeSQL(file));
    EXPECT_EQ(rows(), (std::vector<std::string>{"from file", "two"}));
    EXPECT_FALSE(db->executeSQL(folder + "/missing.sql"));
}

TEST_F(Script, FindsARelativeNameUnderTheResourceRoot) {
    {
        std::ofstream out(folder + "/seed.sql", std::ios::binary);
        out << "INSERT INTO t (s) VALUES ('seeded');";
    }
    eng::Files& files = eng::Files::shared();
    std::string previousRoot = files.resourceRoot();
    files.setResourceRoot(folder);
    bool ran = db->executeSQL(std::string("seed.sql"));
    bool missing = db->executeSQL(std::string("absent.sql"));
    // The resource root belongs to a shared object, so it is put back before the results are
    // checked and other tests don't look in this folder.
    files.setResourceRoot(previousRoot);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(missing);
    EXPECT_EQ(rows(), (std::vector<std::string>{"seeded"}));
}

}  // namespace
