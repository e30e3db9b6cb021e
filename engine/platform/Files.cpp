/*
 * Finds resources through an ordered list of folders and changes files under the writable folder.
 * Reads pass through `fullPathForFilename`, which remembers what it found; changes pass through
 * `writableTarget`, and each drops the remembered paths first, since the writable folder may be
 * searched too. Both refuse relative names that climb out with "..", and both let absolute paths
 * through unchanged. Two locks guard shared state: one the application name, the other the
 * remembered paths; the search list itself has none.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

// Allocated once and not destroyed, so it can still be used while other static objects are torn
// down at exit. The name below is kept the same way.
std::mutex& appNameMutex() {
    static auto* m = new std::mutex();
    return *m;
}

std::string& appNameStorage() {
    static auto* name = new std::string("slicer");
    return *name;
}

// Returns a copy made under the lock, so no caller holds a reference while `setAppName` changes
// the text.
std::string currentAppName() {
    std::lock_guard<std::mutex> lock(appNameMutex());
    return appNameStorage();
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

// Empty text stays empty: a slash added to it would name the root of the file system.
std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The writable folder as an absolute path, so that a path built from it is never put under it a
// second time (and a later change of the working folder does not move it).
std::string absoluteFolder(const std::string& folder) {
    if (folder.empty() || isAbsolute(folder)) return withSlash(folder);
    std::error_code ec;
    const fs::path full = fs::absolute(folder, ec);
    if (ec) {
        log("Files: cannot make the folder %s absolute: %s", folder.c_str(), ec.message().c_str());
        return withSlash(folder);
    }
    // Folds "." and ".." in the text alone: with the working folder /home/u, "./data" becomes
    // "/home/u/data/".
    return withSlash(full.lexically_normal().string());
}

// True when the relative name has a ".." component.
bool climbsOut(const std::string& name) {
    size_t start = 0;
    // Compares whole components: "a/../b" is caught at its second one, while "a..b" passes. With
    // `<=`, the empty component after a trailing slash is visited too, and then `start` passes the
    // size and the loop ends.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

bool refused(const std::string& name) {
    if (isAbsolute(name) || !climbsOut(name)) return false;
    log("Files: refused the name \"%s\" (\"..\" is not allowed)", name.c_str());
    return true;
}

// A variable that is set but empty counts as unset.
const char* envOrNull(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

std::string executableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::string();
    return exe.parent_path().string();
}

// `stat` follows symbolic links, so a link to a regular file counts as one. Empty text, the answer
// for a name not found, gives false.
bool statIs(const std::string& path, mode_t type) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

// `write` may take only part of the data, so the loop goes on from where it stopped. On failure
// `errno` is left for the caller to report.
bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A missing file or a folder fails without a log line; only a failed open or read is logged.
bool readWhole(const std::string& path, std::string& out) {
    out.clear();
    if (!statIs(path, S_IFREG)) return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        log("Files: cannot open %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            log("Files: cannot read %s: %s", path.c_str(), std::strerror(errno));
            ::close(fd);
            // Drops what was read so far, so callers get the whole file or nothing.
            out.clear();
            return false;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace

// The static initializer runs once even when several threads arrive together. The writable folder
// is left empty because `followsAppName_` makes `writablePath` work it out from the current name.
Files& Files::shared() {
    static Files* instance = [] {
        auto* files = new Files(defaultResourceRoot(), std::string());
        files->followsAppName_ = true;
        return files;
    }();
    return *instance;
}

Files::Files(std::string resourceRoot, std::string writableFolder)
    : resourceRoot_(withSlash(std::move(resourceRoot))), writable_(absoluteFolder(writableFolder)) {}

std::string Files::defaultResourceRoot() {
    if (const char* env = envOrNull("GAME_RESOURCE_DIR")) return withSlash(env);
    fs::path folder = executableFolder();
    // Tries the program's own folder and up to four parents. For /b/out/game that is
    // /b/out/resources, /b/resources and /resources; there the parent of "/" is "/" itself and the
    // search stops.
    for (int up = 0; up <= 4 && !folder.empty(); ++up) {
        fs::path candidate = folder / "resources";
        if (statIs(candidate.string(), S_IFDIR)) return withSlash(candidate.string());
        if (folder == folder.parent_path()) break;
        folder = folder.parent_path();
    }
    std::error_code ec;
    return withSlash((fs::current_path(ec) / "resources").string());
}

// The override is used without the application name, which is why a new name does not move it.
// Otherwise "/data" and "slicer" give "/data/slicer/". A relative XDG_DATA_HOME is passed over,
// and /tmp stands in for a missing HOME.
std::string Files::defaultWritablePath(const std::string& appName) {
    if (const char* env = envOrNull("GAME_WRITABLE_DIR")) return absoluteFolder(env);
    const char* xdg = envOrNull("XDG_DATA_HOME");
    if (xdg && isAbsolute(xdg)) return withSlash(withSlash(xdg) + appName);
    const char* home = envOrNull("HOME");
    return absoluteFolder(std::string(home ? home : "/tmp") + "/.local/share/" + appName);
}

void Files::setAppName(const std::string& name) {
    std::lock_guard<std::mutex> lock(appNameMutex());
    appNameStorage() = name;
}

void Files::setResourceRoot(const std::string& folder) {
    resourceRoot_ = withSlash(folder);
    forgetLookups();
}

void Files::forgetLookups() const {
    std::lock_guard<std::mutex> lock(lookupMutex_);
    lookups_.clear();
}

std::vector<std::string> Files::searchPaths() const {
    std::vector<std::string> all{resourceRoot_};
    all.insert(all.end(), appended_.begin(), appended_.end());
    return all;
}

void Files::setSearchPaths(const std::vector<std::string>& paths) {
    appended_.clear();
    // Needed here as well as in `addSearchPath`, which forgets only when it adds something: an
    // empty list would otherwise leave old paths remembered.
    forgetLookups();
    for (const auto& p : paths) addSearchPath(p);
}

void Files::addSearchPath(const std::string& path) {
    if (path.empty() || refused(path)) return;
    // Expanded against the resource root as it is now, and stored in full. The slash is added
    // before comparing, so "ui" and "ui/" count as duplicates.
    std::string folder = withSlash(isAbsolute(path) ? path : resourceRoot_ + path);
    if (folder == resourceRoot_ || std::find(appended_.begin(), appended_.end(), folder) != appended_.end())
        return;
    appended_.push_back(folder);
    forgetLookups();
}

// The lock is not held while the file system is asked. Two threads may therefore look up the same
// name at once; `emplace` keeps the first entry.
std::string Files::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return std::string();
    if (isAbsolute(name)) return name;
    if (refused(name)) return std::string();
    {
        std::lock_guard<std::mutex> lock(lookupMutex_);
        auto it = lookups_.find(name);
        if (it != lookups_.end()) return it->second;
    }
    for (const auto& folder : searchPaths()) {
        std::string candidate = folder + name;
        if (::access(candidate.c_str(), F_OK) == 0) {
            std::lock_guard<std::mutex> lock(lookupMutex_);
            lookups_.emplace(name, candidate);
            return candidate;
        }
    }
    return std::string();
}

bool Files::fileExists(const std::string& name) const {
    // Asks the file system even for a remembered path, so a file removed meanwhile answers false.
    return statIs(fullPathForFilename(name), S_IFREG);
}

bool Files::folderExists(const std::string& name) const {
    return statIs(fullPathForFilename(name), S_IFDIR);
}

std::string Files::readText(const std::string& name) const {
    std::string text;
    readWhole(fullPathForFilename(name), text);
    return text;
}

std::vector<uint8_t> Files::readBytes(const std::string& name) const {
    std::string text;
    readWhole(fullPathForFilename(name), text);
    // Copied by length, so zero bytes in the file are kept.
    return std::vector<uint8_t>(text.begin(), text.end());
}

bool Files::writeText(const std::string& path, const std::string& text) const {
    return writeBytes(path, text.data(), text.size());
}

bool Files::writeBytes(const std::string& path, const void* data, size_t size) const {
    forgetLookups();  // the writable folder may be searched too
    const std::string target = writableTarget(path);
    if (target.empty() || target.back() == '/') {
        if (!target.empty()) log("Files: cannot write %s: not a file name", target.c_str());
        return false;
    }
    const size_t slash = target.rfind('/');
    const std::string folder = target.substr(0, slash + 1);
    // For /w/save.json this is /w/.save.json.tmp-XXXXXX, whose X's `mkostemp` replaces to get an
    // unused name. It must be in the target's folder, because a rename cannot cross file systems.
    std::string temp = folder + "." + target.substr(slash + 1) + ".tmp-XXXXXX";

    int fd = ::mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0) {
        log("Files: cannot write %s: %s", target.c_str(), std::strerror(errno));
        return false;
    }
    // Keep the permissions of the file being replaced; a new file gets rw-r--r--.
    struct stat old;
    (void)::fchmod(fd, ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);

    // The bytes are synced before the rename, so that after a crash the target's name does not
    // lead to content that never reached the disk.
    bool ok = writeAll(fd, static_cast<const uint8_t*>(data), size) && ::fsync(fd) == 0;
    // Saved at once, as the calls that follow may overwrite `errno`.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        log("Files: cannot write %s: %s", target.c_str(), std::strerror(err));
        return false;
    }
    // Make the rename itself durable.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new content is already in place, so a folder that cannot be opened does not turn the
    // write into a failure.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool Files::createFolder(const std::string& path) const {
    forgetLookups();
    const std::string target = writableTarget(path);
    if (target.empty()) return false;
    std::error_code ec;
    fs::create_directories(target, ec);
    // Judged by what exists now, so a folder that was already there counts as success.
    if (statIs(target, S_IFDIR)) return true;
    log("Files: cannot create the folder %s: %s", target.c_str(),
        ec ? ec.message().c_str() : "a file is in the way");
    return false;
}

bool Files::removeFile(const std::string& path) const {
    forgetLookups();
    const std::string target = writableTarget(path);
    // Tested first so that a folder is answered with false before `unlink` is tried.
    if (target.empty() || statIs(target, S_IFDIR)) return false;
    return ::unlink(target.c_str()) == 0;
}

// Not all or nothing: after a failure part of the content may already be gone.
bool Files::removeFolder(const std::string& path) const {
    forgetLookups();
    const std::string target = writableTarget(path);
    if (target.empty() || !statIs(target, S_IFDIR)) return false;
    std::error_code ec;
    fs::remove_all(target, ec);
    if (!ec) return true;
    log("Files: cannot remove the folder %s: %s", target.c_str(), ec.message().c_str());
    return false;
}

// Checked on each call, so a folder deleted during the run is made again. The path is returned
// even when that fails, and the write that uses it then reports its own error.
std::string Files::writablePath() const {
    std::string folder = followsAppName_ ? defaultWritablePath(currentAppName()) : writable_;
    if (!statIs(folder, S_IFDIR)) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) log("Files: cannot create the writable folder %s: %s", folder.c_str(), ec.message().c_str());
    }
    return folder;
}

void Files::setWritablePath(const std::string& folder) {
    writable_ = absoluteFolder(folder);
    // An explicit folder wins from here on: later calls of `setAppName` no longer move it.
    followsAppName_ = false;
    forgetLookups();
}

std::string Files::writableTarget(const std::string& path) const {
    if (path.empty()) return std::string();
    if (isAbsolute(path)) return path;
    if (refused(path)) return std::string();
    // "saves/a.json" under "/data/slicer/" becomes "/data/slicer/saves/a.json". Only the writable
    // folder itself is created on the way, not "saves".
    return writablePath() + path;
}

}  // namespace eng
