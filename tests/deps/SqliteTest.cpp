/*
 * Writes one row to an in-memory SQLite database through bound parameters and reads it back
 * unchanged.
 */
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>

TEST(Sqlite, InMemoryRoundTripWithBoundValues) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE Levels (id INTEGER PRIMARY KEY, stars INTEGER, name TEXT)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO Levels (stars, name) VALUES (?, ?)", -1, &insert, nullptr),
              SQLITE_OK);
    // Parameters are numbered from 1, whereas the result columns read below start at 0.
    sqlite3_bind_int(insert, 1, 3);
    // Bound text is never parsed as SQL, so its quotes need no escaping; -1 means up to the
    // terminator.
    sqlite3_bind_text(insert, 2, "it's \"quoted\"", -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_finalize(insert);
    // The omitted id is an alias of the rowid, which starts at 1 in an empty table.
    EXPECT_EQ(sqlite3_last_insert_rowid(db), 1);

    sqlite3_stmt* select = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT stars, name FROM Levels WHERE id = 1", -1, &select, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(select, 0), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 1))), "it's \"quoted\"");
    EXPECT_EQ(sqlite3_step(select), SQLITE_DONE);
    sqlite3_finalize(select);
    sqlite3_close(db);
}
