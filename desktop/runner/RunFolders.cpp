/*
 * Points the shared Files instance at the folders of one run and restores the saved roots on
 * destruction. The constructor saves all three before its own checks can fail, so the destructor
 * puts back the right values after an early return too. A missing resource folder or a failed
 * temporary folder is reported through ok() and error().
 */
#include "desktop/runner/RunFolders.h"

#include "core/resources/ResourceSearchPaths.h"
#include "engine/platform/Files.h"

#include <cstdlib>
#include <filesystem>

namespace runner {

RunFolders::RunFolders(const std::string& resources, const std::string& writable) : files_(eng::Files::shared()) {
    savedRoot_ = files_.resourceRoot();
    savedPaths_ = files_.searchPaths();
    savedWritable_ = files_.writablePath();
    std::error_code ec;
    if (!resources.empty() && !std::filesystem::is_directory(resources, ec)) {
        error_ = "level_runner: the resource folder " + resources + " does not exist";
        return;
    }
    std::string folder;
    if (writable.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "level_runner-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
        if (!mkdtemp(pattern.data())) {
            error_ = "level_runner: no temporary folder could be made";
            return;
        }
        // Stays empty for a folder the caller named, which keeps the destructor from deleting it.
        temporary_ = pattern;
        folder = pattern + "/";
    } else {
        folder = writable;
        std::filesystem::create_directories(folder, ec);
    }
    files_.setWritablePath(folder);
    if (resources.empty()) {
        // No resource folder at all: an empty one stands as the root.
        const std::string none = files_.writablePath() + "no-resources/";
        std::filesystem::create_directories(none, ec);
        files_.setResourceRoot(none);
        files_.setSearchPaths({});
    } else {
        files_.setResourceRoot(resources);
        files_.setSearchPaths({});
        appendResourceSearchPaths(files_);
    }
    ok_ = true;
}

RunFolders::~RunFolders() {
    files_.setResourceRoot(savedRoot_);
    files_.setSearchPaths(savedPaths_);
    files_.setWritablePath(savedWritable_);
    if (!temporary_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(temporary_, ec);
    }
}

}  // namespace runner
