/*
 * Reads stored rows back through ResultSet, by column name and by index. The fixture creates one
 * wide Users table; most tests insert a row and call row(), which returns a result set already
 * standing on it, so getters can be used at once. Reads that cannot give a value, because of NULL,
 * an unknown name, an index out of range or a closed set, answer with an empty value and raise no
 * error.
 */
#include "TempDatabase.h"

#include <cstdint>
#include <limits>

namespace {

class ResultSetRow : public TempDatabase {
  protected:
    void SetUp() override {
        // The base SetUp has to come first, since run() needs the connection it prepares. Coins is
        // the one column declared with a capital letter, which the naming test depends on.
        TempDatabase::SetUp();
        run("CREATE TABLE Users (id INTEGER PRIMARY KEY, Coins INTEGER, name TEXT, seen REAL, data BLOB, "
            "flag INTEGER)");
    }
    // The single row of "SELECT * FROM Users WHERE id = ?", positioned on it.
    ResultSet* row(int id) {
        ResultSet* rs = db->executeQuery("SELECT * FROM Users WHERE id = ?", id);
        // A fatal assertion can't be used in a function that returns a value, so the failure is
        // recorded and null returned; callers assert on the pointer themselves.
        EXPECT_NE(rs, nullptr);
        if (!rs) return nullptr;
        EXPECT_TRUE(rs->next());
        return rs;
    }
};

TEST_F(ResultSetRow, ColumnNamesAreLowerCasedAndLookedUpExactly) {
    run("INSERT INTO Users (id, Coins) VALUES (5, 120)");
    ResultSet* rs = row(5);
    ASSERT_NE(rs, nullptr);
    // The six columns have indexes 0 to 5, so 6 is the first one past the end.
    EXPECT_EQ(rs->columnCount(), 6);
    EXPECT_EQ(rs->columnNameForIndex(1), "coins");
    EXPECT_EQ(rs->columnNameForIndex(6), "");
    EXPECT_EQ(rs->columnNameForIndex(-1), "");
    EXPECT_EQ(rs->columnIndexForName("coins"), 1);
    // Names are stored in lower case but the requested name is not converted, so "Coins" finds
    // nothing. In the same way "ID" reads as 0 although the row's id is 5.
    EXPECT_EQ(rs->columnIndexForName("Coins"), -1);
    EXPECT_EQ(rs->intForColumn("id"), 5);
    EXPECT_EQ(rs->intForColumn("ID"), 0);
    EXPECT_EQ(rs->intForColumn("coins"), 120);
    // True while the set stands on a row, even the last one; it turns false only after next() has
    // run past the end.
    EXPECT_TRUE(rs->hasAnotherRow());
    EXPECT_FALSE(rs->next());
    EXPECT_FALSE(rs->hasAnotherRow());
}

TEST_F(ResultSetRow, NullValuesAndBadIndexesReadAsEmpty) {
    // Only id gets a value, so every other column is NULL. "unknown" is no column at all and must
    // behave the same.
    run("INSERT INTO Users (id) VALUES (1)");
    ResultSet* rs = row(1);
    ASSERT_NE(rs, nullptr);
    for (const char* column : {"name", "coins", "seen", "data", "flag", "unknown"}) {
        SCOPED_TRACE(column);
        EXPECT_TRUE(rs->columnIsNull(column));
        EXPECT_EQ(rs->stringForColumn(column), "");
        EXPECT_EQ(rs->intForColumn(column), 0);
        EXPECT_EQ(rs->longForColumn(column), 0);
        EXPECT_EQ(rs->int64ForColumn(column), 0);
        EXPECT_EQ(rs->doubleForColumn(column), 0.0);
        EXPECT_EQ(rs->dateForColumn(column), 0);
        EXPECT_FALSE(rs->boolForColumn(column));
        // The 7 is there to be overwritten: a null result must also set the length to 0, so that
        // callers don't use an old one.
        unsigned long length = 7;
        EXPECT_EQ(rs->dataForColumn(column, &length), nullptr);
        EXPECT_EQ(length, 0u);
        length = 7;
        EXPECT_EQ(rs->dataNoCopyForColumn(column, &length), nullptr);
        EXPECT_EQ(length, 0u);
    }
    for (int index : {-1, -100, 6}) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(rs->columnIndexIsNull(index));
        EXPECT_EQ(rs->stringForColumnIndex(index), "");
        EXPECT_EQ(rs->intForColumnIndex(index), 0);
        EXPECT_EQ(rs->doubleForColumnIndex(index), 0.0);
        // The length pointer is optional and may be null.
        EXPECT_EQ(rs->dataForColumnIndex(index, nullptr), nullptr);
    }
    // The id column does hold a value, so the null check does not simply answer true for
    // everything.
    EXPECT_FALSE(rs->columnIndexIsNull(0));
}

TEST_F(ResultSetRow, DatesAreCutTowardZero) {
    struct Case {
        double stored;
        int64_t seconds;
    };
    // Cutting toward zero differs from rounding down only below zero: -1.5 gives -1, where
    // rounding down would give -2.
    const Case cases[] = {
        {1700000000.9, 1700000000},
        {-1.5, -1},
        {0.999, 0},
        {1700000000.0, 1700000000},
        // A damaged file: out of the 64-bit range is held at its ends rather than undefined.
        {1e300, std::numeric_limits<int64_t>::max()},
        {-std::numeric_limits<double>::infinity(), std::numeric_limits<int64_t>::min()},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ++id;
        ASSERT_TRUE(db->executeUpdate("INSERT INTO Users (id, seen) VALUES (?, ?)", id, c.stored));
        ResultSet* rs = row(id);
        ASSERT_NE(rs, nullptr);
        EXPECT_EQ(rs->dateForColumn("seen"), c.seconds);
        // The stored double is unchanged; only the date getter cuts and limits it.
        EXPECT_EQ(rs->doubleForColumn("seen"), c.stored);
        // row() leaves its set open on the row, so it is closed before the next case inserts
        // again.
        rs->close();
    }
}

TEST_F(ResultSetRow, TypedGettersReadTheirColumns) {
    // 5000000000 is above the 32-bit maximum of 2147483647, so it tests the wide getters. The text
    // "raw" stays text in the BLOB column, and its three bytes can still be read as data.
    ASSERT_TRUE(
        db->executeUpdate("INSERT INTO Users (id, Coins, name, seen, data, flag) VALUES (?, ?, ?, ?, ?, ?)",
                          2, int64_t{5000000000}, "Kai", 12.5, "raw", 3));
    ResultSet* rs = row(2);
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->int64ForColumn("coins"), 5000000000);
    EXPECT_EQ(rs->longForColumn("coins"), 5000000000L);
    EXPECT_EQ(rs->stringForColumn("name"), "Kai");
    EXPECT_EQ(rs->doubleForColumn("seen"), 12.5);
    // A flag of 3 counts as true, while the int getter still gives the 3 itself.
    EXPECT_TRUE(rs->boolForColumn("flag"));
    EXPECT_EQ(rs->intForColumn("flag"), 3);
    unsigned long length = 0;
    void* data = rs->dataForColumn("data", &length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(static_cast<char*>(data), length), "raw");
    // The data was copied for the caller, who must free it.
    std::free(data);
    EXPECT_FALSE(rs->columnIsNull("name"));
}

TEST_F(ResultSetRow, AClosedResultSetReadsNothing) {
    run("INSERT INTO Users (id, Coins) VALUES (1, 9), (2, 8)");
    ResultSet* rs = db->executeQuery("SELECT Coins FROM Users ORDER BY id");
    ASSERT_NE(rs, nullptr);
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->intForColumnIndex(0), 9);
    rs->close();
    EXPECT_EQ(rs->getStatement(), nullptr);
    // Closing drops the statement but not the link to the database. The column then reads 0
    // instead of the 9 it showed before.
    EXPECT_EQ(rs->getDatabase(), db);
    EXPECT_EQ(rs->intForColumnIndex(0), 0);
    EXPECT_FALSE(rs->next());
}

}  // namespace
