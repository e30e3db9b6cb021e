// The button rule: what of a level reaches under the in-level buttons as the play view lays them
// out at a screen, measured on small levels of its own (fixtures/) without running them.
#include "assets/levels/solver/ButtonRule.h"
#include "desktop/runner/LevelRun.h"
#include "desktop/runner/RunFolders.h"
#include "tests/assets/levels/SolverFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {

using solver_test::fixture;

struct CrossCase {
    const char* what;
    eng::Vec2 a, b;
    bool crosses;
};

TEST(ButtonRule, ASegmentCrossesABoxOnlyThroughItsInside) {
    const solver::LevelBox box{0, 0, 10, 10};
    const CrossCase cases[] = {
        {"right through", {-5, 5}, {15, 5}, true},
        {"ending inside", {-5, 5}, {5, 5}, true},
        {"wholly inside", {2, 2}, {8, 8}, true},
        {"diagonally across a corner", {-1, 8}, {3, 12}, true},
        {"beside it", {-5, 15}, {15, 15}, false},
        {"along its edge", {-5, 10}, {15, 10}, false},
        {"stopping short", {-5, 5}, {-1, 5}, false},
        {"past a corner", {-1, 12}, {12, 12}, false},
    };
    for (const CrossCase& c : cases) EXPECT_EQ(box.crossedBy(c.a, c.b), c.crosses) << c.what;
}

struct BreachCase {
    const char* level;
    solver::Screen screen;
    bool strokeAtTheTopLeft;
    std::vector<std::string> breaches;
};

class ButtonBreaches : public testing::TestWithParam<BreachCase> {};

TEST_P(ButtonBreaches, NameWhatReachesUnderAButton) {
    const BreachCase& c = GetParam();
    runner::RunFolders folders("", "");
    ASSERT_TRUE(folders.ok());
    solver::Moves solution;
    if (c.strokeAtTheTopLeft) {
        // Across the screen's top left corner, where the quit button sits at every screen.
        solver::Move m;
        m.a = eng::Vec2(-240.0f, 340.0f);
        m.b = eng::Vec2(-120.0f, 250.0f);
        solution.push_back(m);
    }
    EXPECT_EQ(solver::buttonBreaches(fixture(c.level), solution, c.screen, 0, 40, 1), c.breaches);
}

const BreachCase kBreaches[] = {
    // The enemy stands in the middle of the floor: clear at every screen.
    {"one_rope.json", {320, 568}, false, {}},
    {"one_rope.json", {540, 960}, false, {}},
    {"one_rope.json", {1080, 1920}, false, {}},
    {"one_rope.json", {1080, 2340}, false, {}},
    {"one_rope.json", {1536, 2048}, false, {}},
    // At the floor's right end the power-up button covers him at 540 × 960; at 320 × 568 it
    // sits higher than his head, and the crate's rope hangs clear of it.
    {"enemy_in_corner.json", {540, 960}, false, {"enemy 2 under power-up at 540x960"}},
    {"enemy_in_corner.json", {320, 568}, false, {}},
    // A stroke that starts on the quit button.
    {"one_rope.json", {320, 568}, true, {"move 0 under quit at 320x568"}},
};

INSTANTIATE_TEST_SUITE_P(Levels, ButtonBreaches, testing::ValuesIn(kBreaches),
                         [](const testing::TestParamInfo<BreachCase>& info) {
                             std::string name = info.param.level;
                             name = name.substr(0, name.find('.')) + "_" + std::to_string(info.param.screen.width) + "x" +
                                    std::to_string(info.param.screen.height);
                             return name + (info.param.strokeAtTheTopLeft ? "_stroke" : "");
                         });

struct SearchMoveCase {
    const char* what;
    bool isThrow;
    eng::Vec2 a, b;
    bool under;
};

// The boxes the search keeps its moves clear of: every button at every screen of the rule.
TEST(ButtonRule, TheSearchsMovesKeepClearOfEveryScreensButtons) {
    runner::RunFolders folders(GAME_RESOURCE_DIR, "");
    const std::vector<solver::LevelBox> boxes = solver::buttonBoxes(fixture("enemy_in_corner.json"), 0, 40, 6);
    // Five screens, each with its power-up button, quit, restart and life row.
    ASSERT_EQ(boxes.size(), 20u);
    const SearchMoveCase cases[] = {
        // The enemy stands at the floor's right end (level x 195, his centre at y -190).
        {"a slash through his torso", false, {120, -190}, {240, -190}, true},
        {"a star at his torso", true, {195, -190}, {}, true},
        {"a cut across the rope, high above the floor", false, {160, 75}, {230, 75}, false},
        {"a slash in the middle of the screen", false, {-60, -100}, {60, -100}, false},
    };
    for (const SearchMoveCase& c : cases) {
        solver::Move m;
        m.isThrow = c.isThrow;
        m.a = c.a;
        m.b = c.isThrow ? c.a : c.b;
        bool under = false;
        for (const solver::LevelBox& box : boxes) under = under || solver::passesUnder(m, box);
        EXPECT_EQ(under, c.under) << c.what;
    }
}

// The boxes follow the view's own layout: the quit and restart buttons in the top corners, the
// life row centred at the top, the power-up button right of the middle and below it.
TEST(ButtonRule, TheButtonsAreWhereThePlayViewPutThem) {
    // The game's own pictures: the life icons' width follows their picture.
    runner::RunFolders folders(GAME_RESOURCE_DIR, "");
    const rapidjson::Document level = fixture("one_rope.json");
    for (const solver::Screen& s : solver::buttonScreens()) {
        runner::LevelRunSettings settings;
        settings.width = s.width;
        settings.height = s.height;
        settings.par = 2;
        runner::LevelRun run(level, settings);
        ASSERT_TRUE(run.ok());
        std::map<std::string, solver::LevelBox> boxes;
        for (const solver::NamedBox& b : solver::inLevelButtons(run)) boxes[b.name] = b.box;
        const std::string at = std::to_string(s.width) + "x" + std::to_string(s.height);
        ASSERT_EQ(boxes.size(), 4u) << at << ": power-up, quit, restart and the life row (no help without a tutorial)";
        EXPECT_LT(boxes["quit"].right, boxes["restart"].left) << at;
        EXPECT_GT(boxes["quit"].bottom, 0.0f) << at;
        EXPECT_GT(boxes["restart"].bottom, 0.0f) << at;
        EXPECT_GT(boxes["lives"].bottom, 0.0f) << at;
        EXPECT_NEAR(boxes["lives"].left, -boxes["lives"].right, 1.0f) << at << ": the life row is centred";
        EXPECT_GT(boxes["power-up"].left, 0.0f) << at;
        EXPECT_LT(boxes["power-up"].top, 0.0f) << at;
        for (const auto& [name, box] : boxes) {
            EXPECT_LT(box.left, box.right) << at << " " << name;
            EXPECT_LT(box.bottom, box.top) << at << " " << name;
        }
    }
}

}  // namespace
