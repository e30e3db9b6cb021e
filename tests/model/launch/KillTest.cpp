#include "LaunchKit.h"

#include "engine/base/Log.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <sstream>
#include <thread>

namespace {

using launch::LaunchFixture;
using Rows = std::vector<std::vector<std::string>>;

// Loops of each kill test; KILL_TEST_LOOPS overrides for a long run.
int loops(int normal) {
    const char* text = std::getenv("KILL_TEST_LOOPS");
    return text ? std::atoi(text) : normal;
}

// The saved progress a kill may leave.
struct Progress {
    int levels = 0;  // 3-star levels of the classic world, from position 0 on
    int coins = 0;
    int xp = 0;
    int kills = 0;
    bool operator==(const Progress& other) const {
        return levels == other.levels && coins == other.coins && xp == other.xp && kills == other.kills;
    }
    // After that many more writes, a won level taking `perLevel` of them: four (the level, its
    // coins, its experience, its counters) or one (all of them in one save).
    Progress after(int writes, int perLevel) const {
        Progress next = *this;
        for (int i = 0; i < writes * (4 / perLevel); ++i) {
            switch (i % 4) {
                case 0:
                    next.levels += 1;
                    break;
                case 1:
                    next.coins += 10;
                    break;
                case 2:
                    next.xp += 5;
                    break;
                default:
                    next.kills += 1;
                    break;
            }
        }
        return next;
    }
    std::string text() const {
        std::ostringstream out;
        out << "{levels " << levels << ", coins " << coins << ", xp " << xp << ", kills " << kills << "}";
        return out.str();
    }
};

class KillTest : public LaunchFixture {
  protected:
    // A connection of the test's own that outlived the helper would tidy the write-ahead log
    // itself; a lone killed game has none, and the next launch must recover the log alone. So
    // the world manager (with its progress connection) and the settings store are closed before
    // every kill and made anew by the next launch.
    void closeOwnConnections() {
        closeManager();
        settings.reset();
    }
    // Starts the helper on the folder, kills it `delay` after its start (or after it reported its
    // load, with `afterLoad`) and answers the lines it reported.
    std::vector<std::string> runAndKill(const char* mode, std::chrono::microseconds delay, bool afterLoad) {
        closeOwnConnections();
        EXPECT_FALSE(manager);
        EXPECT_FALSE(settings);
        int pipeEnds[2];
        EXPECT_EQ(pipe(pipeEnds), 0);
        pid_t child = fork();
        if (child == 0) {
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            // Records live for the whole run; the killed process has no exit to check.
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            setenv("GAME_RESOURCE_DIR", resources->path().c_str(), 1);
            execl(KILL_HELPER_PATH, KILL_HELPER_PATH, folder.c_str(), mode, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        std::string output;
        if (afterLoad) {
            // Blocks until the first line; a helper that died early closes the pipe.
            char byte;
            while (read(pipeEnds[0], &byte, 1) == 1) {
                output.push_back(byte);
                if (byte == '\n') break;
            }
        }
        std::this_thread::sleep_for(delay);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the helper failed";
        }
        char buffer[4096];
        ssize_t got;
        while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
            output.append(buffer, static_cast<size_t>(got));
        close(pipeEnds[0]);
        std::vector<std::string> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Launches on the folder as the game would and checks that the open took no repair path and that
    // every stored row is whole; answers the progress it found.
    Progress relaunch() {
        closeManager();
        if (!settings) settings = std::make_unique<eng::SettingsStore>(folder + "/settings.sqlite");
        eng::LogCapture log;
        WorldManager& world = launch();
        EXPECT_EQ(log.count("damaged"), 0u);
        EXPECT_EQ(log.count("could not store"), 0u);
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
        EXPECT_EQ(rows("PRAGMA integrity_check"), (Rows{{"ok"}}));
        EXPECT_EQ(rows("SELECT count(*) FROM Users"), (Rows{{"1"}}));
        EXPECT_EQ(rows("SELECT count(*) FROM Users WHERE skips IS NULL OR coins IS NULL OR xp IS NULL OR "
                       "kill_count IS NULL OR next_unlockable_index IS NULL OR next_unlockable_index = -1"),
                  (Rows{{"0"}}));
        EXPECT_EQ(rows("SELECT count(*) FROM PowerUps WHERE type IS NULL OR count IS NULL"), (Rows{{"0"}}));

        Progress found;
        // Only whole rows: every stored classic level has its 3 stars and they run from position 0.
        Rows levels = rows("SELECT position, stars, skipped FROM Levels WHERE world = 0 ORDER BY position");
        for (size_t i = 0; i < levels.size(); ++i)
            EXPECT_EQ(levels[i], (std::vector<std::string>{std::to_string(i), "3", "0"}));
        found.levels = static_cast<int>(levels.size());
        for (int i = 0; i < 420; ++i)
            EXPECT_EQ(world.worlds[0]->levels[static_cast<size_t>(i)]->stars, i < found.levels ? 3 : -1) << i;
        found.coins = world.user->coins;
        found.xp = world.user->xp;
        found.kills = world.user->killCount;
        EXPECT_EQ(world.user->shotCount, 2 * found.kills);
        return found;
    }

    void freshFolder() {
        closeManager();
        std::filesystem::remove(databasePath());
        std::filesystem::remove(databasePath() + "-wal");
        std::filesystem::remove(databasePath() + "-shm");
    }

    // Kills the helper in `mode` at seeded moments, `count` times, relaunching after each kill:
    // what is found is the progress after the last reported write, or after the write in flight.
    void killWhileSaving(const char* mode, int perLevel, int count, unsigned seed) {
        std::mt19937 random(seed);
        // About 0.3 ms a write under the sanitizers: some tens of writes a run.
        std::uniform_int_distribution<int> delayMicros(0, 20000);
        Progress saved = relaunch();  // a first launch to start from
        int killedWhileSaving = 0;
        int inFlightKept = 0;
        int writesTotal = 0;
        int folders = 1;
        for (int loop = 0; loop < count; ++loop) {
            std::vector<std::string> lines =
                runAndKill(mode, std::chrono::microseconds(delayMicros(random)), true);
            int writes = 0;
            bool finished = false;
            for (const std::string& line : lines) {
                if (line == "done 0")
                    finished = true;
                else if (line != "loaded 0")
                    ++writes;
            }
            if (writes > 0 && !finished) ++killedWhileSaving;
            writesTotal += writes;
            Progress found = relaunch();
            if (HasFailure()) {
                ADD_FAILURE() << "loop " << loop << " after " << writes << " reported writes";
                return;
            }
            const Progress reported = saved.after(writes, perLevel);
            const Progress inFlight = saved.after(writes + 1, perLevel);
            EXPECT_TRUE(found == reported || (!finished && found == inFlight))
                << "loop " << loop << ": found " << found.text() << ", reported " << reported.text()
                << ", in flight " << inFlight.text();
            if (HasFailure()) return;
            if (!(found == reported)) ++inFlightKept;
            saved = found;
            if (saved.levels == 420) {
                freshFolder();
                saved = relaunch();
                ++folders;
            }
        }
        std::printf(
            "kill test (%s): %d loops, %d reported writes, %d killed while saving, %d kept the write in "
            "flight, %d folders, last progress %s\n",
            mode, count, writesTotal, killedWhileSaving, inFlightKept, folders, saved.text().c_str());
    }
};

TEST_F(KillTest, SavedLevelsSurviveAKillAtAnyMoment) {
    killWhileSaving("levels", 4, loops(120), 424242);
}

// The one save of a won level: after a kill the level and its coins, experience and counters are
// all there or none of them is.
TEST_F(KillTest, AWonLevelIsStoredWholeOrNotAtAll) {
    killWhileSaving("completions", 1, loops(120), 515151);
}

TEST_F(KillTest, AKilledFirstLaunchLeavesAWholeDatabase) {
    const int count = loops(120) / 4;
    std::mt19937 random(171717);
    // A first launch takes about 100 ms under the sanitizers.
    std::uniform_int_distribution<int> delayMicros(0, 150000);
    int killedLoading = 0;
    for (int loop = 0; loop < count; ++loop) {
        freshFolder();
        if (runAndKill("first", std::chrono::microseconds(delayMicros(random)), false).empty())
            ++killedLoading;
        Progress found = relaunch();
        EXPECT_EQ(found.levels, 0);
        EXPECT_EQ(found.coins, 100) << "loop " << loop;
        EXPECT_EQ(manager->user->skips, 2);
        // A first launch cut between its grants and its Users row grants again (up to two more rows).
        const int powerUps = std::stoi(rows("SELECT count(*) FROM PowerUps")[0][0]);
        EXPECT_GE(powerUps, 2);
        EXPECT_LE(powerUps, 4);
        EXPECT_EQ(rows("SELECT DISTINCT type, count FROM PowerUps ORDER BY type"),
                  (Rows{{"5", "1"}, {"6", "1"}}));
        if (HasFailure()) {
            ADD_FAILURE() << "loop " << loop;
            return;
        }
    }
    std::printf("first-launch kill test: %d loops, %d killed while loading\n", count, killedLoading);
}

}  // namespace
