// The throwing-star world's last finales: each has the pieces of its contraption, its intended
// stars win it with three stars at both sizes, and every one of them is needed: with any star
// left out the level is not won.
#include "ComposedCandidate.h"
#include "LevelRuns.h"

#include "Composition.h"
#include "Templates.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

namespace {

using levelgen::Composition;

using levelgen_test::candidate;
using levelgen_test::has;
using levelgen_test::body;

// What a finale is made of, counted in its level.
struct Pieces {
    int armed = 0;        // armed enemies: a star at one is parried
    int letIn = 0;        // bombs a button lets into the world
    int panes = 0;        // breakable bodies that take more than one star
    int cuttable = 0;     // cuttable ropes
    int heavy = 0;        // heavy bodies
    int upper = 0;        // characters standing in the upper half of the screen
};

Pieces count(const rapidjson::Value& level) {
    Pieces p;
    for (const auto& e : level["poly"].GetArray()) {
        p.armed += has(e, "vi") && !has(e, "sc") ? 1 : 0;
        p.panes += has(e, "br") && e.HasMember("ct") && e["ct"].GetInt() >= 2 ? 1 : 0;
        p.heavy += has(e, "hv") ? 1 : 0;
        p.upper += (has(e, "vi") || has(e, "hs")) && e["ce"][1].GetInt() < 0 ? 1 : 0;
    }
    for (const auto& s : level["switches"].GetArray()) {
        for (const auto& i : s["swi"].GetArray()) {
            const rapidjson::Value* e = body(level, i.GetInt());
            p.letIn += e && has(*e, "si") && has(*e, "bo") ? 1 : 0;
        }
    }
    for (const auto& pin : level["pins"].GetArray()) p.cuttable += pin["t"].GetInt() == 3 && has(pin, "sc") ? 1 : 0;
    return p;
}

struct Finale {
    std::string name;
    int par;
    Pieces pieces;
};

class FrontierFinale : public ::testing::TestWithParam<Finale> {};

TEST_P(FrontierFinale, ItsPiecesAreThereAndEveryStarIsNeeded) {
    const Finale& f = GetParam();
    const rapidjson::Document entry = candidate(Composition{{f.name}, {1}, false, levelgen::kProposedRight}, 1);
    ASSERT_TRUE(entry.IsObject());
    const rapidjson::Value& level = entry["j"];
    EXPECT_EQ(entry["tr"].GetInt(), f.par);
    const Pieces p = count(level);
    EXPECT_EQ(p.armed, f.pieces.armed);
    EXPECT_EQ(p.letIn, f.pieces.letIn);
    EXPECT_EQ(p.panes, f.pieces.panes);
    EXPECT_EQ(p.cuttable, f.pieces.cuttable);
    EXPECT_EQ(p.heavy, f.pieces.heavy);
    EXPECT_EQ(p.upper, f.pieces.upper);

    const rapidjson::Value& intended = entry["d"]["intended"];
    levelruns::expectThreeStarWinAtBothSizes(level, intended, f.par);
    for (int move = 0; move < f.par; ++move) {
        SCOPED_TRACE("without star " + std::to_string(move));
        const rapidjson::Document lacking = levelruns::play(level, levelruns::withoutMove(intended, move), 420, f.par);
        ASSERT_TRUE(lacking.IsObject());
        EXPECT_EQ(levelruns::wins(lacking), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Generator, FrontierFinale,
    ::testing::Values(
        // The sign falls on the porch's button, the dynamite it lets in breaks the pane over the
        // tower's hoist and takes the balcony's outlaw, the tank falls on the tower's.
        Finale{"finale_throw_water_tower", 3, Pieces{2, 1, 1, 2, 1, 1}},
        // The coffin falls on the keep's button, the keg it lets in breaks the window over the
        // chandelier's rope and takes the balcony's vampire, the chandelier falls on the
        // gallery's vampire and button, and the keg that button lets in takes the last one.
        Finale{"finale_throw_vampire_castle", 4, Pieces{3, 2, 1, 2, 1, 1}}),
    [](const ::testing::TestParamInfo<Finale>& info) { return info.param.name; });

}  // namespace
