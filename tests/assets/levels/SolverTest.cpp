// The solver on small levels of its own (fixtures/), with budgets small enough for the sanitizer
// build: the fewest strokes, no solution where none can be, and the quality gates.
#include "assets/levels/solver/Solver.h"
#include "desktop/runner/LevelRun.h"
#include "desktop/runner/RunFolders.h"
#include "tests/assets/levels/SolverFixture.h"

#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using solver_test::fixture;

// One screen and no wide variants: the near variants still decide robustness.
solver::SolverOptions smallOptions(long long budget) {
    solver::SolverOptions o;
    o.frameBudget = budget;
    o.maxMoves = 3;
    o.acceptScreens = {{320, 568}};
    o.nearScreens = {{320, 568}};
    o.wideVariants = false;
    return o;
}

struct Case {
    const char* level;
    long long budget;
    bool accepted;
    size_t moves;           // when accepted
    const char* rejection;  // when not: how the reason starts
};

class SolverCase : public testing::TestWithParam<Case> {};

TEST_P(SolverCase, FindsTheFewestStrokesOrSaysWhyNot) {
    const Case& c = GetParam();
    runner::RunFolders folders("", "");
    ASSERT_TRUE(folders.ok());
    const rapidjson::Document level = fixture(c.level);
    const solver::Report r = solver::solveLevel(level, {}, smallOptions(c.budget));
    RecordProperty("frames", std::to_string(r.frames));
    RecordProperty("trials", std::to_string(r.trials));
    EXPECT_EQ(r.accepted, c.accepted) << r.rejection;
    EXPECT_LE(r.frames, c.budget + 5000);  // the budget ends the search, give or take one trial
    if (c.accepted) {
        EXPECT_EQ(r.solution.size(), c.moves);
        EXPECT_TRUE(r.exhaustive);
        EXPECT_EQ(r.nearShare, 1.0);
        EXPECT_GE(r.restFrames, 1);
        EXPECT_LE(r.restFrames, 120);
        EXPECT_GT(r.winFrame, r.lastMoveFrame);
        ASSERT_EQ(r.effects.size(), c.moves);
        for (const auto& kinds : r.effects) EXPECT_FALSE(kinds.empty());
    } else {
        EXPECT_EQ(r.rejection.rfind(c.rejection, 0), 0u) << r.rejection;
    }
}

const Case kCases[] = {
    // The crate on the rope falls 100 points onto the armed enemy.
    {"one_rope.json", 200000, true, 1, ""},
    // Each crate kills the enemy below it: one stroke kills one.
    {"two_ropes.json", 400000, true, 2, ""},
    // The only crate stands on the floor beside the enemy: nothing falls on him.
    {"nothing_to_drop.json", 8000, false, 0, "no solution"},
    // The enemy falls out of the level by himself.
    {"won_without_input.json", 20000, false, 0, "won without input"},
};

INSTANTIATE_TEST_SUITE_P(Levels, SolverCase, testing::ValuesIn(kCases), [](const testing::TestParamInfo<Case>& info) {
    std::string name = info.param.level;
    return name.substr(0, name.find('.'));
});

// The player's tries, recorded with the level's par: each plain move alone and cut-all.
struct TriesCase {
    const char* level;
    size_t par;
    int plainTries;
    int plainThreeStarWins;
    bool cutAllWon;
    bool cutAllThreeStars;
    int cutAllMoves;
};

class PlayerTries : public testing::TestWithParam<TriesCase> {};

TEST_P(PlayerTries, EachTryWinsOrNotAsAPlayerWouldSee) {
    const TriesCase& c = GetParam();
    runner::RunFolders folders("", "");
    ASSERT_TRUE(folders.ok());
    const solver::Report r = solver::solveLevel(fixture(c.level), {}, smallOptions(400000));
    ASSERT_TRUE(r.accepted) << r.rejection;
    EXPECT_EQ(r.solution.size(), c.par);
    EXPECT_EQ(r.plainTries, c.plainTries);
    EXPECT_EQ(r.plainThreeStarWins, c.plainThreeStarWins);
    EXPECT_EQ(r.cutAllWon, c.cutAllWon);
    EXPECT_EQ(r.cutAllThreeStars, c.cutAllThreeStars);
    EXPECT_EQ(r.cutAllMoves, c.cutAllMoves);
    // Recorded later, on the level as solved (its par and first frame of rest), the tries are the
    // ones the solve made.
    const solver::Report later = solver::playerTries(fixture(c.level), static_cast<int>(c.par), r.restFrames,
                                                     smallOptions(400000));
    EXPECT_EQ(later.plainTries, c.plainTries);
    EXPECT_EQ(later.plainThreeStarWins, c.plainThreeStarWins);
    EXPECT_EQ(later.cutAllWon, c.cutAllWon);
    EXPECT_EQ(later.cutAllThreeStars, c.cutAllThreeStars);
    EXPECT_EQ(later.cutAllMoves, c.cutAllMoves);
}

// Cut-all's moves come 20 frames apart: a falling crate has not landed when the next one is made.
const TriesCase kTries[] = {
    // The enemy is armed: the slash through him does nothing, the rope's cut wins; so does
    // cut-all, the crate landing after its slash at the enemy.
    {"one_rope.json", 1, 2, 1, true, true, 2},
    // One crate a rope, one enemy under each: no single move wins, cut-all's two cuts do (its
    // slashes at both enemies made while the crates fall).
    {"two_ropes.json", 2, 4, 0, true, true, 4},
    // The crate hangs over a hostage: the slash through the enemy wins alone; cut-all cuts the
    // rope first and, its slash made while the crate falls, loses the hostage under it.
    {"hostage_under_rope.json", 1, 2, 1, false, false, 2},
};

INSTANTIATE_TEST_SUITE_P(Levels, PlayerTries, testing::ValuesIn(kTries), [](const testing::TestParamInfo<TriesCase>& info) {
    std::string name = info.param.level;
    return name.substr(0, name.find('.'));
});

// The crate takes longer to fall onto the enemy than a level may take to end after its last move:
// the rope's plain cut is still found as the one-move solution because the player's plain moves
// are waited out, and the level is rejected as won only slowly (not given a par of two).
TEST(Solver, ASlowWinByOnePlainMoveIsFoundAndTheLevelRejected) {
    runner::RunFolders folders("", "");
    solver::SolverOptions o = smallOptions(200000);
    o.winWithin = 3;
    const solver::Report r = solver::solveLevel(fixture("one_rope.json"), {}, o);
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.rejection.rfind("won only slowly: ", 0), 0u) << r.rejection;
    ASSERT_EQ(r.solution.size(), 1u);
    EXPECT_GT(r.winFrame - r.lastMoveFrame, o.winWithin);
}

TEST(Solver, TheRecordOfASolvedLevelIsTheRunnersScriptAndItsChecks) {
    runner::RunFolders folders("", "");
    const rapidjson::Document level = fixture("one_rope.json");
    const solver::Report r = solver::solveLevel(level, {}, smallOptions(200000));
    ASSERT_TRUE(r.accepted) << r.rejection;
    rapidjson::Document d(rapidjson::kObjectType);
    r.write(d, d.GetAllocator());
    ASSERT_TRUE(d.HasMember("solution") && d["solution"].IsArray());
    solver::Moves back;
    std::string error;
    ASSERT_TRUE(solver::movesFromScript(d["solution"], back, error)) << error;
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].wait, r.restFrames);
    EXPECT_EQ(d["winFrame"].GetInt(), r.winFrame);
    const rapidjson::Value& checks = d["checks"];
    EXPECT_TRUE(checks["accepted"].GetBool());
    EXPECT_STREQ(checks["shorterSearched"].GetString(), "exhaustive");
    EXPECT_EQ(checks["effects"][0][0].GetString(), std::string("rope"));
    EXPECT_EQ(checks["plain"]["tries"].GetInt(), r.plainTries);
    EXPECT_EQ(checks["plain"]["threeStarWins"].GetInt(), r.plainThreeStarWins);
    EXPECT_EQ(checks["cutAll"]["won"].GetBool(), r.cutAllWon);
    EXPECT_EQ(checks["cutAll"]["threeStars"].GetBool(), r.cutAllThreeStars);
    EXPECT_EQ(checks["cutAll"]["moves"].GetInt(), r.cutAllMoves);
}

// The enemy stands behind a wall, under a roof that ends short of a wall at the far side: no
// throw straight at him and none off the roof alone reaches him, a throw off the roof and then
// the far wall does. The solver's throws by two bounces find it.
TEST(Solver, AThrowByTwoBouncesWinsWhereNoStraightOrSingleBounceDoes) {
    runner::RunFolders folders("", "");
    const rapidjson::Document level = fixture("two_bounces.json");
    // Level points, y up: the enemy's torso, its image in the roof's underside.
    for (const eng::Vec2 aim : {eng::Vec2(160, -190), eng::Vec2(160, -150), eng::Vec2(-28, 178)}) {
        runner::LevelRunSettings settings;
        settings.par = 1;
        runner::LevelRun run(level, settings);
        solver::Move shot;
        shot.isThrow = true;
        shot.a = aim;
        shot.wait = 10;
        run.run(solver::scriptSteps({shot}));
        run.stepFrames(200);
        EXPECT_EQ(run.completeCount(), 0) << "a throw at " << aim.x << ", " << aim.y << " wins";
    }
    const solver::Report r = solver::solveLevel(level, {}, smallOptions(60000));
    ASSERT_TRUE(r.accepted) << r.rejection;
    ASSERT_EQ(r.solution.size(), 1u);
    EXPECT_TRUE(r.solution[0].isThrow);
    EXPECT_TRUE(r.exhaustive);
    EXPECT_EQ(r.nearShare, 1.0);
    // Up towards the roof, right of the hero.
    EXPECT_GT(r.solution[0].a.y, -100.0f);
    EXPECT_EQ(r.effects, std::vector<std::vector<std::string>>{{"kill"}});
}

// The crate swings from the start; released at the right moment it flies onto the armed enemy
// at the far side. A release at the first winning frame is fragile (a frame earlier misses): the
// solver rejects it and records one well inside the winning window.
TEST(Solver, ASolutionAtTheEdgeOfItsWindowIsRejectedAsFragile) {
    runner::RunFolders folders("", "");
    const rapidjson::Document level = fixture("swing.json");
    solver::SolverOptions o = smallOptions(150000);
    o.maxMoves = 1;
    o.moving = {1};
    solver::Move cut;
    cut.a = eng::Vec2(-150, 150);
    cut.b = eng::Vec2(150, 150);
    // The first frame at which the cut wins, as the solver plays it.
    int first = -1;
    for (int wait = 30; wait < 70 && first < 0; ++wait) {
        runner::LevelRunSettings settings;
        settings.par = 1;
        runner::LevelRun run(level, settings);
        run.stepFrames(wait);
        cut.wait = 0;
        run.run(solver::scriptSteps({cut}));
        run.stepUntil(300, [&] { return run.completeCount() > 0; });
        if (run.completeCount() > 0 && !run.protectedVictimLost()) first = wait;
    }
    ASSERT_GE(first, 30) << "the cut never wins";
    cut.wait = first;
    const solver::Report r = solver::solveLevel(level, {cut}, o);
    EXPECT_FALSE(r.intendedRobust);
    ASSERT_TRUE(r.accepted) << r.rejection;
    ASSERT_EQ(r.solution.size(), 1u);
    EXPECT_GE(r.solution[0].wait, first + 2);
    EXPECT_EQ(r.nearShare, 1.0);
}

// The ball swings from the start; cut loose at one exact frame it flies through the slot between
// two fixed bars onto the armed enemy; a frame earlier or later it hits a bar. Such a win is
// fragile: the level is rejected, its intended solution is not kept and no other is found.
TEST(Solver, ALevelWonOnlyAtOneExactFrameIsRejectedAsFragile) {
    runner::RunFolders folders("", "");
    const rapidjson::Document level = fixture("exact_frame.json");
    solver::Move cut;
    cut.a = eng::Vec2(-150, 150);
    cut.b = eng::Vec2(150, 150);
    // Of the frames around it, only the one wins, played as the solver plays it.
    std::vector<int> winning;
    for (int wait = 49; wait <= 55; ++wait) {
        runner::LevelRunSettings settings;
        settings.par = 1;
        runner::LevelRun run(level, settings);
        cut.wait = wait;
        run.run(solver::scriptSteps({cut}));
        run.stepUntil(300, [&] { return run.completeCount() > 0; });
        if (run.completeCount() > 0) winning.push_back(wait);
    }
    ASSERT_EQ(winning, std::vector<int>{52});
    cut.wait = 52;
    solver::SolverOptions o = smallOptions(150000);
    o.maxMoves = 1;
    o.moving = {1};
    const solver::Report r = solver::solveLevel(level, {cut}, o);
    EXPECT_FALSE(r.accepted);
    EXPECT_FALSE(r.intendedRobust);
    EXPECT_GE(r.fragileWins, 1);
    EXPECT_EQ(r.rejection.rfind("fragile: ", 0), 0u) << r.rejection;
    EXPECT_LT(r.nearShare, 1.0);
    EXPECT_TRUE(r.solution.empty());
}

}  // namespace

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// A pack solved before the tries were recorded gets them in place: the level without them is
// tried with its par and first frame of rest, a level that has them is left as it was, and the
// rest of each entry keeps its bytes' meaning.
TEST(SolverProgram, TriesAreRecordedInAPackSolvedBeforeThem) {
    runner::RunFolders folders("", "");
    const rapidjson::Document level = fixture("one_rope.json");
    const solver::Report solved = solver::solveLevel(level, {}, smallOptions(200000));
    ASSERT_TRUE(solved.accepted) << solved.rejection;

    rapidjson::Document pack(rapidjson::kObjectType);
    auto& a = pack.GetAllocator();
    rapidjson::Value cs(rapidjson::kArrayType);
    for (int k = 0; k < 2; ++k) {
        rapidjson::Value e(rapidjson::kObjectType);
        e.AddMember("tr", 1, a);
        e.AddMember("j", rapidjson::Value(level, a), a);
        rapidjson::Value checks(rapidjson::kObjectType);
        checks.AddMember("accepted", true, a);
        checks.AddMember("restFrames", solved.restFrames, a);
        if (k == 1) {
            // Already recorded: figures no try could give, to show they are kept.
            rapidjson::Value plain(rapidjson::kObjectType);
            plain.AddMember("tries", 9, a);
            plain.AddMember("threeStarWins", 7, a);
            checks.AddMember("plain", plain, a);
            rapidjson::Value all(rapidjson::kObjectType);
            all.AddMember("won", false, a);
            all.AddMember("threeStars", false, a);
            all.AddMember("moves", 8, a);
            checks.AddMember("cutAll", all, a);
        }
        rapidjson::Value d(rapidjson::kObjectType);
        d.AddMember("checks", checks, a);
        e.AddMember("d", d, a);
        cs.PushBack(e, a);
    }
    pack.AddMember("cs", cs, a);
    const std::string path = testing::TempDir() + "tries_pack.json";
    {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        pack.Accept(writer);
        std::ofstream(path, std::ios::binary) << buffer.GetString();
    }
    const std::string command = std::string(GAME_LEVEL_SOLVER) + " --tries " + path;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    rapidjson::Document after;
    after.Parse(readAll(path).c_str());
    ASSERT_FALSE(after.HasParseError());
    ASSERT_TRUE(after.HasMember("cs") && after["cs"].IsArray() && after["cs"].Size() == 2u);
    const rapidjson::Value& fresh = after["cs"][0]["d"]["checks"];
    EXPECT_EQ(fresh["plain"]["tries"].GetInt(), 2);
    EXPECT_EQ(fresh["plain"]["threeStarWins"].GetInt(), 1);
    EXPECT_TRUE(fresh["cutAll"]["won"].GetBool());
    EXPECT_TRUE(fresh["cutAll"]["threeStars"].GetBool());
    EXPECT_EQ(fresh["cutAll"]["moves"].GetInt(), 2);
    EXPECT_EQ(fresh["restFrames"].GetInt(), solved.restFrames);
    const rapidjson::Value& kept = after["cs"][1]["d"]["checks"];
    EXPECT_EQ(kept["plain"]["threeStarWins"].GetInt(), 7);
    EXPECT_EQ(kept["cutAll"]["moves"].GetInt(), 8);
    EXPECT_TRUE(after["cs"][0]["j"] == level);
    EXPECT_EQ(after["cs"][1]["tr"].GetInt(), 1);
}
