// The replay of every committed level pack, one test per pack: each level loads cleanly, its
// recorded solution wins it with three stars at the two smaller screens, and it is not won
// without input. A failing replay is a fault in play or in the pack, never a test to silence.
#include "desktop/runner/LevelRun.h"
#include "desktop/runner/RunFolders.h"
#include "engine/base/Log.h"
#include "model/levels/LevelPackReader.h"
#include "play/view/GameView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path kPacks = fs::path(GAME_RESOURCE_DIR) / "Levels";

// The sort gives the cases a stable order, since a directory iterator promises none.
std::vector<std::string> packNames() {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code passed in, a missing folder does not throw: the iterator equals the end,
    // and the list stays empty.
    for (const auto& file : fs::directory_iterator(kPacks, ec)) {
        if (file.path().extension() == ".json") names.push_back(file.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened gives an empty string, so the fault shows up only when the text is
// parsed.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the pack reader and the level reader say about faults (a missing picture or sound is not
// theirs).
bool isReaderLine(const std::string& line) {
    // Faults are known by their opening words alone. If a message is reworded where it is logged,
    // change it here too, or the checks for an empty result will pass over it.
    for (const char* prefix : {"Level pack", "Level document", "GameView: element", "GameView: a character",
                               "GameView: the world took", "GameView: no hero"}) {
        if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

std::string readerLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        if (isReaderLine(line)) out += "\n  " + line;
    }
    return out;
}

struct Screen {
    int width, height;
};

class Replay : public testing::TestWithParam<std::string> {};

TEST_P(Replay, EveryLevelLoadsCleanlyAndItsSolutionWinsWithThreeStars) {
    const std::string name = GetParam();
    int world = -1, page = -1;
    ASSERT_EQ(std::sscanf(name.c_str(), "world%d-%d", &world, &page), 2) << name << " is not a world page's pack";
    const int perPage = world == 0 ? 20 : 16;
    runner::RunFolders folders(GAME_RESOURCE_DIR, "");
    ASSERT_TRUE(folders.ok()) << folders.error();

    // Capturing starts before the parse and lasts to the end of the test, so the last check covers
    // parsing and the reading of each entry.
    eng::LogCapture packLog;
    const std::string path = LevelPackReader::pathForPack(name);
    const rapidjson::Document pack = LevelPackReader::parsePack(readText(kPacks / (name + ".json")), path);
    const rapidjson::Value* cs = LevelPackReader::entries(pack);
    ASSERT_NE(cs, nullptr) << readerLines(packLog.lines());
    ASSERT_EQ(static_cast<int>(cs->Size()), perPage) << name;
    for (int k = 0; k < static_cast<int>(cs->Size()); ++k) {
        SCOPED_TRACE(name + " entry " + std::to_string(k));
        const LevelPackReader::Entry entry = LevelPackReader::readEntry(*cs, k);
        // A failed ASSERT leaves the whole test, so later levels of the pack are not replayed; a
        // failed EXPECT lets the replay go on.
        ASSERT_TRUE(entry.fault.empty()) << entry.fault;
        ASSERT_TRUE(entry.extra && entry.extra->IsObject() && entry.extra->HasMember("solution"))
            << "no recorded solution";
        std::vector<runner::ScriptStep> steps;
        std::string why;
        ASSERT_TRUE(runner::parseScript((*entry.extra)["solution"], steps, why)) << why;
        // Waits are not moves: a stroke, a wait and a stroke count as 2, and the entry's par must
        // then be 2.
        const int moves = static_cast<int>(std::count_if(steps.begin(), steps.end(), [](const runner::ScriptStep& s) {
            return s.kind == runner::ScriptStep::Kind::Stroke || s.kind == runner::ScriptStep::Kind::Throw;
        }));
        EXPECT_GE(entry.par, 1);
        EXPECT_EQ(entry.par, moves) << "\"tr\" is not the number of recorded strokes or throws";

        runner::LevelRunSettings settings;
        settings.par = entry.par;
        settings.hasWorld = true;
        settings.world = world;
        // Levels are numbered through the pages of a world: entry 3 of world1-2 has index 2 * 16 +
        // 3 = 35.
        settings.index = page * perPage + k;
        for (const Screen& screen : {Screen{320, 568}, Screen{540, 960}}) {
            SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
            settings.width = screen.width;
            settings.height = screen.height;
            // Each screen size gets its own run, so nothing carries over from the smaller one.
            runner::LevelRun run(*entry.level, settings);
            ASSERT_TRUE(run.ok());
            int lastMove = 0;
            bool resetBar = false;
            for (const runner::ScriptStep& step : steps) {
                if (step.kind != runner::ScriptStep::Kind::Frames) {
                    run.run(step);
                    lastMove = run.frames();
                    continue;
                }
                // Waits go one frame at a time, so that a reset bar shown only briefly is still
                // noticed. They end at the win, but later moves are still played, and a win before
                // the last move then fails the check against lastMove.
                for (int f = 0; f < step.frames && run.completeCount() == 0; ++f) {
                    run.stepFrames(1);
                    resetBar = resetBar || run.view().resetBarShown;
                }
            }
            // Past the win, to see that it comes once and nothing is lost after it.
            run.stepUntil(lastMove + 300 - run.frames(), [&] { return run.completeCount() > 0; });
            run.stepFrames(60);
            EXPECT_EQ(readerLines(run.logLines()), "");
            EXPECT_EQ(run.completeCount(), 1);
            // Waits recorded after the last move count towards the 300: with that move done at
            // frame 200, the win must come from frame 200 to 500.
            EXPECT_LE(run.completeFrame() - lastMove, 300) << "won at frame " << run.completeFrame();
            EXPECT_GE(run.completeFrame(), lastMove);
            EXPECT_EQ(run.throwingLevel() ? run.shotCount() : run.strokesUsed(), entry.par);
            EXPECT_EQ(run.starCount(), 3);
            EXPECT_FALSE(run.protectedVictimLost());
            EXPECT_EQ(run.needsResetCount(), 0);
            EXPECT_FALSE(resetBar || run.view().resetBarShown);
        }
        settings.width = 320;
        settings.height = 568;
        // The loop leaves the larger size in the settings, so the smaller one is set again for
        // this run.
        runner::LevelRun idle(*entry.level, settings);
        idle.stepUntil(900, [&] { return idle.completeCount() > 0 || idle.protectedVictimLost(); });
        EXPECT_EQ(idle.completeCount(), 0) << "won without input at frame " << idle.completeFrame();
        EXPECT_FALSE(idle.protectedVictimLost()) << "a hostage or the hero's body dies without input";
    }
    EXPECT_EQ(readerLines(packLog.lines()), "");
}

// Test names may hold only letters, digits and underscores, so world1-2 becomes world1_2. The cast
// is needed because isalnum is undefined for negative char values.
std::string packTestName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// The folder is read when the test program starts, not when it is built, so a new pack gets its
// case without a change here.
INSTANTIATE_TEST_SUITE_P(Packs, Replay, testing::ValuesIn(packNames()), packTestName);
// No pack committed yet: no case, not a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Replay);

}  // namespace
