// The throwing-star world's late finales: set pieces where each star drops what hid the next
// target. Each level has the bodies that make it, its intended moves win it with three stars at
// both sizes, it is not won without the first move, and every later star thrown first, while its
// target is still hidden, cuts nothing and kills nobody.
#include "ComposedCandidate.h"
#include "LevelRuns.h"

#include "Composition.h"
#include "Templates.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace {

using levelgen::Composition;
using levelgen_test::candidate;
using levelgen_test::has;

struct Parts {
    int shields = 0;   // bodies that take stars, hung from the screen on one cuttable rope
    int bridges = 0;   // bodies hung from the screen on two cuttable ropes
    int bombs = 0;     // bombs a star sets off
    int scenery = 0;   // fixed bodies besides the ground
    int cuttable = 0;  // ropes
    int enemies = 0;   // armed: a star at one is parried
};

Parts partsOf(const rapidjson::Value& level) {
    Parts p;
    for (const auto& e : level["poly"].GetArray()) {
        if (has(e, "vi")) {
            // The throwing world's armed enemies parry a star thrown at them.
            p.enemies += 1;
            continue;
        }
        if (has(e, "bo") && has(e, "sc")) ++p.bombs;
        // The ground is the first element.
        if (has(e, "f") && e["i"].GetInt() != 0) ++p.scenery;
        int ropes = 0;
        for (const auto& pin : level["pins"].GetArray()) {
            ropes += pin["t"].GetInt() == 3 && has(pin, "sc") && pin["pia"].GetInt() < 0 &&
                     pin["pib"].GetInt() == e["i"].GetInt();
        }
        if (ropes == 1 && has(e, "sc") && !has(e, "f")) ++p.shields;
        if (ropes == 2) ++p.bridges;
    }
    for (const auto& pin : level["pins"].GetArray()) p.cuttable += pin["t"].GetInt() == 3 && has(pin, "sc");
    return p;
}

// The intended script's moves, each with the frames waited before it.
std::vector<std::pair<int, rapidjson::Value>> movesOf(const rapidjson::Value& intended, rapidjson::Document& holder) {
    std::vector<std::pair<int, rapidjson::Value>> moves;
    int waited = 0;
    for (const auto& step : intended.GetArray()) {
        if (step.HasMember("throw")) {
            moves.emplace_back(waited, rapidjson::Value(step, holder.GetAllocator()));
            waited = 0;
        }
        waited += step["frames"].GetInt();
    }
    return moves;
}

struct Finale {
    const char* name;
    int par;
    Parts parts;
};

std::string finaleName(const ::testing::TestParamInfo<Finale>& info) { return info.param.name; }

class StoneAgeFinale : public ::testing::TestWithParam<Finale> {};

TEST_P(StoneAgeFinale, EachStarUncoversTheNextTarget) {
    const Finale& f = GetParam();
    const rapidjson::Document entry = candidate(Composition{{f.name}, {1}, false, levelgen::kProposedRight}, 1);
    ASSERT_TRUE(entry.IsObject());
    const rapidjson::Value& level = entry["j"];
    const rapidjson::Value& intended = entry["d"]["intended"];
    EXPECT_EQ(entry["tr"].GetInt(), f.par);
    const Parts p = partsOf(level);
    EXPECT_EQ(p.shields, f.parts.shields) << "bodies hung to hide the next target";
    EXPECT_EQ(p.bridges, f.parts.bridges);
    EXPECT_EQ(p.bombs, f.parts.bombs);
    EXPECT_EQ(p.scenery, f.parts.scenery);
    EXPECT_EQ(p.cuttable, f.parts.cuttable);
    EXPECT_EQ(p.enemies, f.par) << "one enemy for each star";

    levelruns::expectThreeStarWinAtBothSizes(level, intended, f.par);
    const rapidjson::Document alone = levelruns::play(level, levelruns::withoutMove(intended, 0), 420, f.par);
    ASSERT_TRUE(alone.IsObject());
    EXPECT_EQ(levelruns::wins(alone), 0) << "won without the first move";

    rapidjson::Document holder;
    const auto moves = movesOf(intended, holder);
    ASSERT_EQ(static_cast<int>(moves.size()), f.par);
    for (int k = 1; k < f.par; ++k) {
        SCOPED_TRACE("star " + std::to_string(k + 1) + " thrown first");
        rapidjson::Document script(rapidjson::kArrayType);
        auto& a = script.GetAllocator();
        rapidjson::Value wait(rapidjson::kObjectType);
        wait.AddMember("frames", moves.front().first, a);
        script.PushBack(wait, a);
        script.PushBack(rapidjson::Value(moves[k].second, a), a);
        const rapidjson::Document early = levelruns::play(level, levelruns::text(script), 200, f.par);
        ASSERT_TRUE(early.IsObject());
        EXPECT_EQ(early["state"]["killCount"].GetInt(), 0);
        int ropes = 0;
        for (const auto& r : early["ropes"].GetArray()) ropes += r["cuttable"].GetBool() ? 1 : 0;
        EXPECT_EQ(ropes, p.cuttable) << "a hidden rope was cut";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Generator, StoneAgeFinale,
    // Stone Age: two logs over cavemen, a bridge before a cliff.
    ::testing::Values(Finale{"finale_throw_stone_age", 3, {2, 1, 0, 1, 4}},
                      // The beach: a canoe and a boat over swimmers, a bomb on a quay.
                      Finale{"finale_throw_beach", 3, {2, 0, 1, 1, 2}},
                      // The graveyard: a coffin and a bell over zombies, a bomb on a crypt under
                      // a cross, the bell hung from a belfry's roof.
                      Finale{"finale_throw_graveyard", 3, {1, 0, 1, 4, 2}}),
    finaleName);

}  // namespace
