// Families that hand their result on: first in a chained level, the body their move sets
// off lands on the chain's button instead of on an enemy, and the button lets in (or takes away)
// what the next instance's move needs. Each chain wins with three stars by its intended moves at
// both sizes; the first instance's moves alone press the button but win nothing; without the
// first move the button stays up and the rest win nothing.
#include "ComposedCandidate.h"
#include "LevelRuns.h"

#include "Composition.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

namespace {

using levelgen::Composition;
using levelgen_test::candidate;

bool has(const rapidjson::Value& e, const char* flag) {
    return e.HasMember(flag) && e[flag].IsTrue();
}

// Whether the body of element `index` is in the world at the end of a run.
bool inWorld(const rapidjson::Value& output, int index) {
    for (const auto& body : output["bodies"].GetArray()) {
        if (body["i"].GetInt() == index) return true;
    }
    return false;
}

// Whether the button has flipped: the body it controls has come into the world (one that waits
// for it, "si") or left it.
bool flipped(const rapidjson::Value& output, const rapidjson::Value& target) {
    return inWorld(output, target["i"].GetInt()) == has(target, "si");
}

struct Link {
    const char* first;  // the family that hands on
    const char* next;   // the instance it sets up, which still takes its own (last) move
    int par;  // 0: the first instance's board takes a star for each of its hits, the next one more
    int world = 0;
    int right = levelgen::kProposedRight;  // a chain too wide for the proposed edge takes the whole area
};

// The play area's right edge, which a chain too wide for the proposed edge takes.
const int kAreaRight = levelgen::playArea(0).right;

// The stars a counted board takes, from its hit count ("ct").
int boardHits(const rapidjson::Value& level) {
    for (const auto& e : level["poly"].GetArray()) {
        if (has(e, "br") && e.HasMember("ct")) return e["ct"].GetInt();
    }
    return 0;
}

// The chained level of the link, laid out as the proposals are.
rapidjson::Document chainEntry(const Link& link, uint64_t seed) {
    const Composition c{{link.first, link.next}, {seed, seed + 1000}, true, link.right};
    return candidate(c, link.world);
}

// `check` on the link's chained level of seeds 1 to 3.
template <typename Check>
void forEachSeed(const Link& link, Check check) {
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const rapidjson::Document entry = chainEntry(link, seed);
        ASSERT_TRUE(entry.IsObject());
        check(entry);
    }
}

// The one body a button controls, or none.
const rapidjson::Value* controlledBody(const rapidjson::Value& level, const rapidjson::Value& button) {
    const rapidjson::Value& swi = button["swi"];
    if (swi.Size() != 1u) return nullptr;
    for (const auto& e : level["poly"].GetArray()) {
        if (e["i"].GetInt() == swi[0].GetInt()) return &e;
    }
    return nullptr;
}

// Stars thrown straight at a button, 2 points over its top (the runner's frame, y up), from 15
// points either side and at its middle: none of them makes the button flip `target`.
void expectStraightStarsMiss(const rapidjson::Value& level, const rapidjson::Value& button,
                             const rapidjson::Value& target, int par) {
    const int bx = button["ce"][0].GetInt(), by = button["ce"][1].GetInt();
    for (const int dx : {-15, 0, 15}) {
        const std::string script = "[{\"frames\": 10}, {\"throw\": [" + std::to_string(bx + dx) + ", " +
                                   std::to_string(-(by - 2)) + "], \"frames\": 0}]";
        const rapidjson::Document straight = levelruns::play(level, script, 300, par);
        ASSERT_TRUE(straight.IsObject());
        EXPECT_FALSE(flipped(straight, target)) << "a star straight at the button pressed it, " << dx;
    }
}

std::string linkName(const ::testing::TestParamInfo<Link>& info) {
    return std::string(info.param.first) + "_then_" + info.param.next;
}

class ChainOut : public ::testing::TestWithParam<Link> {};

TEST_P(ChainOut, ItsBodyLandsOnTheButtonThatSetsUpTheNextMove) {
    const Link& link = GetParam();
    forEachSeed(link, [&link](const rapidjson::Document& entry) {
        const rapidjson::Value& level = entry["j"];
        const int par = link.par > 0 ? link.par : boardHits(level) + 1;
        EXPECT_GE(par, 2);
        EXPECT_EQ(entry["tr"].GetInt(), par);
        // The chain's button is the level's last: the first instance places it after any of its
        // own, and the instance it sets up has none. It controls a body of that instance.
        ASSERT_GE(level["switches"].Size(), 1u);
        const rapidjson::Value* target = controlledBody(level, level["switches"][level["switches"].Size() - 1]);
        ASSERT_NE(target, nullptr) << "the button controls no one body";

        const rapidjson::Value& intended = entry["d"]["intended"];
        levelruns::expectThreeStarWinAtBothSizes(level, intended, par);

        // The first instance's moves alone: its body presses the button, and the level waits for
        // the next instance's move.
        const rapidjson::Document first =
            levelruns::play(level, levelruns::withoutMove(intended, -1), 300, par);
        ASSERT_TRUE(first.IsObject());
        EXPECT_TRUE(flipped(first, *target)) << "the first instance's body missed the button";
        EXPECT_EQ(levelruns::wins(first), 0) << "won before the next instance's move";

        const rapidjson::Document rest =
            levelruns::play(level, levelruns::withoutMove(intended, 0), 300, par);
        ASSERT_TRUE(rest.IsObject());
        EXPECT_FALSE(flipped(rest, *target)) << "the button flipped without the first move";
        EXPECT_EQ(levelruns::wins(rest), 0) << "won without the first move";

        if (link.world == 1)
            expectStraightStarsMiss(level, level["switches"][level["switches"].Size() - 1], *target, par);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Generator, ChainOut,
    ::testing::Values(Link{"pin_split", "switch_bomb", 2}, Link{"ghost_plank", "switch_guard", 3},
                      Link{"balloon_hold", "switch_bomb", 2}, Link{"pin_trapdoor", "switch_guard", 2},
                      Link{"breakable_shelf", "stage_drop", 2}, Link{"switch_release", "stage_drop", 2},
                      Link{"plank_drop", "stage_drop", 2}, Link{"rope_crate", "ghost_plank", 2},
                      Link{"ghost_plank", "ghost_plank", 3}, Link{"switch_guard", "ghost_plank", 3},
                      Link{"pin_split", "breakable_shelf", 2}, Link{"balloon_hold", "breakable_shelf", 2},
                      Link{"ghost_plank", "breakable_shelf", 3, 0, kAreaRight},
                      Link{"ghost_plank", "hanging_shelf", 3, 0, kAreaRight},
                      Link{"hanging_shelf", "ghost_plank", 3, 0, kAreaRight}),
    linkName);

// The throwing-star world's: the crate a star lets fall (a board broken, a shelf taken away, a
// crate let in) presses the button that lets go of the board shielding the next instance's
// rigging, or lets a crate in on the next instance's breakable board, which still takes a star
// (a star for each hit) of its own.
INSTANTIATE_TEST_SUITE_P(
    Throwing, ChainOut,
    ::testing::Values(Link{"throw_switch_shelf", "throw_hung_shelf", 2, 1},
                      Link{"throw_breakable", "throw_hung_shelf", 2, 1},
                      Link{"throw_hit_count", "throw_hung_shelf", 0, 1},
                      Link{"throw_switch", "throw_hung_shelf", 2, 1},
                      Link{"throw_breakable", "throw_breakable", 2, 1}, Link{"throw_switch", "throw_breakable", 2, 1},
                      Link{"throw_hit_count", "throw_breakable", 0, 1}),
    linkName);

// The throwing families whose crate falls on a chain's button on the ground, with buttons or ropes
// of their own besides: a star straight at that button, however near it lands, does not press it.
class ShieldedChainButton : public ::testing::TestWithParam<Link> {};

TEST_P(ShieldedChainButton, AStarStraightAtItDoesNotPressIt) {
    const Link& link = GetParam();
    forEachSeed(link, [&link](const rapidjson::Document& entry) {
        const rapidjson::Value& level = entry["j"];
        // The chain's button lies on the ground; any other is the instance's own.
        const rapidjson::Value* button = nullptr;
        for (const auto& s : level["switches"].GetArray()) {
            if (s["ce"][1].GetInt() == levelgen::kGroundTop) button = &s;
        }
        ASSERT_NE(button, nullptr) << "no chain's button on the ground";
        const rapidjson::Value* target = controlledBody(level, *button);
        ASSERT_NE(target, nullptr) << "the button controls no one body";
        expectStraightStarsMiss(level, *button, *target, link.par);
    });
}

INSTANTIATE_TEST_SUITE_P(Throwing, ShieldedChainButton,
                         ::testing::Values(Link{"throw_rope", "throw_hung_shelf", 2, 1},
                                           Link{"throw_lift_switch", "throw_hung_shelf", 2, 1},
                                           Link{"throw_rope", "throw_breakable", 2, 1},
                                           Link{"throw_lift_switch", "throw_cascade", 2, 1, kAreaRight}),
                         linkName);

}  // namespace
