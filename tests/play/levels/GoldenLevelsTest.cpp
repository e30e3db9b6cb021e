// Every golden level played through the runner's library, compared byte for byte with its
// expected output. Each expected fact was checked by hand against the rules named below; a
// golden is regenerated only as a reviewed change.
#include "GoldenLevels.h"

#include "desktop/runner/LevelRunner.h"
#include "desktop/runner/RunnerOptions.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace golden;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

runner::RunResult play(const GoldenLevel& level) {
    std::vector<std::string> args = commandLine(level);
    std::vector<const char*> argv = {"level_runner"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    runner::RunnerOptions options;
    std::string error;
    EXPECT_TRUE(runner::parseOptions(static_cast<int>(argv.size()), argv.data(), options, error)) << error;
    if (level.build) options.prepare = level.build;
    return runner::runLevel(options);
}

// The first line where two texts differ, numbered from 1, with both versions.
std::string firstDifference(const std::string& actual, const std::string& expected) {
    std::istringstream a(actual), e(expected);
    std::string la, le;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, la));
        const bool moreE = static_cast<bool>(std::getline(e, le));
        if (!moreA && !moreE) return "no difference";
        if (!moreA || !moreE || la != le) {
            return "line " + std::to_string(line) + ":\n  actual:   " + (moreA ? la : "(end)") +
                   "\n  expected: " + (moreE ? le : "(end)");
        }
    }
}

void compareWithGolden(const GoldenLevel& level, const std::string& actual) {
    const std::string expectedPath = path(std::string(level.name) + ".expected.json");
    const std::string expected = readText(expectedPath);
    ASSERT_FALSE(expected.empty()) << expectedPath << " is missing";
    if (actual != expected) {
        const std::string actualPath = path(std::string(level.name) + ".actual.json");
        std::ofstream(actualPath, std::ios::binary) << actual;
        ADD_FAILURE() << level.name << " differs from its golden at " << firstDifference(actual, expected)
                      << "\nthe whole output is in " << actualPath;
    }
}

// The rules each golden holds, in the game's words:
// - running_example: the play view logs its level line when it is made, and its life label
//   falls back to the system font while the game's font file is missing; starting the level
//   counts a game and reports the start to the porting bridge (no Java side on the desktop, so
//   each bridge call logs that); one frame of play per engine frame, so 10 frames of script, a
//   stroke spread over 4, a tap in none, a throw held 2 and 10 more make a frame count of 26; a
//   touch anywhere on the view is claimed and swallowed and changes nothing yet; without a par
//   there is no stroke limit; the four elements are the floor (fixed, its centre y flipped to
//   −250), the crate, the enemy and the rope (its "v" header count 1, kind 0 and one point).
// - malformed_level: "switches" as an object adds nothing; a string item, a decimal "t", a
//   point with a string, an element without "v" and an "h" item of one number are each skipped
//   with one line naming the array, the item and the key, after the level's start was reported;
//   the floor, the throwing hero and the good pin load, in document order.
// - pack_entry: the entry's "tr" of 4 is the par, so the stroke limit is 4 + the allowance of 3;
//   a touch cancelled mid-move is swallowed like any other; one frame stepped.
// - every level: no element builds a body yet, so the world holds the screen's outline, static at
//   the view's centre (160, 284) (level points are view points before the first layout), its
//   area never computed, with no flag but the default showsBladeImpact; a level without ropes
//   lists none.
// - resting_bodies (bodies built by hand as element creation builds them, 120 frames): the fixed
//   block (kinematic, unwatched, 20 × 20 = 400) stays where it was built; the left-gravity body
//   (gravity scale 0, side gravity (−9.81, 0) that nothing applies) floats at (250, 300) for the
//   whole run and, watched and slower than 0.02 at every check, is stopped since its 20th; the
//   box at (40, 400) falls freely, y0 − 0.1635 × n(n + 1) ÷ 2 after n frames (9.81 m/s² × (1/60 s)²
//   × 60 points a metre), below the bottom bound of −568 from frame 109, and leaves at the end of
//   that frame; the body built at y −600, below the bound, leaves at the end of the first frame.
// - rope_and_fall (10 frames): the box hanging on a rope of 100 from the fixed anchor 100 above
//   it stays at the rope's length (the rope holds it); the floating box 30 beside the anchor on a
//   rope of 30 keeps its place; the ropes' anchors are the bodies' centres as synchronised in the
//   last frame; the cuttable rope's chain has 100 ÷ 8 = 12.5, so 13 segments, the uncuttable one
//   30 ÷ 8 = 3.75, so 4, raised to the minimum of 5; the box falling freely from (40, 400) is at
//   y 400 − 0.1635 × 55 = 391.0075 after 10 frames, its x and angle unchanged.
TEST(GoldenLevels, EachPlaysAsItsExpectedOutputSays) {
    for (const GoldenLevel& level : goldenLevels()) {
        SCOPED_TRACE(level.name);
        runner::RunResult result = play(level);
        ASSERT_EQ(result.status, runner::kStatusRun) << result.error;
        compareWithGolden(level, result.output);
    }
}

TEST(GoldenLevels, TheSameInputGivesTheSameBytes) {
    for (const GoldenLevel& level : goldenLevels()) {
        SCOPED_TRACE(level.name);
        EXPECT_EQ(play(level).output, play(level).output);
    }
}

TEST(GoldenLevels, PicturesAreSavedAfterTheirFrameAndAtTheirScriptStep) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("level-runner-png-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string script = (folder / "script.json").string();
    std::ofstream(script) << "[{\"frames\": 2}, {\"png\": \"" << (folder / "step.png").string() << "\"}]";
    runner::RunnerOptions options;
    options.level = path("running_example.json");
    options.script = script;
    options.frames = 3;
    options.pngs = {{0, (folder / "start.png").string()}, {4, (folder / "four.png").string()},
                    {99, (folder / "never.png").string()}};
    runner::RunResult result = runner::runLevel(options);
    ASSERT_EQ(result.status, runner::kStatusRun) << result.error;
    for (const char* name : {"start.png", "step.png", "four.png"}) {
        EXPECT_GT(std::filesystem::file_size(folder / name), 0u) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "never.png"));  // the run ended at frame 5
    EXPECT_NE(result.output.find("\"pngs\": [\n      [\n        0,\n        \"start.png\""), std::string::npos);
    std::filesystem::remove_all(folder);
}

}  // namespace
