#pragma once

#include <map>
#include <mutex>
#include <string>

#include "engine/base/Value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// The player's key-value settings: bool, int, float, double and text under text keys.
//
// Kept in a SQLite file (one table, key → value) in write-ahead-log mode, and every set or delete
// is committed at once, so a value set before the process is killed is there at the next start
// without a flush. `flush` additionally checkpoints the log into the main file and syncs it, which
// also covers a power cut. Reads come from a copy in memory.
//
// A store file that SQLite reports as damaged (not a database, corrupt, failing its quick check)
// is logged, removed and replaced by an empty store. A file that cannot be opened for another
// reason (no such folder, no permission, locked) is left alone: the store logs it and keeps its
// values in memory for this run. A write that fails later (disk full) is logged, and the value
// stays in memory for this run.
//
// Types: a bool is kept as the integer 0 or 1 and a float as a double, so a value reads back the
// same after a restart. A value read through another type's getter converts the way `eng::Value`
// converts (an int read as bool is true when not 0, a text read as int is its leading number).
//
// Safe to call from any thread.
class SettingsStore {
  public:
    // The process-wide store: "settings.sqlite" in the writable folder, opened on first use.
    static SettingsStore& shared();

    // A store on an explicit file (tests), opened or created now.
    explicit SettingsStore(std::string path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The value under `key`, or `defaultValue` when the key is absent.
    bool getBool(const std::string& key, bool defaultValue = false) const;
    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    double getDouble(const std::string& key, double defaultValue = 0.0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = std::string()) const;

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);

    void deleteKey(const std::string& key);
    void flush();

    const std::string& path() const { return path_; }
    // False when the store only keeps its values in memory (its file could not be opened).
    bool isPersistent() const;

  private:
    void set(const std::string& key, Value value);
    bool open();
    // Opens the file and reads every entry into memory; answers the SQLite result code.
    int openAndLoad(std::string& error);
    void close();
    // Replaces a damaged file by an empty one.
    void replaceDamagedFile(const std::string& reason);
    // A failed write keeps the value in memory for this run and logs.
    void onWriteError(const char* what);

    std::string path_;
    mutable std::mutex mutex_;
    std::map<std::string, Value> values_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
};

}  // namespace eng
