// The families whose stroke waits for a motion high on the screen: a block carried along a rail
// over an enemy, a crate held aside that the first stroke sets swinging, and a plank the blade
// opens under a crate. Each level has the element that makes its family, its intended moves win
// it with three stars, and the timing or the move before is what the win needs: the same stroke
// at once, or without the move that sets the swing going or opens the way, wins nothing.
#include "ComposedCandidate.h"
#include "LevelRuns.h"

#include "Composition.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace {

using levelgen::Composition;
using levelgen_test::candidate;
using levelgen_test::has;
using levelgen_test::body;

// A cuttable block held fast (two pins) to a body a kinematic link moves, high on the screen.
bool hasCarriedBlock(const rapidjson::Value& level) {
    for (const auto& link : level["pins"].GetArray()) {
        if (link["t"].GetInt() != 5) continue;
        const int carrier = link["pia"].GetInt();
        const rapidjson::Value* c = body(level, carrier);
        if (!c || (*c)["ce"][1].GetInt() > -150) continue;
        std::vector<int> held;
        for (const auto& pin : level["pins"].GetArray()) {
            if (pin["t"].GetInt() == 2 && pin["pia"].GetInt() == carrier) held.push_back(pin["pib"].GetInt());
        }
        if (held.size() == 2 && held[0] == held[1]) {
            const rapidjson::Value* block = body(level, held[0]);
            if (block && has(*block, "sc")) return true;
        }
    }
    return false;
}

// A crate on two cuttable ropes: one from high above it, one from a point to its side.
bool hasHeldPendulum(const rapidjson::Value& level) {
    for (const auto& crate : level["poly"].GetArray()) {
        int fromAbove = 0, fromSide = 0;
        for (const auto& rope : level["pins"].GetArray()) {
            if (rope["t"].GetInt() != 3 || rope["pib"].GetInt() != crate["i"].GetInt() || !has(rope, "sc")) continue;
            const int dx = rope["lb"][0].GetInt(), dy = rope["lb"][1].GetInt();
            if (dy > 100) ++fromAbove;
            if (dy == 0 && dx != 0) ++fromSide;
        }
        if (fromAbove == 1 && fromSide == 1) return true;
    }
    return false;
}

// A bullet-exclusive plank pinned at both ends under a crate on a cuttable rope.
bool hasGhostPlank(const rapidjson::Value& level) {
    for (const auto& plank : level["poly"].GetArray()) {
        if (!has(plank, "be")) continue;
        int pins = 0;
        for (const auto& pin : level["pins"].GetArray()) {
            pins += pin["t"].GetInt() == 2 && pin["pia"].GetInt() == plank["i"].GetInt() ? 1 : 0;
        }
        for (const auto& rope : level["pins"].GetArray()) {
            if (rope["t"].GetInt() != 3 || !has(rope, "sc")) continue;
            const rapidjson::Value* crate = body(level, rope["pib"].GetInt());
            if (pins == 2 && crate && (*crate)["ce"][0] == plank["ce"][0] && (*crate)["ce"][1].GetInt() < plank["ce"][1].GetInt())
                return true;
        }
    }
    return false;
}

enum class Kind { Carried, Pendulum, Ghost };

// The intended script with its first move made at once (its wait cut to 10 frames).
std::string atOnce(const rapidjson::Value& intended) {
    rapidjson::Document script;
    script.CopyFrom(intended, script.GetAllocator());
    script[0]["frames"].SetInt(10);
    return levelruns::text(script);
}

struct Family {
    std::vector<std::string> templates;
    Kind kind;
    int par;
};

std::string familyName(const ::testing::TestParamInfo<Family>& info) {
    std::string name;
    for (const std::string& t : info.param.templates) name += (name.empty() ? "" : "_then_") + t;
    return name;
}

class TimingFamily : public ::testing::TestWithParam<Family> {};

TEST_P(TimingFamily, ItsElementIsThereAndTheWinWaitsForTheMotion) {
    const Family& f = GetParam();
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Composition c{f.templates, {}, false, levelgen::kProposedRight};
        for (size_t k = 0; k < f.templates.size(); ++k) c.seeds.push_back(seed + 1000 * k);
        const rapidjson::Document entry = candidate(c, 0);
        ASSERT_TRUE(entry.IsObject());
        const rapidjson::Value& level = entry["j"];
        EXPECT_EQ(entry["tr"].GetInt(), f.par);
        if (f.kind == Kind::Carried) {
            EXPECT_TRUE(hasCarriedBlock(level)) << "no block held fast under a carrier high up";
        } else if (f.kind == Kind::Pendulum) {
            EXPECT_TRUE(hasHeldPendulum(level)) << "no crate held aside on two ropes";
        } else {
            EXPECT_TRUE(hasGhostPlank(level)) << "no bullet-exclusive plank under a hanging crate";
        }

        const rapidjson::Value& intended = entry["d"]["intended"];
        levelruns::expectThreeStarWinAtBothSizes(level, intended, f.par);

        // Nothing falls on anybody without a move: the carrier and the held crate alone kill nobody.
        const rapidjson::Document idle = levelruns::play(level, "[]", 600, f.par, {320, 568}, false);
        ASSERT_TRUE(idle.IsObject());
        EXPECT_EQ(levelruns::wins(idle), 0) << "won without a move";
        EXPECT_EQ(idle["state"]["killCount"].GetInt(), 0);

        std::vector<std::pair<std::string, const char*>> losing;
        if (f.kind == Kind::Carried) {
            losing.emplace_back(atOnce(intended), "won by cutting the block at once");
        } else if (f.kind == Kind::Pendulum) {
            losing.emplace_back(levelruns::withoutMove(intended, 0), "won without setting the crate swinging");
            losing.emplace_back(levelruns::withoutMove(intended, -1), "the swing alone killed");
        } else {
            losing.emplace_back(levelruns::withoutMove(intended, 0), "the plank did not stop the crate");
            losing.emplace_back(levelruns::withoutMove(intended, -1), "the plank's halves killed");
        }
        for (const auto& [script, why] : losing) {
            const rapidjson::Document lost = levelruns::play(level, script, 400, f.par);
            ASSERT_TRUE(lost.IsObject());
            EXPECT_EQ(levelruns::wins(lost), 0) << why;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Generator, TimingFamily,
                         ::testing::Values(Family{{"carried_drop"}, Kind::Carried, 1},
                                           Family{{"tutorial_carried"}, Kind::Carried, 1},
                                           Family{{"carried_drop", "cut_enemy"}, Kind::Carried, 2},
                                           Family{{"pendulum_pull"}, Kind::Pendulum, 2},
                                           Family{{"tutorial_pendulum_pull"}, Kind::Pendulum, 2},
                                           Family{{"ghost_plank"}, Kind::Ghost, 2},
                                           Family{{"tutorial_ghost_plank"}, Kind::Ghost, 2}),
                         familyName);

}  // namespace
