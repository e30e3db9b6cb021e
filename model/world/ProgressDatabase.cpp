#include "model/world/ProgressDatabase.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "model/database/Database.h"

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool isDamageCode(int code) {
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

bool pathExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

void removeIfPresent(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// A copy cut short by a crash leaves the engine's temporary file (".<name>.tmp-XXXXXX") behind.
void removeLeftoverCopies(const std::string& folder, const std::string& fileName) {
    const std::string prefix = "." + fileName + ".tmp-";
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) removeIfPresent(entry.path().string());
    }
}

enum class Install { Copied, NoResource, Failed };

// Copies the resource over `path` in one step (logged when there is none or it failed).
Install installResource(const ProgressDatabase::Options& options) {
    const eng::Files& files = eng::Files::shared();
    if (!files.fileExists(options.resourceName)) {
        eng::log("Progress database: no resource %s; %s starts empty", options.resourceName.c_str(),
                 options.path.c_str());
        return Install::NoResource;
    }
    std::vector<uint8_t> bytes = files.readBytes(options.resourceName);
    // A log left by an earlier file must not be replayed into the new one.
    removeIfPresent(options.path + "-wal");
    removeIfPresent(options.path + "-shm");
    bool written = options.writer ? options.writer(options.path, bytes.data(), bytes.size())
                                  : files.writeBytes(options.path, bytes.data(), bytes.size());
    if (!written) {
        eng::log("Progress database: could not copy %s to %s; progress is not saved this run",
                 options.resourceName.c_str(), options.path.c_str());
        return Install::Failed;
    }
    return Install::Copied;
}

std::string damagedName(const ProgressDatabase::Options& options) {
    std::time_t now = options.now ? static_cast<std::time_t>(options.now()) : std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::string base = options.path + ".damaged-" + stamp;
    std::string name = base;
    for (int n = 2; pathExists(name) || pathExists(name + "-wal"); ++n) name = base + "-" + std::to_string(n);
    return name;
}

bool readWhole(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

void writeWhole(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool moveAside(const std::string& path, const std::string& aside) {
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) return false;
    for (const char* suffix : {"-wal", "-shm"})
        if (pathExists(path + suffix)) fs::rename(path + suffix, aside + suffix, ec);
    return true;
}

ProgressDatabase::Check classify(Database* database, std::string& reason) {
    int code = database->lastErrorCode();
    // SQLite's message often is the code's own text: said once.
    const std::string codeText = sqlite3_errstr(code);
    const std::string message = database->lastErrorMessage();
    reason = message.empty() || message == codeText ? codeText : codeText + ": " + message;
    return isDamageCode(code) ? ProgressDatabase::Check::Damaged : ProgressDatabase::Check::Failed;
}

bool stepsEndedWell(Database* database) {
    int code = database->lastErrorCode() & 0xff;
    return code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE;
}

// Why the existing file cannot be written where it is, or empty when, as far as can be told before
// trying, it can (a disk that fills up later fails its saves one by one).
std::string whyNotWritable(const std::string& path, const std::string& folder) {
    if (::access(folder.c_str(), W_OK) != 0)
        return std::string("its folder is read-only: ") + std::strerror(errno);
    if (::access(path.c_str(), W_OK) != 0)
        return std::string("the file is read-only: ") + std::strerror(errno);
    struct statvfs disk;
    if (::statvfs(folder.c_str(), &disk) == 0 && disk.f_bavail == 0) return "the disk is full";
    return std::string();
}

}  // namespace

bool ProgressDatabase::openForReading(Database* database, const Options& options, bool requireBaseTables,
                                      const std::string& why) {
    database->close();
    std::string reason;
    // A file in write-ahead logging mode needs its shared memory beside it: where that cannot be
    // made, the file is read as it stands, without locks.
    for (bool immutable : {false, true}) {
        if (!database->openReadOnly(immutable)) {
            reason = "it cannot be opened";
            continue;
        }
        database->setShouldCacheStatements(false);
        database->setBusyRetryTimeout(options.busyRetryTimeout);
        const Check result = check(database, requireBaseTables, reason);
        if (result == Check::Healthy) {
            eng::log(
                "Progress database: %s cannot be written (%s); showing the stored progress, nothing is saved "
                "this run",
                options.path.c_str(), why.c_str());
            return true;
        }
        // Read without locks, a file another connection is changing could be seen half written.
        const bool busy = Database::isBusyOrLocked(database->lastErrorCode());
        database->close();
        if (busy) break;
    }
    eng::log("Progress database: %s cannot be written (%s) nor read (%s); progress is not saved this run",
             options.path.c_str(), why.c_str(), reason.c_str());
    return false;
}

ProgressDatabase::Check ProgressDatabase::check(Database* database, bool requireBaseTables,
                                                std::string& reason) {
    ResultSet* rows = database->executeQuery("PRAGMA quick_check");
    if (!rows) return classify(database, reason);
    std::string problem;
    while (rows->next()) {
        std::string row = rows->stringForColumnIndex(0);
        if (row != "ok" && problem.empty()) problem = row;
    }
    if (!stepsEndedWell(database)) return classify(database, reason);
    if (!problem.empty()) {
        reason = "quick_check: " + problem;
        return Check::Damaged;
    }
    if (!requireBaseTables) return Check::Healthy;

    // Not tableExists: a failed query must not read as a missing table.
    ResultSet* tables = database->executeQuery(
        "SELECT lower(name) FROM sqlite_master WHERE type='table' AND lower(name) IN "
        "('worlds','levels','users','powerups')");
    if (!tables) return classify(database, reason);
    std::set<std::string> found;
    while (tables->next()) found.insert(tables->stringForColumnIndex(0));
    if (!stepsEndedWell(database)) return classify(database, reason);
    for (const char* name : {"worlds", "levels", "users", "powerups"}) {
        if (!found.count(name)) {
            reason = std::string("no table ") + name;
            return Check::Damaged;
        }
    }
    return Check::Healthy;
}

Database* ProgressDatabase::open(const Options& options, std::string* movedAside) {
    if (movedAside) movedAside->clear();
    Database* database = Database::create(options.path);
    const fs::path file(options.path);
    const std::string folder = file.parent_path().string();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        eng::log("Progress database: the folder of %s is missing; progress is not saved this run",
                 options.path.c_str());
        return database;
    }
    const bool resourceFound = eng::Files::shared().fileExists(options.resourceName);
    if (pathExists(options.path)) {
        // Opened for writing, the file would get its journal changed, or fail to open at all.
        const std::string why = whyNotWritable(options.path, folder);
        if (!why.empty()) {
            openForReading(database, options, resourceFound, why);
            return database;
        }
    }
    removeLeftoverCopies(folder, file.filename().string());
    // Opening would create an empty file in the copy's place: the next launch must copy again.
    if (!pathExists(options.path) && installResource(options) == Install::Failed) return database;

    // SQLite may consume a -wal while it opens and checks the file (it removes one beside an
    // empty file, and the last connection to close folds it in): keep its bytes so that a damaged
    // file goes aside with its log as it was.
    std::string walBeforeCheck;
    const bool hadWal = pathExists(options.path + "-wal") && readWhole(options.path + "-wal", walBeforeCheck);

    for (int attempt = 0;; ++attempt) {
        if (!database->open(0)) {
            openForReading(database, options, resourceFound, "it cannot be opened for writing");
            return database;
        }
        database->setShouldCacheStatements(false);
        database->setBusyRetryTimeout(options.busyRetryTimeout);
        std::string reason;
        Check result = check(database, resourceFound, reason);
        if (result == Check::Healthy) break;
        const bool busy = Database::isBusyOrLocked(database->lastErrorCode());
        database->close();
        // Another copy of the game holding the file is not a file that cannot be written.
        if (result == Check::Failed && busy) {
            eng::log("Progress database: cannot check %s (%s); progress is not saved this run",
                     options.path.c_str(), reason.c_str());
            return database;
        }
        if (result == Check::Failed) {
            openForReading(database, options, resourceFound, "it cannot be checked: " + reason);
            return database;
        }
        if (attempt > 0) {
            eng::log(
                "Progress database: the fresh copy %s is damaged too (%s); progress is not saved this run",
                options.path.c_str(), reason.c_str());
            return database;
        }
        std::string aside = damagedName(options);
        if (!moveAside(options.path, aside)) {
            eng::log(
                "Progress database: %s is damaged (%s) and cannot be moved aside; progress is not saved this "
                "run",
                options.path.c_str(), reason.c_str());
            return database;
        }
        if (attempt == 0 && hadWal && !pathExists(aside + "-wal")) writeWhole(aside + "-wal", walBeforeCheck);
        eng::log("Progress database: %s was damaged (%s); moved aside to %s, starting from a fresh copy",
                 options.path.c_str(), reason.c_str(), aside.c_str());
        if (movedAside) *movedAside = aside;
        if (installResource(options) == Install::Failed) return database;
    }

    // SQLite opens a write-protected file read-only by itself (the owner of a file may be the one
    // who cannot write it, where permissions are not checked before trying).
    if (database->readOnly()) {
        openForReading(database, options, resourceFound, "the file is read-only");
        return database;
    }
    std::string mode = database->stringForQuery("PRAGMA journal_mode=WAL");
    if (!stepsEndedWell(database)) {
        openForReading(database, options, resourceFound,
                       "write-ahead logging cannot be set up: " + database->lastErrorMessage());
        return database;
    }
    if (mode != "wal")
        eng::log(
            "Progress database: write-ahead logging refused (journal mode \"%s\"); keeping the rollback "
            "journal",
            mode.c_str());
    if (!database->executeUpdate("PRAGMA synchronous=FULL") ||
        database->intForQuery("PRAGMA synchronous") != 2)
        eng::log("Progress database: cannot set synchronous FULL: %s", database->lastErrorMessage().c_str());
    return database;
}
