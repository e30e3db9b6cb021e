#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

// File access for the game: finding resources through search paths, and reading and writing
// files in the player's writable folder.
//
// Names and paths:
// - A path starting with "/" is absolute and used as it is everywhere.
// - Any other name is relative. Lookups (`fullPathForFilename`, `fileExists`, `folderExists`,
//   `readText`, `readBytes`) try it under each search path in order: the resource root first,
//   then the appended paths. Changes (`writeText`, `writeBytes`, `createFolder`, `removeFile`,
//   `removeFolder`) put a relative name under the writable folder.
// - A relative name with a ".." component is refused (logged; it answers empty or false), so a
//   name taken from game data cannot reach outside the roots.
//
// Folders handed back (`resourceRoot`, `searchPaths`, `writablePath`) end with "/".
//
// The resource root, in order of preference: `$GAME_RESOURCE_DIR`; the first folder named
// "resources" next to the executable or in one of its four parent folders (so the programs and
// tests of a build folder find the resource folder that build assembles); "resources" in the
// working folder.
//
// The writable folder: `$GAME_WRITABLE_DIR` (tests point it at a temporary folder); else
// `$XDG_DATA_HOME/<app name>/` when XDG_DATA_HOME is an absolute path; else
// `$HOME/.local/share/<app name>/`, made when first asked for; a relative one is made absolute as set.
//
// Search paths are set on the main thread during launch; lookups are safe from any thread as long
// as nobody changes the search paths at the same time.
//
// Found names are remembered: a relative name found once answers the same full path again without
// asking the file system, until the resource root, the search paths or the writable folder change,
// or this object writes, creates or removes something. A name not found is looked up again each
// time (a file may arrive later). A file removed behind the game's back keeps its remembered path
// until then (loading it then fails like any unreadable file).
class Files {
  public:
    // The process-wide instance, set up from the environment as described above.
    static Files& shared();

    // An instance on explicit folders (tests).
    Files(std::string resourceRoot, std::string writableFolder);

    static std::string defaultResourceRoot();
    static std::string defaultWritablePath(const std::string& appName);
    // The name of the folder under the data home ("slicer" unless the program sets it); changing it
    // moves the writable folder unless $GAME_WRITABLE_DIR is set. Only affects `shared()`.
    static void setAppName(const std::string& name);

    const std::string& resourceRoot() const { return resourceRoot_; }
    void setResourceRoot(const std::string& folder);

    // The full search list: the resource root, then the appended paths in order.
    std::vector<std::string> searchPaths() const;
    // Replaces the paths searched after the resource root. Relative entries are folders under the
    // resource root; absolute entries are used as they are. Duplicates are dropped.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);

    // The first existing file or folder for `name` under the search paths; an absolute path as it
    // is (whether it exists or not); empty text when nothing is found.
    std::string fullPathForFilename(const std::string& name) const;
    // Forgets the remembered look-ups (the setters and this object's writes do it themselves).
    void forgetLookups() const;
    bool fileExists(const std::string& name) const;
    bool folderExists(const std::string& name) const;

    // The whole file; empty when it is missing or unreadable.
    std::string readText(const std::string& name) const;
    std::vector<uint8_t> readBytes(const std::string& name) const;

    // Replaces the file in one step: the bytes go to a temporary file in the same folder, which is
    // synced and renamed over the target, so a reader (or the next start after a crash) sees
    // either the old or the new content, never a part. The folder must exist. False (and a log
    // line) on failure, with the old file untouched.
    bool writeText(const std::string& path, const std::string& text) const;
    bool writeBytes(const std::string& path, const void* data, size_t size) const;
    bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) const {
        return writeBytes(path, bytes.data(), bytes.size());
    }

    // Creates the folder and any missing parents; true when it exists afterwards.
    bool createFolder(const std::string& path) const;
    // Removes a file (not a folder); false when there was nothing to remove or it failed.
    bool removeFile(const std::string& path) const;
    // Removes a folder and everything in it; false when there was no folder or it failed.
    bool removeFolder(const std::string& path) const;

    // The player's writable folder, created on demand.
    std::string writablePath() const;
    void setWritablePath(const std::string& folder);

  private:
    // A relative name made absolute under the writable folder; empty for a refused name.
    std::string writableTarget(const std::string& path) const;

    std::string resourceRoot_;
    std::vector<std::string> appended_;
    mutable std::mutex lookupMutex_;
    mutable std::unordered_map<std::string, std::string> lookups_;  // name -> full path found
    std::string writable_;
    bool followsAppName_ = false;
};

}  // namespace eng
