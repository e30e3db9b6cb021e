/*
 * Runs SQL on one SQLite connection and keeps compiled statements in a multimap keyed by their
 * text. Queries and updates take a similar path: they refuse to start without a handle or while
 * `inUse_` is set, look for an idle kept statement, otherwise compile one, then bind the values. A
 * query hands its statement to a result set and raises the use count, which `postResultSetClosed`
 * lowers again; an update steps its statement at once. Compiling, stepping and closing share one
 * retry loop for a busy or locked file. Transactions, schema checks and scripts are built on these
 * calls, so a connection must be opened first.
 */
#include "model/database/Database.h"

#include "engine/platform/Files.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <iterator>
#include <thread>

namespace {

// Serves both as the real sleep and as the step in the deadline check, so a replaced sleeper is
// still reckoned as 20 ms there.
constexpr auto kRetryPause = std::chrono::milliseconds(20);

// Folds ASCII letters and leaves other bytes alone, as SQLite's built-in `lower()` does, so names
// folded here and in SQL compare equal.
std::string lowerCased(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

Database* Database::create(std::string path) {
    auto* database = new Database(std::move(path));
    database->autorelease();
    return database;
}

Database::Database(std::string path) : databasePath_(std::move(path)) {}

Database::~Database() {
    close();
}

const std::string& Database::getDatabasePath() const {
    return databasePath_;
}
sqlite3* Database::getSqlite3Handle() const {
    return handle_;
}
int Database::getBusyRetryTimeout() const {
    return busyRetryTimeout_;
}
// Despite the name this is a count of retries, not a time; 0 means no limit.
void Database::setBusyRetryTimeout(int retries) {
    busyRetryTimeout_ = retries;
}
bool Database::getInTransaction() const {
    return inTransaction_;
}
bool Database::getInUse() const {
    return inUse_;
}
void Database::setInUse(bool inUse) {
    inUse_ = inUse;
}

// ---- connection ----

bool Database::open(int flags) {
    // The flags are not compared: a connection opened read-only stays read-only when `open(0)` is
    // called on it.
    if (handle_) return true;
    sqlite3* handle = nullptr;
    int rc = flags == 0 ? sqlite3_open(databasePath_.c_str(), &handle)
                        : sqlite3_open_v2(databasePath_.c_str(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite hands back a half-opened handle even on failure; it must not be kept.
        sqlite3_close(handle);
        return false;
    }
    handle_ = handle;
    return true;
}

bool Database::isBusyOrLocked(int code) {
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

bool Database::openReadOnly(bool immutable) {
    if (handle_) return true;
    // A URI, so that the path's own "?", "#" and "%" are percent-escaped.
    std::string uri = "file:";
    // For example "a#1.db" becomes "file:a%231.db?mode=ro", since "#" is byte 0x23. Unescaped, "?"
    // or "#" would end the file name early, and a "%41" in a name would be read as "A".
    for (char c : databasePath_) {
        if (c == '?' || c == '#' || c == '%') {
            static const char hex[] = "0123456789abcdef";
            const auto byte = static_cast<unsigned char>(c);
            uri += {'%', hex[byte >> 4], hex[byte & 15]};
        } else {
            uri += c;
        }
    }
    uri += immutable ? "?mode=ro&immutable=1" : "?mode=ro";
    sqlite3* handle = nullptr;
    // Without SQLITE_OPEN_URI in the flags, SQLite could take the whole text, "?mode=ro" included,
    // as a plain file name.
    if (sqlite3_open_v2(uri.c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        return false;
    }
    handle_ = handle;
    return true;
}

bool Database::readOnly() const {
    // A closed connection also answers false, so false alone does not mean that writing is
    // possible.
    return handle_ && sqlite3_db_readonly(handle_, "main") == 1;
}

bool Database::close() {
    // An open result set keeps its statement compiled, and SQLite refuses to close under it.
    std::vector<ResultSet*> open;
    // The list is emptied before the loop because `postResultSetClosed` erases from
    // `openResultSets_`, which would upset a loop running over that same vector.
    open.swap(openResultSets_);
    for (ResultSet* rs : open) rs->close();
    // Must come before `sqlite3_close`, which answers busy while a compiled statement is left on
    // the connection.
    clearCachedStatements();
    if (!handle_) return true;
    sqlite3* handle = handle_;
    int rc = retryWhileBusy([handle] { return sqlite3_close(handle); });
    if (isBusyOrLocked(rc)) return false;
    handle_ = nullptr;
    return true;
}

bool Database::databaseOpened() const {
    return handle_ != nullptr;
}

bool Database::goodConnection() {
    if (!handle_) return false;
    // SQLite does not read the file's content on opening; compiling this query makes it load the
    // schema, so a file that is not a database fails here. No row is fetched, and a database
    // without tables still passes.
    ResultSet* rs = executeQuery("select name from sqlite_master where type='table'");
    if (!rs) return false;
    rs->close();
    return true;
}

void Database::setShouldCacheStatements(bool cache) {
    shouldCacheStatements_ = cache;
    if (!cache) clearCachedStatements();
}

void Database::clearCachedStatements() {
    releaseStatements(cachedStatements_.begin(), cachedStatements_.end());
}

void Database::setRetrySleeper(RetrySleeper sleeper) {
    sleeper_ = std::move(sleeper);
}

// ---- execution ----

void Database::setBusyDeadline(std::optional<std::chrono::steady_clock::time_point> deadline) {
    // The deadline stays in force for later calls until it is replaced or cleared with an empty
    // value.
    busyDeadline_ = deadline;
}

// The attempt runs at least once, even when the deadline has already passed. Other errors return
// at once, since waiting would not cure them.
int Database::retryWhileBusy(const std::function<int()>& attempt, sqlite3_stmt* statement) {
    int retries = 0;
    for (;;) {
        int rc = attempt();
        if (!isBusyOrLocked(rc)) return rc;
        // The statement goes back to its start, so that the next step runs it afresh instead of
        // continuing a run that was refused.
        if (rc == SQLITE_LOCKED && statement) sqlite3_reset(statement);
        // That was the last try: give up now rather than after one more pause.
        int limit = getBusyRetryTimeout();
        // With a limit of 2, `retries` is 0, 1, 2 and 3 after the four tries, and only 3 exceeds
        // the limit: four tries with three pauses between them.
        if (limit != 0 && retries > limit) return rc;
        // With 15 ms left, a 20 ms pause would overrun the deadline, so the busy answer is
        // returned now.
        if (busyDeadline_ && std::chrono::steady_clock::now() + kRetryPause > *busyDeadline_) return rc;
        if (sleeper_) {
            sleeper_();
        } else {
            std::this_thread::sleep_for(kRetryPause);
        }
        if (limit != 0) ++retries;
    }
}

// Compiles just the first statement of the text, as the tail SQLite could report is not asked for.
// Blank or comment-only text gives SQLITE_OK with a null statement, so callers check both.
int Database::compile(const char* sql, sqlite3_stmt** statement) {
    sqlite3* handle = handle_;
    return retryWhileBusy([&] {
        // Frees what an earlier try may have left. The caller must therefore pass a pointer that
        // starts as null, for which finalizing does nothing.
        sqlite3_finalize(*statement);
        *statement = nullptr;
        return sqlite3_prepare_v2(handle, sql, -1, statement, nullptr);
    });
}

bool Database::bindValues(sqlite3_stmt* statement, const SqlValues& values) {
    // A missing value would silently store NULL, an extra one would be lost.
    if (sqlite3_bind_parameter_count(statement) != static_cast<int>(values.size())) return false;
    // SQLite numbers parameters from 1, the vector from 0. A failure midway leaves the earlier
    // values bound, so callers clear or finalize the statement.
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i].bind(statement, static_cast<int>(i) + 1) != SQLITE_OK) return false;
    return true;
}

// Idle means compiled and with a use count of 0, that is, not being read by an open result set.
Statement* Database::idleStatement(const char* sql) const {
    auto range = cachedStatements_.equal_range(sql);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second->getUseCount() == 0 && it->second->getStatement()) return it->second;
    return nullptr;
}

void Database::releaseStatements(std::multimap<std::string, Statement*>::iterator first,
                                 std::multimap<std::string, Statement*>::iterator last) {
    // The pointers are copied out because erasing destroys the entries. Releasing comes last, so
    // the map no longer lists a statement whose last reference may be going.
    std::vector<Statement*> released;
    for (auto it = first; it != last; ++it) released.push_back(it->second);
    cachedStatements_.erase(first, last);
    for (Statement* statement : released) statement->release();
}

// Finds or compiles a statement, binds the values and wraps it in a result set; no row is read
// yet. Every return after the flag is set must clear it, or later calls would be refused.
ResultSet* Database::_executeQuery(const char* sql, const SqlValues& values) {
    if (!handle_ || getInUse()) return nullptr;
    // Guards against re-entry: a query started from the retry sleeper while this one compiles gets
    // null.
    setInUse(true);
    // A statement that an open result set reads is never shared: each result set starts at the
    // first row of its own.
    Statement* statement = idleStatement(sql);
    if (statement) {
        sqlite3_stmt* compiled = statement->getStatement();
        // The reset must come first: SQLite refuses to bind values to a statement that has been
        // stepped and not reset.
        sqlite3_reset(compiled);
        sqlite3_clear_bindings(compiled);
        if (!bindValues(compiled, values)) {
            // The statement stays in the map, so values bound before the failure are dropped here.
            sqlite3_clear_bindings(compiled);
            setInUse(false);
            return nullptr;
        }
        statement->setUseCount(statement->getUseCount() + 1);
    } else {
        sqlite3_stmt* compiled = nullptr;
        // Blank text counts as a failure here, as it has no rows to offer, whereas `runUpdate`
        // accepts it.
        if (compile(sql, &compiled) != SQLITE_OK || !compiled || !bindValues(compiled, values)) {
            sqlite3_finalize(compiled);
            setInUse(false);
            return nullptr;
        }
        statement = new Statement();  // its first reference is the map's
        statement->setQuery(sql);
        statement->setStatement(compiled);
        statement->setUseCount(1);
        // Entered even with caching off, because the map holds the reference while the result set
        // is open; `postResultSetClosed` then removes it.
        cachedStatements_.emplace(sql, statement);
    }
    ResultSet* rs = ResultSet::create(this, statement);
    // Cleared before the caller reads a row, so other statements can run while this result set is
    // open.
    setInUse(false);
    return rs;
}

bool Database::_executeUpdate(const char* sql, const SqlValues& values) {
    return runUpdate(sql, values, nullptr);
}

// Shared by updates and inserts. `newRowId` may be null; otherwise it is emptied first, so that no
// early return leaves an old id in it.
bool Database::runUpdate(const char* sql, const SqlValues& values, std::optional<int64_t>* newRowId) {
    if (newRowId) newRowId->reset();
    if (!handle_ || getInUse()) return false;
    setInUse(true);
    Statement* kept = idleStatement(sql);
    sqlite3_stmt* compiled = nullptr;
    if (kept) {
        compiled = kept->getStatement();
        sqlite3_reset(compiled);
        sqlite3_clear_bindings(compiled);
    } else if (compile(sql, &compiled) != SQLITE_OK) {
        sqlite3_finalize(compiled);
        setInUse(false);
        return false;
    }
    if (!compiled) {
        // Only blanks or comments: nothing to run.
        setInUse(false);
        return true;
    }

    bool ok = bindValues(compiled, values);
    if (ok) {
        // sqlite3_changes keeps the count of an earlier statement when this one writes nothing.
        sqlite3_int64 changedBefore = sqlite3_total_changes64(handle_);
        // One step is enough for a statement that writes. One that yields rows succeeds at its
        // first row, and the rest are not fetched.
        int rc = retryWhileBusy([compiled] { return sqlite3_step(compiled); }, compiled);
        ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
        // An INSERT OR IGNORE that meets a duplicate succeeds but leaves the total unchanged, say
        // at 7, so no id is given. `sqlite3_last_insert_rowid` would still answer an earlier row's
        // id.
        if (ok && newRowId && sqlite3_total_changes64(handle_) > changedBefore)
            *newRowId = sqlite3_last_insert_rowid(handle_);
    }

    if (kept) {
        kept->reset();
        sqlite3_clear_bindings(compiled);
    } else if (shouldCacheStatements_) {
        // Reached after a failed bind or step too: what is kept is the compiled text, whatever
        // this run's outcome.
        auto* statement = new Statement();  // its first reference is the map's
        statement->setQuery(sql);
        statement->setStatement(compiled);
        statement->reset();
        sqlite3_clear_bindings(compiled);
        cachedStatements_.emplace(sql, statement);
    } else {
        sqlite3_finalize(compiled);
    }
    setInUse(false);
    return ok;
}

int64_t Database::lastInsertRowId() {
    if (!handle_ || getInUse()) return 0;
    setInUse(true);
    // SQLite keeps this id per connection and a statement that inserts nothing leaves it as it
    // was, so a non-zero answer does not prove that the last call inserted.
    int64_t id = sqlite3_last_insert_rowid(handle_);
    setInUse(false);
    return id;
}

int Database::changes() {
    if (!handle_ || getInUse()) return 0;
    setInUse(true);
    int count = sqlite3_changes(handle_);
    setInUse(false);
    return count;
}

// ---- transactions ----

bool Database::runTransactionStatement(const char* sql, bool inTransactionAfter) {
    bool ok = _executeUpdate(sql);
    // The flag moves only on success: after a failed commit it stays true, and a second BEGIN,
    // which SQLite rejects inside a transaction, does not alter it. A BEGIN or COMMIT passed to
    // `executeUpdate` is not tracked.
    if (ok) inTransaction_ = inTransactionAfter;
    return ok;
}

bool Database::beginTransaction() {
    // Takes the file's lock at once, so waiting for another connection happens here and not at a
    // later write.
    return runTransactionStatement("BEGIN EXCLUSIVE TRANSACTION;", true);
}
bool Database::beginDeferredTransaction() {
    // Takes no lock yet; a busy answer can still come from the first statement that reads or
    // writes.
    return runTransactionStatement("BEGIN DEFERRED TRANSACTION;", true);
}
bool Database::commit() {
    return runTransactionStatement("COMMIT TRANSACTION;", false);
}
bool Database::rollback() {
    return runTransactionStatement("ROLLBACK TRANSACTION;", false);
}

// ---- schema ----

bool Database::tableExists(const std::string& name) {
    // Both sides are folded, so "Scores" finds a table created as "SCORES". Views and temporary
    // tables do not match.
    ResultSet* rs = executeQuery("select [sql] from sqlite_master where [type] = 'table' and lower(name) = ?",
                                 lowerCased(name));
    if (!rs) return false;
    bool found = rs->next();
    rs->close();
    return found;
}

ResultSet* Database::getTableSchema(const std::string& table) {
    return executeQuery("SELECT * FROM pragma_table_info(?)", table);
}

bool Database::columnExists(const std::string& table, const std::string& column) {
    std::string wanted = lowerCased(column);
    ResultSet* rs = getTableSchema(lowerCased(table));
    if (!rs) return false;
    bool found = false;
    while (!found && rs->next()) found = lowerCased(rs->stringForColumn("name")) == wanted;
    // Closed on a match too, so that the next check of the table reads all of its columns.
    rs->close();
    return found;
}

ResultSet* Database::getSchema() {
    // Lists main and temporary objects together. Within one table, descending type order puts
    // triggers first, then the table, then its indexes.
    return executeQuery(
        "SELECT type, name, tbl_name, rootpage, sql FROM (SELECT * FROM sqlite_master UNION ALL SELECT * "
        "FROM "
        "sqlite_temp_master) WHERE type != 'meta' AND name NOT LIKE 'sqlite_%' ORDER BY tbl_name, type DESC, "
        "name");
}

int Database::getVersion() {
    // A new database has version 0, and a failed query answers 0 as well; the two look alike to
    // the caller.
    return intForQuery("PRAGMA user_version;");
}

void Database::setVersion(int version) {
    // PRAGMA takes no bound values; the text holds only this integer.
    _executeUpdate(("PRAGMA user_version = " + std::to_string(version) + ";").c_str());
}

// ---- checking and scripts ----

std::string Database::validateSQL(const std::string& sql) {
    // Answers an error text because an empty one would mean that the SQL compiles.
    if (!handle_) return sqlite3_errstr(SQLITE_MISUSE);
    sqlite3_stmt* compiled = nullptr;
    int rc = compile(sql.c_str(), &compiled);
    // After a failed compile the pointer is null and this does nothing, so the message read below
    // is still the compiler's.
    sqlite3_finalize(compiled);
    if (rc == SQLITE_OK) return std::string();
    const char* message = sqlite3_errmsg(handle_);
    return message && *message ? message : sqlite3_errstr(rc);
}

// Cuts the text at semicolons and runs the pieces in order. From "a; b;" the first cut gives "a"
// and moves `start` to 2, the blank moves it to 3, and the second gives "b". An empty piece, as in
// ";;", succeeds without running anything.
bool Database::executeSQL(const void* bytes, unsigned long length) {
    // Fails inside a transaction that is already open, as SQLite does not nest BEGIN.
    if (!beginTransaction()) return false;
    const char* text = static_cast<const char*>(bytes);
    unsigned long start = 0;
    for (unsigned long i = 0; i < length; ++i) {
        if (i == start && std::isspace(static_cast<unsigned char>(text[i]))) {
            ++start;
            continue;
        }
        if (text[i] != ';') continue;
        std::string statement(text + start, i - start);
        if (!_executeUpdate(statement.c_str())) {
            // Undoes the earlier statements as well, tables they created included, since schema
            // changes in SQLite belong to the transaction.
            rollback();
            return false;
        }
        start = i + 1;
    }
    if (commit()) return true;
    // Without this the exclusive lock would stay held and the next BEGIN would fail.
    rollback();
    return false;
}

bool Database::executeSQL(const std::string& path) {
    const eng::Files& files = eng::Files::shared();
    // A missing file would read as an empty script, which succeeds.
    if (!files.fileExists(path)) return false;
    std::vector<uint8_t> bytes = files.readBytes(path);
    // An empty file has length 0: the loop is skipped and an empty transaction commits, so the
    // answer is true.
    return executeSQL(bytes.data(), bytes.size());
}

// ---- errors and library facts ----

int Database::lastErrorCode() const {
    // A closed connection reads as 0, the value of SQLITE_OK; so does one whose open failed, since
    // no handle is kept.
    return handle_ ? sqlite3_errcode(handle_) : 0;
}

std::string Database::lastErrorMessage() const {
    if (!handle_) return std::string();
    const char* message = sqlite3_errmsg(handle_);
    return message ? message : std::string();
}

bool Database::hadError() const {
    int code = lastErrorCode();
    return code > SQLITE_OK && code < SQLITE_ROW;
}

bool Database::isThreadSafe() {
    // Tells how the library was built, not how this connection is used.
    return sqlite3_threadsafe() != 0;
}

std::string Database::sqliteLibVersion() {
    return sqlite3_libversion();
}

// ---- kept statements ----

Statement* Database::getCachedStatement(const char* sql) const {
    if (Statement* idle = idleStatement(sql)) return idle;
    // Falls back to a statement that an open result set may be reading; resetting it would disturb
    // that reader. The caller gets no reference of its own.
    auto it = cachedStatements_.find(sql);
    return it == cachedStatements_.end() ? nullptr : it->second;
}

void Database::setCachedStatement(const char* sql, Statement* statement) {
    if (statement) statement->retain();  // before the drop, in case it is kept under `sql` already
    auto range = cachedStatements_.equal_range(sql);
    // A null `statement` ends here, having just dropped what was kept under the text.
    releaseStatements(range.first, range.second);
    if (statement) cachedStatements_.emplace(sql, statement);
}

void Database::postResultSetClosed(ResultSet* resultSet) {
    openResultSets_.erase(std::remove(openResultSets_.begin(), openResultSets_.end(), resultSet),
                          openResultSets_.end());
    Statement* statement = resultSet->getStatement();
    if (!statement) return;
    auto range = cachedStatements_.equal_range(resultSet->getQuery());
    auto entry =
        std::find_if(range.first, range.second, [statement](const auto& e) { return e.second == statement; });
    // The entry may be gone already, when the kept statements were cleared while the result set
    // was open; there is then no map reference to give up.
    if (entry == range.second) return;
    statement->setUseCount(statement->getUseCount() - 1);
    if (statement->getUseCount() > 0) return;
    // Caching keeps one idle statement per text; any other goes.
    bool anotherIdle = std::any_of(range.first, range.second, [statement](const auto& e) {
        // With caching on and two result sets open on one text, the first to close finds the
        // other's count at 1 and its statement stays. The second finds that one idle and its own
        // is dropped, leaving one.
        return e.second != statement && e.second->getUseCount() == 0 && e.second->getStatement();
    });
    if (shouldCacheStatements_ && !anotherIdle) return;
    releaseStatements(entry, std::next(entry));
}
