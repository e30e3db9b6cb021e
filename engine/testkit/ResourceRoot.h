#pragma once

#include <string>

namespace eng::testkit {

// The build's own resource folder (assembled by the build: fonts, tables, database, ...), found by
// the engine's resource-root rule from the test program. Ends with '/'.
std::string gameResourceFolder();

// Makes a folder of the test's own the resource root of `Files::shared()` while it lives, and puts
// the previous root back afterwards. For a test that needs an asset to be absent (a key shown as
// itself, a missing picture or font) or that brings its own file under a name the game's folder
// may also hold. The appended search paths are left as they are.
class ScopedResourceRoot {
  public:
    // A new, empty temporary folder, removed afterwards.
    ScopedResourceRoot();
    // An existing folder, which stays.
    explicit ScopedResourceRoot(const std::string& folder);
    ~ScopedResourceRoot();
    ScopedResourceRoot(const ScopedResourceRoot&) = delete;
    ScopedResourceRoot& operator=(const ScopedResourceRoot&) = delete;

    // The folder, ending with '/'.
    const std::string& path() const { return folder_; }
    // Copies a file of the game's folder in under the same name (parent folders made); false when
    // the game's folder lacks it or the copy fails.
    bool copyFromGame(const std::string& name) const;

  private:
    std::string folder_;
    std::string previous_;
    bool owned_ = false;
};

}  // namespace eng::testkit
