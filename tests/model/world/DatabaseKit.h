#pragma once

#include "model/database/Database.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Helpers for the progress database tests: files made from the shipped schema script with plain
// SQLite, statement traces and schema dumps.
namespace kit {

inline std::string sourceFile(const std::string& relative) {
    const char* root = std::getenv("GAME_SOURCE_DIR");
    return std::string(root ? root : ".") + "/" + relative;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on a plain connection to the file (created when missing).
inline void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// An old-format file: the shipped script's tables, then `extra`.
inline void makeFromScript(const std::string& path, const std::string& extra = "") {
    runSql(path, readFile(sourceFile("resources/database.schema.sql")) + extra);
}

// Every statement the connection runs from now on, with its values filled in.
struct Trace {
    explicit Trace(Database* database) : handle(database->getSqlite3Handle()) {
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &Trace::record, this);
    }
    ~Trace() {
        if (handle) sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    }
    static int record(unsigned, void* context, void* statement, void*) {
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        static_cast<Trace*>(context)->statements.push_back(sql ? sql : "");
        sqlite3_free(sql);
        return 0;
    }
    // The statements that begin with one of the words.
    std::vector<std::string> starting(std::initializer_list<const char*> words) const {
        std::vector<std::string> found;
        for (const std::string& sql : statements)
            for (const char* word : words)
                if (sql.rfind(word, 0) == 0) found.push_back(sql);
        return found;
    }
    sqlite3* handle;
    std::vector<std::string> statements;
};

// name → CREATE text of every table, in name order.
inline std::vector<std::pair<std::string, std::string>> tableTexts(Database* database) {
    std::vector<std::pair<std::string, std::string>> texts;
    ResultSet* rows =
        database->executeQuery("SELECT name, sql FROM sqlite_master WHERE type='table' ORDER BY name");
    while (rows && rows->next())
        texts.emplace_back(rows->stringForColumnIndex(0), rows->stringForColumnIndex(1));
    return texts;
}

inline std::vector<std::pair<std::string, std::string>> tableTexts(const std::string& path) {
    Database* database = new Database(path);
    EXPECT_TRUE(database->open(SQLITE_OPEN_READONLY));
    auto texts = tableTexts(database);
    database->close();
    database->release();
    return texts;
}

inline std::vector<std::string> tableNames(Database* database) {
    std::vector<std::string> names;
    for (const auto& entry : tableTexts(database)) names.push_back(entry.first);
    return names;
}

}  // namespace kit
