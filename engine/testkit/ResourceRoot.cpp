/*
 * Swaps the resource root of the shared Files object while a guard lives, so that a test decides
 * which assets exist. Both constructors save the old root before setting their own, so overlapping
 * guards must be nested, the last made ending first.
 */
#include "engine/testkit/ResourceRoot.h"

#include "engine/platform/Files.h"

#include <stdlib.h>

#include <filesystem>
#include <vector>

namespace eng::testkit {

namespace fs = std::filesystem;

std::string gameResourceFolder() {
    return Files::defaultResourceRoot();
}

ScopedResourceRoot::ScopedResourceRoot() {
    std::string pattern = (fs::temp_directory_path() / "resources-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data())) {
        folder_ = std::string(buffer.data()) + "/";
        owned_ = true;
    }
    previous_ = Files::shared().resourceRoot();
    Files::shared().setResourceRoot(folder_);
}

ScopedResourceRoot::ScopedResourceRoot(const std::string& folder)
    : folder_(folder.empty() || folder.back() == '/' ? folder : folder + "/") {
    previous_ = Files::shared().resourceRoot();
    Files::shared().setResourceRoot(folder_);
}

ScopedResourceRoot::~ScopedResourceRoot() {
    // The root goes back before an owned folder is deleted, so Files is not left pointing at a
    // removed one.
    Files::shared().setResourceRoot(previous_);
    if (owned_) {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
}

bool ScopedResourceRoot::copyFromGame(const std::string& name) const {
    std::error_code ec;
    const fs::path target = fs::path(folder_) / name;
    fs::create_directories(target.parent_path(), ec);
    // A failed copy gives false through the error code instead of throwing; a file already there
    // is replaced.
    return fs::copy_file(fs::path(gameResourceFolder()) / name, target, fs::copy_options::overwrite_existing, ec);
}

}  // namespace eng::testkit
