/*
 * Checks the list of resource folders and the lookups that run through it. The folders are
 * appended to a file service rooted in a temporary directory, then small files are placed so that
 * a name is found once, twice or not at all.
 */
#include "core/resources/ResourceSearchPaths.h"
#include "engine/platform/Files.h"
#include "engine/testkit/ResourceRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Parent folders are made first because an ofstream does not create them. The stream is a
// temporary, so the file is written and closed when the statement ends.
void touch(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "x";
}

// The folders come after the root and after what was there, in their order; a name is found in the
// first folder that holds it.
TEST(ResourceSearchPaths, AppendedInOrderAndSearchedInOrder) {
    eng::testkit::ScopedResourceRoot folder;
    eng::Files files(folder.path(), folder.path() + "data/");
    // Added before the call to show that existing paths keep their place; the missing slash is
    // supplied.
    files.addSearchPath("Extra");
    appendResourceSearchPaths(files);
    const std::vector<std::string> expected = {
        folder.path(),
        folder.path() + "Extra/",
        folder.path() + "Backgrounds/",
        folder.path() + "Characters/",
        folder.path() + "Swords/",
        folder.path() + "Characters/Killer/",
        folder.path() + "sound/",
        folder.path() + "Symbols/",
        folder.path() + "Modes/",
        folder.path() + "Icons/",
        folder.path() + "Shop/",
        folder.path() + "Social/",
    };
    EXPECT_EQ(files.searchPaths(), expected);

    touch(folder.path() + "Swords/katana.png");
    touch(folder.path() + "Characters/Killer/killer_girl_head.png");
    touch(folder.path() + "Characters/killer_girl_head.png");
    touch(folder.path() + "Misc/coins.png");
    EXPECT_EQ(files.fullPathForFilename("katana.png"), folder.path() + "Swords/katana.png");
    // Both Characters and Characters/Killer hold this name, and Characters comes earlier in the
    // list.
    EXPECT_EQ(files.fullPathForFilename("killer_girl_head.png"), folder.path() + "Characters/killer_girl_head.png");
    EXPECT_EQ(files.fullPathForFilename("Misc/coins.png"), folder.path() + "Misc/coins.png");
    // Misc is not a search folder, so its files need their path from the root; a failed lookup
    // gives an empty string.
    EXPECT_EQ(files.fullPathForFilename("coins.png"), "");
}

}  // namespace
