// Progress that cannot be written is still shown: a launch on a folder nobody may write, or on a
// full disk, shows the stored stars and coins, says so in one line, saves nothing and leaves the
// file as it was.
#include "LaunchKit.h"

#include "engine/base/Log.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using launch::LaunchFixture;

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What a launch showed, and what the run said about the progress file.
struct Shown {
    int stars = -1;
    int coins = -1;
    int progressLines = -1;  // log lines about the progress file
    int readOnlyLines = -1;  // of which, the line that the stored progress is shown read-only
    bool laterSaveStored = true;
};

class ReadOnlyProgress : public LaunchFixture {
  protected:
    // A played first run: level 1 won with three stars and its coins, stored as the game stores a
    // win. Answers the coins it left.
    int playFirstRun() {
        WorldManager& world = launch();
        LevelDescriptor* level = world.worlds[0]->levels[0];
        level->saveState();
        level->setStars(3);
        world.user->addCoins(150);
        EXPECT_TRUE(world.persistLevelCompletion(level, world.user));
        const int coins = world.user->coins;
        closeManager();
        return coins;
    }

    // Launches, then tries the save of a second won level.
    Shown launchAndSave() {
        Shown shown;
        eng::LogCapture log;
        WorldManager& world = launch();
        shown.stars = world.worlds[0]->levels[0]->stars;
        shown.coins = world.user->coins;
        LevelDescriptor* next = world.worlds[0]->levels[1];
        next->saveState();
        next->setStars(2);
        world.user->addCoins(10);
        shown.laterSaveStored = world.persistLevelCompletion(next, world.user);
        closeManager();
        shown.progressLines = static_cast<int>(log.count("Progress database"));
        shown.readOnlyLines = static_cast<int>(log.count("showing the stored progress, nothing is saved"));
        return shown;
    }
};

// The folder made read-only (mode 555), or the file (mode 444) in a folder anyone may write.
// Permissions do not hold for root, so where the test runs as root the launch runs in a child
// process as the user "nobody".
TEST_F(ReadOnlyProgress, AFolderOrFileNobodyMayWriteShowsTheStoredStarsAndCoins) {
    struct Case {
        const char* label;
        mode_t folderMode, fileMode;
        const char* why;  // in the line
    } cases[] = {
        {"read-only folder", 0555, 0644, "its folder is read-only"},
        {"read-only file", 0777, 0444, "the file is read-only"},
    };
    const int coins = playFirstRun();
    settings.reset();
    const std::string before = fileBytes(databasePath());
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(chmod(resources->path().c_str(), 0755), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(chmod(databasePath().c_str(), c.fileMode), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(channel[0]);
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
            if (access(databasePath().c_str(), W_OK) == 0) _exit(11);  // it must really be read-only
            settings = std::make_unique<eng::SettingsStore>(folder + "/settings.sqlite");
            eng::LogCapture log;
            const Shown s = launchAndSave();
            std::ostringstream out;
            out << s.stars << ' ' << s.coins << ' ' << s.progressLines << ' ' << s.readOnlyLines << ' '
                << s.laterSaveStored << ' ' << log.count(c.why);
            const std::string text = out.str();
            const bool sent =
                write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
            _exit(sent ? 0 : 12);
        }
        close(channel[1]);
        std::string text;
        char buffer[256];
        for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        close(channel[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        chmod(folder.c_str(), 0755);
        chmod(databasePath().c_str(), 0644);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the launch as a user without rights did not run (status " << status << ")";

        Shown shown;
        int saysWhy = -1;
        std::istringstream in(text);
        in >> shown.stars >> shown.coins >> shown.progressLines >> shown.readOnlyLines >>
            shown.laterSaveStored >> saysWhy;
        ASSERT_TRUE(in) << text;
        EXPECT_EQ(shown.stars, 3);
        EXPECT_EQ(shown.coins, coins);
        EXPECT_EQ(shown.progressLines, 1);
        EXPECT_EQ(shown.readOnlyLines, 1);
        EXPECT_EQ(saysWhy, 1);
        EXPECT_FALSE(shown.laterSaveStored);
        EXPECT_EQ(fileBytes(databasePath()), before);
    }
}

// A small disk filled to its last block after the first run.
class FullDiskProgress : public ReadOnlyProgress {
  protected:
    void SetUp() override {
        ReadOnlyProgress::SetUp();
        settings.reset();
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") != 0) {
            reason = std::string("no tmpfs can be mounted here: ") + std::strerror(errno);
            settings = std::make_unique<eng::SettingsStore>(folder + "/settings.sqlite");
            return;
        }
        mounted = true;
        settings = std::make_unique<eng::SettingsStore>(folder + "/settings.sqlite");
    }
    void TearDown() override {
        closeManager();
        settings.reset();
        if (mounted) umount(folder.c_str());
        ReadOnlyProgress::TearDown();
    }
    // Writes a file until the disk takes no more.
    bool fill() {
        const int fd = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return false;
        const std::string block(4096, 'x');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        const bool full = errno == ENOSPC;
        close(fd);
        return full;
    }

    bool mounted = false;
    std::string reason;
};

TEST_F(FullDiskProgress, AFullDiskShowsTheStoredStarsAndCoins) {
    if (!mounted) GTEST_SKIP() << reason;
    const int coins = playFirstRun();
    ASSERT_TRUE(fill());
    const std::string before = fileBytes(databasePath());

    eng::LogCapture log;
    const Shown shown = launchAndSave();
    EXPECT_EQ(log.count("cannot be written (the disk is full)"), 1u);
    EXPECT_EQ(shown.stars, 3);
    EXPECT_EQ(shown.coins, coins);
    EXPECT_EQ(shown.progressLines, 1);
    EXPECT_EQ(shown.readOnlyLines, 1);
    EXPECT_FALSE(shown.laterSaveStored);
    EXPECT_EQ(fileBytes(databasePath()), before);
}

}  // namespace
