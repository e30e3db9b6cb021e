/*
 * Keeps settings in a map in memory and mirrors changes to a SQLite table through two prepared
 * statements. Construction opens the file, checks it and loads the table; from then on getters
 * read the map alone, while set and delete change the map and run their statement. When the file
 * cannot be used, the database and statement pointers are null and the same methods work on the
 * map only. One non-recursive mutex guards it all: the helpers for opening, closing and logging
 * run with it already held, while set takes it itself.
 */
#include "engine/platform/SettingsStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"

namespace eng {

namespace {

// Extended result codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff is
// 11, which is SQLITE_CORRUPT.
bool isDamage(int code) {
    code &= 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

int exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    // The text is copied into error before sqlite3_free releases it; message stays null on
    // success, which sqlite3_free accepts.
    if (rc != SQLITE_OK) error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc;
}

// SQLite's integrity check of the whole file (cheap: the store holds a few hundred keys).
int quickCheck(sqlite3* db, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        // A sound file gives one row reading "ok". Other text describes a problem and becomes
        // SQLITE_CORRUPT, so that open treats it as damage. The text is copied before the finalize
        // that would release it.
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const char* result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            rc = (result && std::string(result) == "ok") ? SQLITE_OK : SQLITE_CORRUPT;
            if (rc != SQLITE_OK) error = result ? result : "quick check failed";
        } else {
            error = sqlite3_errmsg(db);
        }
    } else {
        error = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    return rc;
}

Value columnValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER:
            return Value(static_cast<int>(sqlite3_column_int64(stmt, column)));
        case SQLITE_FLOAT:
            return Value(sqlite3_column_double(stmt, column));
        case SQLITE_NULL:
            return Value();
        default: {
            // sqlite3_column_text comes before sqlite3_column_bytes, so the count is that of the
            // UTF-8 text. Passing the length keeps zero bytes inside the value.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            return Value(
                std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column))));
        }
    }
}

void bindValue(sqlite3_stmt* stmt, int index, const Value& value) {
    switch (value.getType()) {
        case Value::Type::INTEGER:
            sqlite3_bind_int(stmt, index, value.asInt());
            break;
        case Value::Type::DOUBLE:
            sqlite3_bind_double(stmt, index, value.asDouble());
            break;
        default: {
            std::string text = value.asString();
            // text is a local, so SQLITE_TRANSIENT makes SQLite take its own copy before it goes
            // away.
            sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
    }
}

// Answers the code of the step, with SQLITE_DONE turned into SQLITE_OK. The reset makes the
// statement usable for the next key, and clearing the bindings releases the copied key and value.
int runOnce(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

SettingsStore& SettingsStore::shared() {
    // The static is built on the first call; other threads arriving meanwhile wait for its
    // constructor.
    static SettingsStore store(Files::shared().writablePath() + "settings.sqlite");
    return store;
}

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {
    std::lock_guard<std::mutex> lock(mutex_);
    open();
}

SettingsStore::~SettingsStore() {
    std::lock_guard<std::mutex> lock(mutex_);
    close();
}

bool SettingsStore::getBool(const std::string& key, bool defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.asBool();
}

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.asInt();
}

float SettingsStore::getFloat(const std::string& key, float defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.asFloat();
}

double SettingsStore::getDouble(const std::string& key, double defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.asDouble();
}

std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.asString();
}

void SettingsStore::setBool(const std::string& key, bool value) {
    set(key, Value(value ? 1 : 0));
}
void SettingsStore::setInt(const std::string& key, int value) {
    set(key, Value(value));
}
void SettingsStore::setFloat(const std::string& key, float value) {
    set(key, Value(static_cast<double>(value)));
}
void SettingsStore::setDouble(const std::string& key, double value) {
    set(key, Value(value));
}
void SettingsStore::setString(const std::string& key, const std::string& value) {
    set(key, Value(value));
}

void SettingsStore::set(const std::string& key, Value value) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!upsert_) {
        values_[key] = std::move(value);
        return;
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // The value is bound before it is moved into the map, and the map is updated before the result
    // is known, so a failed write still leaves the new value readable.
    bindValue(upsert_, 2, value);
    values_[key] = std::move(value);
    int rc = runOnce(upsert_);
    if (rc != SQLITE_OK) onWriteError(key.c_str());
}

void SettingsStore::deleteKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A key that is not in the map returns without running any SQL.
    if (values_.erase(key) == 0 || !remove_) return;
    sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = runOnce(remove_);
    if (rc != SQLITE_OK) onWriteError(key.c_str());
}

void SettingsStore::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!db_) return;
    // The full checkpoint waits for other connections within the busy timeout set at opening; a
    // failure is logged like a failed write.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc != SQLITE_OK) onWriteError("(flush)");
}

bool SettingsStore::isPersistent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return db_ != nullptr;
}

bool SettingsStore::open() {
    std::string error;
    int rc = openAndLoad(error);
    if (rc == SQLITE_OK) return true;
    // SQLite usually hands back a handle even when opening fails. Closing it sets db_ to null,
    // which is what isPersistent and flush test.
    close();
    if (isDamage(rc)) {
        replaceDamagedFile(error);
        return db_ != nullptr;
    }
    log("SettingsStore: cannot open %s (%s); settings are kept in memory for this run", path_.c_str(),
        error.c_str());
    return false;
}

// Returns at the first error and leaves whatever was opened for the caller to close. values_ is
// replaced only at the very end, so a failure midway leaves no partly loaded map.
int SettingsStore::openAndLoad(std::string& error) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return rc;
    }
    sqlite3_busy_timeout(db_, 2000);
    // A committed write in the log survives a killed process; NORMAL skips the sync per commit.
    if ((rc = exec(db_, "PRAGMA journal_mode=WAL", error)) != SQLITE_OK) return rc;
    if ((rc = exec(db_, "PRAGMA synchronous=NORMAL", error)) != SQLITE_OK) return rc;
    if ((rc = quickCheck(db_, error)) != SQLITE_OK) return rc;
    rc = exec(db_, "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
              error);
    if (rc != SQLITE_OK) return rc;

    std::map<std::string, Value> loaded;
    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &select, nullptr);
    // A failed prepare skips the loop and keeps its code; only SQLITE_DONE means that every row
    // was read.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(select);
        if (rc != SQLITE_ROW) break;
        Value value = columnValue(select, 1);
        // Rows holding NULL are not loaded, so getters answer the default for them.
        if (!value.isNull()) loaded[columnValue(select, 0).asString()] = std::move(value);
    }
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return rc;

    rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", -1, &upsert_,
                            nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db_, "DELETE FROM settings WHERE key = ?1", -1, &remove_, nullptr);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return rc;
    }
    values_ = std::move(loaded);
    return SQLITE_OK;
}

void SettingsStore::close() {
    // Statements are finalized first because sqlite3_close refuses with SQLITE_BUSY while one is
    // open. All three pointers are null afterwards, so a second call does nothing.
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void SettingsStore::replaceDamagedFile(const std::string& reason) {
    log("SettingsStore: the store file %s is damaged (%s); replaced by an empty store", path_.c_str(),
        reason.c_str());
    close();
    // The log and journal files go too, so that leftovers of the old database are not applied to
    // the new one.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ::unlink((path_ + suffix).c_str());
    std::string error;
    // Calls openAndLoad rather than open, so a second failure ends with settings in memory instead
    // of another replacement.
    int rc = openAndLoad(error);
    if (rc != SQLITE_OK) {
        close();
        log("SettingsStore: cannot create %s (%s); settings are kept in memory for this run", path_.c_str(),
            error.c_str());
    }
}

void SettingsStore::onWriteError(const char* what) {
    log("SettingsStore: cannot save %s to %s (%s)", what, path_.c_str(), sqlite3_errmsg(db_));
}

}  // namespace eng
