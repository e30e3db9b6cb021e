#pragma once

#include "engine/base/Ref.h"
#include "model/database/ResultSet.h"
#include "model/database/SqlValue.h"
#include "model/database/Statement.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One connection to one SQLite file. Main thread only; nothing here logs or throws: failures
// answer false, null, 0 or an empty text and leave SQLite's code and message in
// `lastErrorCode` / `lastErrorMessage` for the caller to log.
//
// SQL texts carry a "?" for every value and the values follow as arguments, bound to the compiled
// statement (see SqlValue); table and column names are written in the text by the code.
//
// While SQLite answers busy or locked, compiling, stepping and closing sleep 20 ms and try again:
// without end when the retry limit is 0, else at most limit + 2 tries, and never past the busy
// deadline when one is set. There is no pause after the last try.
class Database : public eng::Ref {
  public:
    using SqlValues = std::vector<SqlValue>;
    // Called for every 20 ms pause of the busy retry; tests replace it to count pauses.
    using RetrySleeper = std::function<void()>;

    // A new, closed connection for the file at `path` (taken as given), autoreleased.
    static Database* create(std::string path);
    explicit Database(std::string path);
    // Closes the connection.
    ~Database() override;

    virtual const std::string& getDatabasePath() const;
    virtual sqlite3* getSqlite3Handle() const;
    virtual int getBusyRetryTimeout() const;
    virtual void setBusyRetryTimeout(int retries);
    virtual bool getInTransaction() const;
    virtual bool getInUse() const;
    virtual void setInUse(bool inUse);

    // Connection.
    // Flags 0 open read-write, creating the file; other flags go to sqlite3_open_v2. True at once
    // when already open; a failed open keeps no handle.
    bool open(int flags);
    // Opens the file for reading only, creating nothing beside it. `immutable` also reads it
    // without the locks and shared memory a write-ahead log needs (for a file in a folder nobody
    // may write: its log's last saves are not seen).
    bool openReadOnly(bool immutable);
    // True when the open connection cannot write (opened read-only, or SQLite found the file
    // write-protected).
    bool readOnly() const;
    // SQLite's answer while another connection holds the file.
    static bool isBusyOrLocked(int code);
    // Closes every open result set, drops every kept statement, then closes the handle. True when
    // closed or when there was no handle; false (handle kept) when the retries ran out.
    bool close();
    bool databaseOpened() const;
    bool goodConnection();
    // Switching caching off drops every kept statement.
    void setShouldCacheStatements(bool cache);
    bool getShouldCacheStatements() const { return shouldCacheStatements_; }
    void clearCachedStatements();
    // Null restores the real 20 ms sleep.
    void setRetrySleeper(RetrySleeper sleeper);
    // Busy retries stop at this moment (a try is not followed by a pause that would end after it);
    // none: only the retry limit applies. Callers set one around an operation of several
    // statements so that they share it.
    void setBusyDeadline(std::optional<std::chrono::steady_clock::time_point> deadline);
    std::optional<std::chrono::steady_clock::time_point> getBusyDeadline() const { return busyDeadline_; }

    // Execution. Refused without a handle or while another call runs (null / false).
    // A result set positioned before its first row (autoreleased), or null on failure.
    template <typename... Values>
    ResultSet* executeQuery(const std::string& sql, const Values&... values) {
        return _executeQuery(sql.c_str(), SqlValues{SqlValue(values)...});
    }
    // True only when the statement ran to its end (or gave a row).
    template <typename... Values>
    bool executeUpdate(const std::string& sql, const Values&... values) {
        return _executeUpdate(sql.c_str(), SqlValues{SqlValue(values)...});
    }
    // Runs an INSERT; the new row's id when it succeeded and inserted a row, else none (never the
    // id left by an earlier statement).
    template <typename... Values>
    std::optional<int64_t> executeInsert(const std::string& sql, const Values&... values) {
        std::optional<int64_t> rowId;
        runUpdate(sql.c_str(), SqlValues{SqlValue(values)...}, &rowId);
        return rowId;
    }
    ResultSet* _executeQuery(const char* sql, const SqlValues& values = {});
    bool _executeUpdate(const char* sql, const SqlValues& values = {});
    // 0 while another call runs or without a handle.
    int64_t lastInsertRowId();
    int changes();

    // Transactions: each answers its statement's result. A failed commit leaves SQLite's
    // transaction open: roll back.
    bool beginTransaction();
    bool beginDeferredTransaction();
    bool commit();
    bool rollback();

    // Schema.
    bool tableExists(const std::string& name);
    // Rows of "PRAGMA table_info" for `table` (cid, name, type, notnull, dflt_value, pk).
    ResultSet* getTableSchema(const std::string& table);
    bool columnExists(const std::string& table, const std::string& column);
    ResultSet* getSchema();
    int getVersion();
    void setVersion(int version);

    // Single-value queries: column 0 of the first row; 0, false, 0.0, an empty text or no data
    // when there is none. They close their result set.
    template <typename... Values>
    int intForQuery(const std::string& sql, const Values&... values) {
        return valueForQuery(sql, SqlValues{SqlValue(values)...}, 0,
                             [](ResultSet& rs) { return rs.intForColumnIndex(0); });
    }
    template <typename... Values>
    long longForQuery(const std::string& sql, const Values&... values) {
        return valueForQuery(sql, SqlValues{SqlValue(values)...}, 0L,
                             [](ResultSet& rs) { return rs.longForColumnIndex(0); });
    }
    template <typename... Values>
    int64_t int64ForQuery(const std::string& sql, const Values&... values) {
        return valueForQuery(sql, SqlValues{SqlValue(values)...}, int64_t{0},
                             [](ResultSet& rs) { return rs.int64ForColumnIndex(0); });
    }
    template <typename... Values>
    bool boolForQuery(const std::string& sql, const Values&... values) {
        return valueForQuery(sql, SqlValues{SqlValue(values)...}, false,
                             [](ResultSet& rs) { return rs.boolForColumnIndex(0); });
    }
    template <typename... Values>
    double doubleForQuery(const std::string& sql, const Values&... values) {
        return valueForQuery(sql, SqlValues{SqlValue(values)...}, 0.0,
                             [](ResultSet& rs) { return rs.doubleForColumnIndex(0); });
    }
    template <typename... Values>
    std::string stringForQuery(const std::string& sql, const Values&... values) {
        return valueForQuery(sql, SqlValues{SqlValue(values)...}, std::string(),
                             [](ResultSet& rs) { return rs.stringForColumnIndex(0); });
    }
    // A malloc'd copy that the caller frees.
    template <typename... Values>
    void* dataForQuery(const std::string& sql, unsigned long* length, const Values&... values) {
        if (length) *length = 0;
        return valueForQuery(sql, SqlValues{SqlValue(values)...}, static_cast<void*>(nullptr),
                             [length](ResultSet& rs) { return rs.dataForColumnIndex(0, length); });
    }
    // Points into SQLite's buffer; this one leaves its result set open so that the data stays
    // valid to the end of the frame (or until the connection closes).
    template <typename... Values>
    const void* dataNoCopyForQuery(const std::string& sql, unsigned long* length, const Values&... values) {
        if (length) *length = 0;
        ResultSet* rs = _executeQuery(sql.c_str(), SqlValues{SqlValue(values)...});
        if (!rs || !rs->next()) return nullptr;
        return rs->dataNoCopyForColumnIndex(0, length);
    }

    // Checking and scripts.
    // Compiles `sql` without running it; SQLite's error message, empty when it compiles.
    std::string validateSQL(const std::string& sql);
    // Runs statements ended by ";" inside one exclusive transaction; text after the last ";" is
    // ignored. Any failure rolls everything back and answers false.
    bool executeSQL(const void* bytes, unsigned long length);
    // The same on the whole content of a file, found the engine's way (an absolute path as it is,
    // a relative name under the resource search paths); false when there is none.
    bool executeSQL(const std::string& path);

    // Errors and library facts.
    int lastErrorCode() const;
    std::string lastErrorMessage() const;
    // The last code lies from 1 to 99: neither OK nor ROW nor DONE.
    bool hadError() const;
    static bool isThreadSafe();
    static std::string sqliteLibVersion();

    // Kept statements. Several statements may be kept under one text (one per open result set,
    // plus at most one idle one when caching is on).
    // The idle statement kept under `sql` if any, else any kept under it, else null.
    Statement* getCachedStatement(const char* sql) const;
    // Drops every statement kept under `sql`, then keeps `statement` (retained) under it.
    void setCachedStatement(const char* sql, Statement* statement);
    // Map upkeep when `resultSet` closes: lowers its statement's use count and drops the statement
    // unless caching keeps it as the text's one idle statement.
    void postResultSetClosed(ResultSet* resultSet);

  private:
    friend class ResultSet;

    // Repeats `attempt` while it answers busy or locked, with a pause between tries, within the
    // retry limit; answers the last result. A locked `statement` is reset before the pause.
    int retryWhileBusy(const std::function<int()>& attempt, sqlite3_stmt* statement = nullptr);
    int compile(const char* sql, sqlite3_stmt** statement);
    bool bindValues(sqlite3_stmt* statement, const SqlValues& values);
    bool runUpdate(const char* sql, const SqlValues& values, std::optional<int64_t>* newRowId);
    Statement* idleStatement(const char* sql) const;
    void releaseStatements(std::multimap<std::string, Statement*>::iterator first,
                           std::multimap<std::string, Statement*>::iterator last);
    bool runTransactionStatement(const char* sql, bool inTransactionAfter);

    template <typename T, typename Getter>
    T valueForQuery(const std::string& sql, const SqlValues& values, T none, Getter getter) {
        ResultSet* rs = _executeQuery(sql.c_str(), values);
        if (!rs) return none;
        T value = rs->next() ? getter(*rs) : none;
        rs->close();
        return value;
    }

    bool shouldCacheStatements_ = false;
    // Keyed by SQL text; each entry holds one reference to its statement.
    std::multimap<std::string, Statement*> cachedStatements_;
    std::string databasePath_;
    sqlite3* handle_ = nullptr;
    int busyRetryTimeout_ = 0;
    bool inTransaction_ = false;
    bool inUse_ = false;
    // Not owned: every open result set keeps this connection alive and leaves the list on closing.
    std::vector<ResultSet*> openResultSets_;
    RetrySleeper sleeper_;
    std::optional<std::chrono::steady_clock::time_point> busyDeadline_;
};
