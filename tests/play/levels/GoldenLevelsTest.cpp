// Every golden level played through the runner's library, compared byte for byte with its
// expected output. Each expected fact was checked by hand against the rules named below; a
// golden is regenerated only as a reviewed change.
#include "GoldenLevels.h"

#include "desktop/runner/LevelRunner.h"
#include "desktop/runner/RunnerOptions.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/testkit/ResourceRoot.h"

#include <rapidjson/document.h>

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

runner::RunResult play(const GoldenLevel& level, bool draw = true, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = commandLine(level);
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<const char*> argv = {"level_runner"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    runner::RunnerOptions options;
    std::string error;
    EXPECT_TRUE(runner::parseOptions(static_cast<int>(argv.size()), argv.data(), options, error)) << error;
    options.draw = draw;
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
// - every level: the play view logs its level line when it is made, and its life label falls
//   back to the system font while the game's font file is missing; the layout asks for the
//   tutorial finger and the bullet trail (no resource folder: neither is found); starting the
//   level counts a game and reports the start to the porting bridge (no Java side on the
//   desktop, so each bridge call logs that); the world build asks for the theme's background
//   picture and the hero skin's, the sword's and the golden katana's pictures (each logged once
//   a run) and the trail again. On the 320 × 568 screen the level scale is 320 ÷ 440 and the
//   level's origin is the view's centre, so the screen's outline, static at (160, 284), is at
//   level point (0, 0), its area never computed, with no flag but the default showsBladeImpact
//   and no picture. Positions are level points whatever the scale; a body falling freely is at
//   y0 − 0.1635 × n(n + 1) ÷ 2 after n frames (9.81 m/s² × (1/60 s)², at 60 × the scale points a
//   metre). A level without ropes or pins lists none. The view's quit, restart and help buttons
//   and the reset bar's button ask for their icons when they are made, the layout places the
//   help button by the porting bridge's channel (no Java side: the usual place) and the reset
//   bar's button builds its icon; the power-up button is made with the golden katana's picture and
//   its badge's plus icon and placed by the channel too (a second bridge call), and the level gives
//   it its kind again (the katana once more in a sword level, the golden star in a throwing level);
//   the world build asks for the life icons' picture, the bullet in a sword level and the throwing
//   star in a throwing level. Without a par there is no
//   stroke limit and no life icon: the reset bar comes (the delegate hears gameViewNeedsReset,
//   the reset sound plays and the failed level goes to the bridge, in the frame's removal step)
//   as soon as every watched body is at rest, at the world build when nothing is watched; with a
//   par the row holds par + 3 icons and, with no stroke used, the level is worth 3 stars.
// - running_example: one frame of play per engine frame, so 10 frames of script, a stroke spread
//   over 4, a tap in none, a throw held 2 and 104 more make a frame count of 120; a touch
//   anywhere on the view is claimed and swallowed and changes nothing yet; without a par there
//   is no stroke limit; the four elements are the floor (fixed, its centre y flipped to −250),
//   the crate, the enemy and the rope (its "v" header count 1, kind 0 and one point). The floor
//   is fixed and plain: a kinematic body (440 × 40 = 17600) painted into the fixed-scenery
//   picture, cut by no blade. The crate ("sc", with its picture outline) has its own picture, is
//   cut by any blade and stops stars; it hangs on the rope, still, so it is stopped since its
//   20th frame. The enemy ("vi" with "sc": unarmed, cut by any blade) is 80 high, centred at
//   (0, −190), so its soles stand on the floor's top at −230: a ragdoll of twelve parts in
//   building order (torso, arms, forearms, legs, bottom legs, the two feet without pictures and
//   not cut by any blade, the head last), each listed with its enemy's element index and no
//   area of its own, held by eleven pins without pictures (eight of them its limb pins), all of
//   one collision index; the level theme's victim skin asks for its body template, head and
//   dead head (missing here, so nothing is painted on them). Standing on the floor it settles
//   by less than a level point (Box2D's skin between touching boxes) and leans by at most
//   0.005: its torso never moves at 1.5 physics units a second, so for 120 frames it stays
//   asleep, rigid, alive, with its whole blood budget of 3000, and it is at rest: each watched
//   body is stopped once 20 checks in a row found it slower than 0.02 (the parts settle onto the
//   floor first), the last of them in frame 22, whose removal step brings the reset bar (21
//   frames stepped before it). The rope has
//   no first body: its end A is the screen's outline at the rope's centre (0, 150), its end B
//   the crate's top (0, 50); its maximum length is their distance 100 (no "rl"), 13 segments of
//   8 (12.5 rounded up).
// - malformed_level: "switches" as an object adds nothing; a string item, a decimal "t", a
//   point with a string, an element without "v" and an "h" item of one number are each skipped
//   with one line naming the array, the item and the key, after the level's start was reported;
//   the floor and the good pin load, in document order. The throwing hero has no polygon, so no
//   height: it is left out with one line naming its index, and there is no hero; it still makes
//   it a throwing level: no dash picture is drawn. The pin names no bodies, so both its sides
//   are element 0, the floor: a pin of one body on both sides is left out with one line. The
//   floor is all there is to wait for: the reset bar comes at the world build.
// - pack_entry: the entry's "tr" of 4 is the par, so the stroke limit is 4 + the allowance of 3;
//   a touch cancelled mid-move is swallowed like any other; one frame stepped; its floor of
//   100 × 20 is fixed scenery.
// - resting_bodies (130 frames): the fixed block (kinematic, unwatched, 20 × 20 = 400) stays
//   where it was built, in the scenery picture; the left-gravity body (gravity scale 0, side
//   gravity (−9.81, 0) that nothing applies) floats at (120, 20) for the whole run and, watched
//   and slower than 0.02 at every check, is stopped since its 20th; the box at (−160, 150) falls
//   freely, at −1158.16 after 126 frames and below the bottom bound (−568 view points, level
//   (−568 − 284) ÷ the scale = −1171.5) from frame 127, and leaves at the end of that frame; the
//   body built at y −1200, below the bound, leaves at the end of the first frame. Each movable
//   body has a picture of its own and is cut by the golden katana only. Once the falling box has
//   left, every watched body is at rest: the reset bar comes in frame 127's removal step.
// - enemy_falls_out (par 3, 150 frames): the only enemy stands in the air beside a fixed block
//   and falls; its parts' bottom bound is −2 × its height (−2 × 80 × the scale view points), which
//   its lowest part passes in frame 71: the whole character is queued, and the first of its
//   parts to leave kills it (a scream) and runs the all-killed and completion steps, so the level
//   is won at the end of that frame, the delegate told once. The fall counts no kill (only the
//   contact rules and blasts do), the six icons stay and the level is worth 3 stars.
// - hostage_falls_out (par 3, 150 frames): an enemy stands asleep on the fixed block while the
//   hostage falls the same way and dies in frame 71; the removal step that follows brings the
//   reset bar although six strokes are left: gameViewNeedsReset once, the reset sound and the
//   failed level to the bridge. The enemy is alive, so the level is not won.
// - rope_and_fall (10 frames): the box hanging on a cuttable rope of 100 from the fixed anchor
//   100 above it stays at the rope's length (the rope holds it); the floating box 36 beside the
//   anchor on an uncuttable rope of 36 keeps its place; the ropes' anchors are the bodies'
//   centres, their chains 100 ÷ 8 = 12.5, so 13 segments, and 36 ÷ 8 = 4.5, so 5; the box
//   falling freely from (−160, 150) is at y 150 − 0.1635 × 55 = 141.0075 after 10 frames, its x
//   and angle unchanged; the plank pinned at its centre to the screen (a pin of one body: the
//   screen's outline on its other side, at the held point (100, 0)) stays, with the pin's
//   picture.
// - power_up_katana and power_up_star (par 1, --power-up): the run loads the player's records
//   on its own fresh writable folder; with no resource folder there is no database to copy, so
//   the file starts empty, each column migration of a missing table fails with one line and
//   every write of a record logs that it is not stored, but the new player still holds one
//   golden katana and one golden star, printed as the stock at the start. The power-up button
//   (its fixed place, partly off the right edge) is tapped: the store opens with the native ad
//   "load_msg" and its sound, and the view's update stops, so frameCount counts only the frames
//   outside the store (40 frames until the use button, then the card's slide out). The use
//   button closes the ad, plays the good sound and arms the power-up; hiding closes the ad again
//   with the popup's sound. Neither the golden stroke nor the golden star counts against the
//   limit: no stroke used, the four icons stay.
//   - power_up_katana: the armed enemy (only the golden katana cuts it) stands on the floor;
//     the stroke through its torso plays the golden sound at touch-up, freezes the world, and
//     the cut runs 0.65 s (39 frames) later: the torso is cut in two, the enemy dies (scream and
//     blood; a cut kills without a killCount) and the level is won in that frame; the katana is
//     spent there (its write logged), the stock 0 at the end, the star untouched.
//   - power_up_star: three armed enemies stand in a line on the floor; the golden star thrown
//     at the last one's torso is spent on the throw (its write logged, the stock 0 at the end)
//     and flies through all three, 17.18 level points a frame, killing each in turn (killCount
//     3, shotCount 1) and pushing its parts; the win comes with the third kill. It never
//     bounces and is still in flight at the end, far right of the level.
TEST(GoldenLevels, EachPlaysAsItsExpectedOutputSays) {
    for (const GoldenLevel& level : goldenLevels()) {
        SCOPED_TRACE(level.name);
        runner::RunResult result = play(level);
        ASSERT_EQ(result.status, runner::kStatusRun) << result.error;
        compareWithGolden(level, result.output);
    }
}

// The level tools run their trials without the render pass: nothing of play may depend on it.
TEST(GoldenLevels, TheSameTextWithoutDrawing) {
    for (const GoldenLevel& level : goldenLevels()) {
        SCOPED_TRACE(level.name);
        runner::RunResult result = play(level, false);
        ASSERT_EQ(result.status, runner::kStatusRun) << result.error;
        compareWithGolden(level, result.output);
    }
}

// With the game's own pictures and fonts the buttons are laid out elsewhere (the texts measure
// differently): a script that taps them by name plays the same, with the same outcome and stock.
TEST(GoldenLevels, TheSamePlayWithTheGamesResourceFolder) {
    const std::vector<std::string> resources = {"--resources", eng::testkit::gameResourceFolder()};
    for (const GoldenLevel& level : goldenLevels()) {
        SCOPED_TRACE(level.name);
        runner::RunResult result = play(level, true, resources);
        ASSERT_EQ(result.status, runner::kStatusRun) << result.error;
        rapidjson::Document actual, expected;
        actual.Parse(result.output.c_str());
        expected.Parse(readText(path(std::string(level.name) + ".expected.json")).c_str());
        ASSERT_FALSE(actual.HasParseError());
        ASSERT_FALSE(expected.HasParseError());
        for (const char* key : {"frames", "state", "powerUps"}) {
            SCOPED_TRACE(key);
            ASSERT_EQ(actual.HasMember(key), expected.HasMember(key));
            if (expected.HasMember(key)) EXPECT_TRUE(actual[key] == expected[key]);
        }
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
    // For people: the running example as the runner saw it after four frames.
    std::filesystem::copy_file(folder / "four.png",
                               std::filesystem::path(eng::testkit::outputFolder()) / "level_runner_running_example.png",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_NE(result.output.find("\"pngs\": [\n      [\n        0,\n        \"start.png\""), std::string::npos);
    std::filesystem::remove_all(folder);
}

}  // namespace
