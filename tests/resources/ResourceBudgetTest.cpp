// The folder's size by kind against its budgets. The budgets are goals to keep: raising one is a
// reviewed change, never a way to make this test pass.
#include "ResourceTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

// Bytes per kind of the manifest (cmake/GameResources.cmake). A kind gets its budget in the change
// that adds its files; until then it holds nothing.
const std::map<std::string, uintmax_t> kBudgets = {
    {"fonts", 7'000'000},     // the collection 5.2 MB, the Latin face 0.67 MB under each of its two names
    {"tables", 300'000},
    {"database", 100'000},    // the schema's empty database is 32 KB
    {"pictures", 16'000'000},
    {"sounds", 3'500'000},    // the effects and the soundtrack: the rows below
    {"packs", 3'000'000},  // 612 levels of a few KB each: the level object, its solution and checks
};

struct Manifest {
    std::map<std::string, std::string> kinds;  // name -> kind
};

Manifest readManifest() {
    Manifest manifest;
    std::stringstream lines(resource_kit::readFile(GAME_RESOURCE_MANIFEST));
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) manifest.kinds[line.substr(tab + 1)] = line.substr(0, tab);
    }
    return manifest;
}

TEST(ResourceBudget, EachKindStaysWithinItsBudget) {
    const Manifest manifest = readManifest();
    ASSERT_FALSE(manifest.kinds.empty()) << GAME_RESOURCE_MANIFEST;
    std::map<std::string, uintmax_t> bytes;
    for (const auto& [name, kind] : manifest.kinds) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(kBudgets.count(kind)) << "kind \"" << kind << "\" has no budget";
        std::error_code ec;
        const uintmax_t size = fs::file_size(resource_kit::gameFolder() + name, ec);
        EXPECT_FALSE(ec) << "the build did not make it";
        if (!ec) bytes[kind] += size;
    }
    for (const auto& [kind, budget] : kBudgets) {
        SCOPED_TRACE(kind);
        EXPECT_LE(bytes[kind], budget);
    }
    EXPECT_GT(bytes["fonts"], 0u);
    EXPECT_GT(bytes["tables"], 0u);
    EXPECT_GT(bytes["database"], 0u);
    EXPECT_GT(bytes["sounds"], 0u);
    EXPECT_GT(bytes["pictures"], 0u);
    EXPECT_GT(bytes["packs"], 0u);
}

// Finer budgets inside a kind: each file of the group and the group together.
struct GroupBudget {
    const char* group;
    std::function<bool(const std::string& name)> member;
    uintmax_t eachFile;
    uintmax_t together;
};

bool isSoundtrack(const std::string& name) {
    return name == "sound/Soundtrack17.ogg";
}

bool isPicture(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

bool isBackground(const std::string& name) {
    return name.rfind("Backgrounds/", 0) == 0 && isPicture(name);
}

TEST(ResourceBudget, EachGroupAndEachOfItsFilesStayWithinTheirBudgets) {
    const std::vector<GroupBudget> budgets = {
        {"sound effects",
         [](const std::string& name) { return name.rfind("sound/", 0) == 0 && !isSoundtrack(name); },
         40'000, 1'500'000},
        {"soundtrack", isSoundtrack, 2'000'000, 2'000'000},
        // The 20 level backgrounds (1080 x 2340) and every other picture.
        {"backgrounds", isBackground, 400'000, 8'000'000},
        {"other pictures", [](const std::string& name) { return isPicture(name) && !isBackground(name); }, 150'000,
         16'000'000},
    };
    const Manifest manifest = readManifest();
    for (const GroupBudget& budget : budgets) {
        SCOPED_TRACE(budget.group);
        uintmax_t together = 0;
        size_t files = 0;
        for (const auto& entry : manifest.kinds) {
            if (!budget.member(entry.first)) continue;
            std::error_code ec;
            const uintmax_t size = fs::file_size(resource_kit::gameFolder() + entry.first, ec);
            EXPECT_FALSE(ec) << entry.first;
            EXPECT_LE(size, budget.eachFile) << entry.first;
            together += size;
            ++files;
        }
        EXPECT_GT(files, 0u) << "the group holds no file";
        EXPECT_LE(together, budget.together);
    }
}

TEST(ResourceBudget, TheFolderHoldsWhatTheBuildAddsAndNothingElse) {
    const Manifest manifest = readManifest();
    std::set<std::string> present;
    for (const auto& entry : fs::recursive_directory_iterator(resource_kit::gameFolder()))
        if (!entry.is_directory()) present.insert(fs::relative(entry.path(), resource_kit::gameFolder()).generic_string());
    std::set<std::string> listed;
    for (const auto& entry : manifest.kinds) listed.insert(entry.first);
    EXPECT_EQ(present, listed);
}

}  // namespace
