#include "engine/platform/Files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/base/Log.h"

namespace {

// Resources: a root with two appended search paths that both hold "shared.png".
class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        res.put("root-only.txt", "root");
        res.put("clash.txt", "from root");
        res.put("Icons/shared.png", "icons");
        res.put("Icons/IconViewTypeGrid.png", "grid");
        res.put("sound/shared.png", "sound");
        res.put("sound/impact-body-01.ogg", "ogg");
        res.put("sound/clash.txt", "from sound");
        res.put("Misc/finger.png", "finger");
        files.addSearchPath("Icons");
        files.addSearchPath("sound");
    }

    TempFolder res;
    TempFolder data;
    eng::Files files{res.path(), data.path()};
};

TEST_F(FilesTest, SearchPathsStartAtTheRootAndKeepTheAppendOrder) {
    files.addSearchPath("Icons");  // a duplicate is dropped
    files.addSearchPath(res.path() + "sound/");
    EXPECT_EQ(files.searchPaths(),
              (std::vector<std::string>{res.path(), res.path() + "Icons/", res.path() + "sound/"}));

    struct Case {
        const char* name;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"root-only.txt", res.path() + "root-only.txt"},
        {"clash.txt", res.path() + "clash.txt"},          // the root wins over appended paths
        {"shared.png", res.path() + "Icons/shared.png"},  // earlier appended path wins
        {"impact-body-01.ogg", res.path() + "sound/impact-body-01.ogg"},
        {"Misc/finger.png", res.path() + "Misc/finger.png"},  // sub-folder names under the root
        {"IconViewTypeGrid.png", res.path() + "Icons/IconViewTypeGrid.png"},
        {"Icons", res.path() + "Icons"},  // folders are found too
        {"missing.png", ""},
        {"", ""},
        {"/no/such/absolute.png", "/no/such/absolute.png"},  // absolute paths pass through
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files.fullPathForFilename(c.name), c.expected);
    }

    files.setSearchPaths({"sound", "Icons"});
    EXPECT_EQ(files.fullPathForFilename("shared.png"), res.path() + "sound/shared.png");
    EXPECT_EQ(files.readText("shared.png"), "sound");
}

// A found name is remembered: removing the file behind the object's back does not change the
// answer (no file-system call is made), while changing what is searched, or a write of its own,
// makes it look again. A name not found is looked up again every time.
TEST_F(FilesTest, FoundNamesAreRememberedUntilTheSearchChanges) {
    const std::string icons = res.path() + "Icons/shared.png";
    const std::string sound = res.path() + "sound/shared.png";
    EXPECT_EQ(files.fullPathForFilename("shared.png"), icons);
    std::filesystem::remove(icons);
    EXPECT_EQ(files.fullPathForFilename("shared.png"), icons);  // remembered

    struct Case {
        const char* change;
        std::function<void()> apply;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"search paths set again", [&] { files.setSearchPaths({"Icons", "sound"}); }, sound},
        {"a search path added", [&] { files.addSearchPath("Misc"); }, sound},
        {"resource root set again", [&] { files.setResourceRoot(res.path()); }, sound},
        {"a write of its own", [&] { files.writeText("note.txt", "x"); }, sound},
        {"a file removed through it", [&] { files.removeFile("note.txt"); }, sound},
        {"forgetLookups", [&] { files.forgetLookups(); }, sound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        res.put("Icons/shared.png", "icons again");
        EXPECT_EQ(files.fullPathForFilename("shared.png"), icons);  // found again and remembered
        std::filesystem::remove(icons);
        EXPECT_EQ(files.fullPathForFilename("shared.png"), icons);
        c.apply();
        EXPECT_EQ(files.fullPathForFilename("shared.png"), c.expected);
        files.setSearchPaths({"Icons", "sound"});
    }

    EXPECT_EQ(files.fullPathForFilename("late.png"), "");
    res.put("late.png", "arrived");
    EXPECT_EQ(files.fullPathForFilename("late.png"), res.path() + "late.png");  // misses are not kept
}

TEST_F(FilesTest, ExistsTellsFilesFromFolders) {
    struct Case {
        std::string name;
        bool file;
        bool folder;
    };
    const std::vector<Case> cases = {
        {"shared.png", true, false},        {"Misc", false, true},     {"Misc/finger.png", true, false},
        {res.path() + "Misc", false, true}, {"nothing", false, false}, {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files.fileExists(c.name), c.file);
        EXPECT_EQ(files.folderExists(c.name), c.folder);
    }
}

TEST_F(FilesTest, MissingFilesAndFoldersReadEmpty) {
    eng::LogCapture capture;
    EXPECT_EQ(files.readText("Levels/world9-9.json"), "");
    EXPECT_TRUE(files.readBytes("Levels/world9-9.json").empty());
    EXPECT_EQ(files.readText("Misc"), "");
    EXPECT_EQ(files.readText("/no/such/file"), "");
    EXPECT_EQ(files.readText("Misc/finger.png"), "finger");
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(FilesTest, NamesThatClimbOutOfTheRootsAreRefused) {
    res.put("../outside-" + std::to_string(getpid()) + ".txt", "secret");
    eng::LogCapture capture;
    const std::string climbing = "Icons/../../outside-" + std::to_string(getpid()) + ".txt";
    EXPECT_EQ(files.fullPathForFilename(climbing), "");
    EXPECT_EQ(files.readText(climbing), "");
    EXPECT_FALSE(files.writeText("../escaped.txt", "x"));
    EXPECT_FALSE(files.createFolder("a/../../b"));
    EXPECT_EQ(capture.count("refused"), 4u);
    // A dot pair inside a name is an ordinary name.
    res.put("Misc/v1..2.txt", "ok");
    EXPECT_EQ(files.readText("Misc/v1..2.txt"), "ok");
    std::remove((res.path() + "../outside-" + std::to_string(getpid()) + ".txt").c_str());
}

TEST_F(FilesTest, WritableRoundTripOfTextAndBytes) {
    const std::vector<uint8_t> bytes = {0, 1, 2, 0, 255, 10, 13, 0};
    ASSERT_TRUE(files.writeBytes("database.sqlite", bytes));
    EXPECT_EQ(files.readBytes(data.path() + "database.sqlite"), bytes);
    // The writable folder is not a search path: resources keep their own copy visible.
    EXPECT_EQ(files.fullPathForFilename("database.sqlite"), "");

    ASSERT_TRUE(files.createFolder("remote-resources"));
    ASSERT_TRUE(files.writeText(data.path() + "remote-resources/banner.txt", "first"));
    ASSERT_TRUE(files.writeText("remote-resources/banner.txt", "second, longer than the first"));
    EXPECT_EQ(files.readText(data.path() + "remote-resources/banner.txt"), "second, longer than the first");
    ASSERT_TRUE(files.writeText("remote-resources/banner.txt", ""));
    EXPECT_EQ(files.readText(data.path() + "remote-resources/banner.txt"), "");
    EXPECT_TRUE(files.fileExists(data.path() + "remote-resources/banner.txt"));

    // No temporary file stays behind.
    EXPECT_EQ(data.list(), (std::vector<std::string>{"database.sqlite", "remote-resources"}));
    EXPECT_EQ(data.list("remote-resources"), (std::vector<std::string>{"banner.txt"}));
}

TEST_F(FilesTest, WriteIntoAMissingFolderFailsWithALogLine) {
    eng::LogCapture capture;
    EXPECT_FALSE(files.writeText("no-folder/file.txt", "x"));
    EXPECT_EQ(capture.count("cannot write"), 1u);
    EXPECT_EQ(data.list(), std::vector<std::string>{});
}

// A write that fails part-way (here: the file-size limit is hit after 4 KiB) must leave the old
// content whole and no temporary file. Runs in a child so the limit stays there.
TEST_F(FilesTest, AFailedWriteLeavesTheOldFileWholeAndNoPartialFile) {
    const std::string target = data.path() + "progress.bin";
    const std::string old(100, 'o');
    ASSERT_TRUE(files.writeText(target, old));

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        eng::LogCapture quiet;
        bool wrote = files.writeText(target, std::string(1 << 20, 'n'));
        _exit(wrote ? 1 : (quiet.count("cannot write") == 1 ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write claimed success; 2: no log line";
    EXPECT_EQ(files.readText(target), old);
    EXPECT_EQ(data.list(), (std::vector<std::string>{"progress.bin"}));
}

TEST_F(FilesTest, FoldersAreCreatedWithParentsAndRemovedWithTheirContents) {
    ASSERT_TRUE(files.createFolder("a/b/c"));
    EXPECT_TRUE(files.folderExists(data.path() + "a/b/c"));
    EXPECT_TRUE(files.createFolder("a/b/c"));  // already there
    ASSERT_TRUE(files.writeText("a/b/c/file.txt", "x"));
    ASSERT_TRUE(files.writeText("a/top.txt", "y"));

    EXPECT_FALSE(files.removeFile("a/b"));  // a folder is not a file
    EXPECT_FALSE(files.removeFolder("a/top.txt"));
    EXPECT_TRUE(files.removeFile("a/top.txt"));
    EXPECT_FALSE(files.removeFile("a/top.txt"));
    EXPECT_FALSE(files.fileExists(data.path() + "a/top.txt"));

    EXPECT_TRUE(files.removeFolder("a"));
    EXPECT_FALSE(files.folderExists(data.path() + "a"));
    EXPECT_FALSE(files.removeFolder("a"));

    ASSERT_TRUE(files.writeText("blocker", "x"));
    eng::LogCapture capture;
    EXPECT_FALSE(files.createFolder("blocker/inner"));
    EXPECT_EQ(capture.count("cannot create the folder"), 1u);
}

// Sets (or unsets, with nullopt) an environment variable for the scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(FilesDefaults, WritableFolderFromTheEnvironment) {
    struct Case {
        const char* label;
        std::optional<std::string> override_, xdg, home;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"override wins", std::string("/tmp/w"), std::string("/x"), std::string("/h"), "/tmp/w/"},
        {"xdg data home", std::nullopt, std::string("/x/data/"), std::string("/h"), "/x/data/game/"},
        {"relative xdg is ignored", std::nullopt, std::string("rel"), std::string("/h"),
         "/h/.local/share/game/"},
        {"empty override is ignored", std::string(""), std::nullopt, std::string("/h"),
         "/h/.local/share/game/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScopedEnv a("GAME_WRITABLE_DIR", c.override_), b("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(eng::Files::defaultWritablePath("game"), c.expected);
    }
}

TEST(FilesDefaults, ResourceRootOverrideAndWritableFolderCreatedOnDemand) {
    TempFolder tmp;
    {
        ScopedEnv r("GAME_RESOURCE_DIR", tmp.path() + "res");
        EXPECT_EQ(eng::Files::defaultResourceRoot(), tmp.path() + "res/");
    }
    eng::Files files(tmp.path() + "res", tmp.path() + "save/slot");
    EXPECT_FALSE(files.folderExists(tmp.path() + "save"));
    EXPECT_EQ(files.writablePath(), tmp.path() + "save/slot/");
    EXPECT_TRUE(files.folderExists(tmp.path() + "save/slot"));
}

// Changes the working folder for the scope.
class ScopedWorkingFolder {
  public:
    explicit ScopedWorkingFolder(const std::string& folder) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~ScopedWorkingFolder() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
    }

  private:
    std::filesystem::path old_;
};

// A relative writable folder, whether given to the object, its setter or the environment, is
// taken in the working folder of the moment it is set: a path built from `writablePath()` and a
// bare name both land in that one folder, not in a copy of it nested inside itself.
TEST(FilesDefaults, RelativeWritableFolderIsMadeAbsoluteOnceWhereItIsSet) {
    TempFolder tmp;
    std::filesystem::create_directories(tmp.path() + "w");
    ScopedWorkingFolder here(tmp.path());
    ScopedEnv e("GAME_WRITABLE_DIR", std::string("w"));
    eng::Files fromSetter(tmp.path(), "elsewhere");
    fromSetter.setWritablePath("./w");
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"constructor", eng::Files(tmp.path(), "w").writablePath()},
        {"setter", fromSetter.writablePath()},
        {"environment", eng::Files::defaultWritablePath("game")},
    };
    for (const auto& [label, folder] : cases) {
        SCOPED_TRACE(label);
        EXPECT_EQ(folder, tmp.path() + "w/");
        eng::Files files(tmp.path(), folder);
        ASSERT_TRUE(files.writeText(files.writablePath() + "built.txt", "a"));
        ASSERT_TRUE(files.writeText("bare.txt", "b"));
        EXPECT_EQ(files.readText(tmp.path() + "w/built.txt"), "a");
        EXPECT_EQ(files.readText(tmp.path() + "w/bare.txt"), "b");
        EXPECT_FALSE(std::filesystem::exists(tmp.path() + "w/w"));
    }
}

}  // namespace
