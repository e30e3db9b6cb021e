#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class Database;

// Puts the progress database in place and opens it:
// - first run: the shipped resource is copied in one step (written to a temporary file that is
//   synced and renamed, stale -wal/-shm removed first), so a crash leaves no file or a whole one;
// - open: `open(0)`, a busy retry of 250 × 20 ms, then "PRAGMA quick_check". A damaged file (not a
//   database, corrupt, failing the check, or, while the resource exists, lacking one of the four
//   base tables) is moved aside with its -wal and -shm to "<file>.damaged-<UTC time>" and replaced
//   by a fresh copy. Any other failure keeps the file and leaves the connection without a handle;
// - then write-ahead logging with synchronous FULL (the rollback journal stays where WAL is
//   refused);
// - a file that cannot be written (a read-only folder or file, a full disk, or one that fails to
//   open, to be checked or to take the log for writing) is opened read-only instead, its journal
//   untouched: the player's progress is shown and nothing is saved (the connection answers
//   `readOnly()`); one that cannot be read either leaves the connection without a handle;
// - what can still be read from a file moved aside is carried over into the fresh copy by
//   `carryOver` (the world manager does it once the fresh copy is migrated).
// Every fault gives one log line.
class ProgressDatabase {
  public:
    // Writes a whole file atomically; false when it did not. Tests replace it to cut a copy short.
    using FileWriter = std::function<bool(const std::string& path, const void* data, size_t size)>;

    struct Options {
        // The file, e.g. the writable folder's "database.sqlite".
        std::string path;
        // The resource looked up through the search paths.
        std::string resourceName = "database.sqlite";
        // Retries of 20 ms while SQLite answers busy.
        int busyRetryTimeout = 250;
        // Null: the engine's atomic write.
        FileWriter writer;
        // Seconds since the epoch for the damaged file's name; null: the clock.
        std::function<int64_t()> now;
    };

    // The connection (autoreleased; with no handle when the file could not be opened). With
    // `movedAside`, the path a damaged file was moved aside to (empty when none was).
    static Database* open(const Options& options, std::string* movedAside = nullptr);

    // Copies into `fresh` every row of `damagedPath` (a file moved aside, with its -wal) that can
    // still be read: table by table for the tables both files have, the columns both have, row by
    // row, skipping rows that fail to read or to store, in one transaction, with one log line
    // giving the rows saved and lost per table. The moved-aside file is read from a temporary copy
    // and stays as it was. A file of which nothing can be read adds nothing and no line.
    static void carryOver(Database* fresh, const std::string& damagedPath);

    // "PRAGMA quick_check" and the base tables; exposed for the benchmark and tests.
    enum class Check { Healthy, Damaged, Failed };
    static Check check(Database* database, bool requireBaseTables, std::string& reason);

  private:
    // Reopens `database` on the existing file for reading only, with one log line either way;
    // false (no handle) when it cannot be read either.
    static bool openForReading(Database* database, const Options& options, bool requireBaseTables,
                               const std::string& why);
};
