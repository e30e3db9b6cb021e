// Carrying the readable rows of a damaged progress file over into its fresh copy.
#include "engine/base/Log.h"
#include "model/database/Database.h"
#include "model/world/ProgressDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A name as an SQL identifier. Only names of the fresh file's own schema are written into SQL.
std::string quoted(const std::string& name) {
    std::string text = "\"";
    for (char c : name) {
        if (c == '"') text += '"';
        text += c;
    }
    return text + "\"";
}

// Column 0 of every row, or none when the query does not run to its end.
std::optional<std::vector<std::string>> names(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    std::vector<std::string> found;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        found.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return std::nullopt;
    return found;
}

std::optional<std::vector<std::string>> tables(sqlite3* db) {
    return names(db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
}

std::optional<std::vector<std::string>> columns(sqlite3* db, const std::string& table) {
    return names(db, "SELECT name FROM pragma_table_info(" + quoted(table) + ")");
}

struct TableResult {
    std::string name;
    int saved = 0;
    int lost = 0;
    // Read errors cut rows off whose number is unknown (nothing was read on one side of them).
    bool unreadable = false;
};

// Reads the rows of one table in rowid order from `first` on (or backwards from the end down to
// `first`), storing each through `insert`; stops at the first read error. Answers whether it ran
// to the end, and the last rowid it read.
bool scan(sqlite3* from, const std::string& select, bool backwards, int64_t bound, sqlite3_stmt* insert,
          int columnCount, TableResult& result, std::optional<int64_t>& lastRowId) {
    sqlite3_stmt* rows = nullptr;
    const std::string sql = select + (backwards ? " WHERE rowid > ? ORDER BY rowid DESC" : " WHERE rowid > ? ORDER BY rowid");
    if (sqlite3_prepare_v2(from, sql.c_str(), -1, &rows, nullptr) != SQLITE_OK) {
        sqlite3_finalize(rows);
        return false;
    }
    sqlite3_bind_int64(rows, 1, bound);
    int rc;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        lastRowId = sqlite3_column_int64(rows, 0);
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
        for (int i = 0; i < columnCount; ++i) sqlite3_bind_value(insert, i + 1, sqlite3_column_value(rows, i + 1));
        if (sqlite3_step(insert) == SQLITE_DONE) {
            ++result.saved;
        } else {
            ++result.lost;
        }
    }
    sqlite3_finalize(rows);
    sqlite3_reset(insert);
    return rc == SQLITE_DONE;
}

TableResult carryTable(sqlite3* from, sqlite3* to, const std::string& table, const std::vector<std::string>& shared) {
    TableResult result;
    result.name = table;
    std::string list;
    std::string marks;
    for (const std::string& column : shared) {
        list += (list.empty() ? "" : ", ") + quoted(column);
        marks += marks.empty() ? "?" : ", ?";
    }
    sqlite3_stmt* insert = nullptr;
    const std::string insertSql = "INSERT INTO " + quoted(table) + " (" + list + ") VALUES (" + marks + ")";
    if (sqlite3_prepare_v2(to, insertSql.c_str(), -1, &insert, nullptr) != SQLITE_OK) {
        sqlite3_finalize(insert);
        result.unreadable = true;
        return result;
    }
    const std::string select = "SELECT rowid, " + list + " FROM " + quoted(table);
    const int count = static_cast<int>(shared.size());
    std::optional<int64_t> forwardLast;
    if (!scan(from, select, false, INT64_MIN, insert, count, result, forwardLast)) {
        // Past the damage from the other end, down to what was read already.
        std::optional<int64_t> backwardLast;
        const int64_t floor = forwardLast.value_or(INT64_MIN);
        scan(from, select, true, floor, insert, count, result, backwardLast);
        if (forwardLast && backwardLast && *backwardLast > *forwardLast + 1) {
            // Row ids are handed out in order and rows never deleted, so the gap counts the rows lost.
            result.lost += static_cast<int>(std::min<int64_t>(*backwardLast - *forwardLast - 1, INT32_MAX));
        } else if (!(forwardLast && backwardLast)) {
            result.unreadable = true;
        }
    }
    sqlite3_finalize(insert);
    return result;
}

void removeCopy(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path + suffix, ec);
}

}  // namespace

void ProgressDatabase::carryOver(Database* fresh, const std::string& damagedPath) {
    if (!fresh || !fresh->databaseOpened()) return;
    // Read from a copy: opening the file itself could fold its log in and change what is kept.
    const fs::path original(damagedPath);
    const std::string copy =
        (original.parent_path() / ("." + fs::path(fresh->getDatabasePath()).filename().string() + ".tmp-carry"))
            .string();
    removeCopy(copy);
    // The player is told when nothing of the damaged file could be read at all.
    auto nothingReadable = [&damagedPath](const std::string& why) {
        eng::log("Progress database: no table of %s could be read (%s); nothing was carried over",
                 damagedPath.c_str(), why.c_str());
    };
    std::error_code ec;
    fs::copy_file(damagedPath, copy, ec);
    if (ec) {
        nothingReadable(ec.message());
        return;
    }
    if (fs::exists(damagedPath + "-wal", ec)) fs::copy_file(damagedPath + "-wal", copy + "-wal", ec);

    sqlite3* from = nullptr;
    std::vector<TableResult> results;
    bool committed = false;
    if (sqlite3_open_v2(copy.c_str(), &from, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        nothingReadable(from ? sqlite3_errmsg(from) : "out of memory");
    } else {
        std::optional<std::vector<std::string>> damagedTables = tables(from);
        if (!damagedTables) nothingReadable(sqlite3_errmsg(from));
        if (damagedTables && damagedTables->empty()) nothingReadable("it holds none");
        std::optional<std::vector<std::string>> freshTables = tables(fresh->getSqlite3Handle());
        if (damagedTables && freshTables && fresh->beginTransaction()) {
            const std::set<std::string> present(damagedTables->begin(), damagedTables->end());
            for (const std::string& table : *freshTables) {
                if (!present.count(table)) continue;
                std::optional<std::vector<std::string>> oldColumns = columns(from, table);
                std::optional<std::vector<std::string>> newColumns = columns(fresh->getSqlite3Handle(), table);
                if (!oldColumns || !newColumns) {
                    TableResult unknown;
                    unknown.name = table;
                    unknown.unreadable = true;
                    results.push_back(unknown);
                    continue;
                }
                const std::set<std::string> old(oldColumns->begin(), oldColumns->end());
                std::vector<std::string> shared;
                for (const std::string& column : *newColumns)
                    if (old.count(column)) shared.push_back(column);
                if (shared.empty()) continue;
                results.push_back(carryTable(from, fresh->getSqlite3Handle(), table, shared));
            }
            committed = fresh->commit();
            if (!committed) fresh->rollback();
        }
    }
    sqlite3_close(from);
    removeCopy(copy);

    std::string summary;
    bool anything = false;
    for (const TableResult& table : results) {
        if (table.saved == 0 && table.lost == 0 && !table.unreadable) continue;
        anything = anything || table.saved > 0;
        summary += (summary.empty() ? "" : "; ") + table.name + " " + std::to_string(table.saved) + " saved, " +
                   (table.unreadable ? "the rest unreadable" : std::to_string(table.lost) + " lost");
    }
    if (summary.empty()) return;
    if (!committed) {
        eng::log("Progress database: could not carry the readable rows of %s over (%s)", damagedPath.c_str(),
                 fresh->lastErrorMessage().c_str());
        return;
    }
    eng::log("Progress database: carried over from %s: %s%s", damagedPath.c_str(), summary.c_str(),
             anything ? "" : " (nothing could be kept)");
}
