// The late pages' families: rows of bombs whose blasts carry across the upper part of the
// screen, and bombs that a switch lets in. Each level has the element that makes its family,
// its intended moves win it with three stars, and the first move's effect is what the next one
// needs: without it the next move alone wins nothing.
#include "ComposedCandidate.h"
#include "LevelRuns.h"

#include "Composition.h"
#include "Flavour.h"
#include "Templates.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using levelgen::Composition;

using levelgen_test::candidate;
using levelgen_test::has;

bool isBomb(const rapidjson::Value& e) { return has(e, "bo"); }

// The level's bombs: those that take the blade or a star ("sc") and those only a blast sets off
// (fixed, no "sc"), the latter's centres (document frame).
struct Bombs {
    int reacting = 0, entering = 0;
    std::vector<std::pair<int, int>> blind;
};

Bombs bombsOf(const rapidjson::Value& level) {
    Bombs b;
    for (const auto& e : level["poly"].GetArray()) {
        if (!isBomb(e)) continue;
        if (has(e, "sc")) {
            ++b.reacting;
            b.entering += has(e, "si") ? 1 : 0;
        } else if (has(e, "f")) {
            b.blind.emplace_back(e["ce"][0].GetInt(), e["ce"][1].GetInt());
        }
    }
    return b;
}

// The bodies the level's buttons let in or set off.
std::vector<int> switched(const rapidjson::Value& level) {
    std::vector<int> out;
    for (const auto& s : level["switches"].GetArray()) {
        for (const auto& i : s["swi"].GetArray()) out.push_back(i.GetInt());
    }
    return out;
}

const rapidjson::Value* element(const rapidjson::Value& level, int index) {
    for (const auto& e : level["poly"].GetArray()) {
        if (e["i"].GetInt() == index) return &e;
    }
    return nullptr;
}

struct Family {
    std::vector<std::string> templates;
    int world;
    bool chained;
    int par;
    bool cascade;  // a row of bombs: some only a blast sets off
    int right = levelgen::kProposedRight;  // a chain too wide for the proposed edge takes the whole area
};

// The play area's right edge, which a chain too wide for the proposed edge takes.
const int kAreaRight = levelgen::playArea(1).right;

std::string familyName(const ::testing::TestParamInfo<Family>& info) {
    std::string name;
    for (const std::string& t : info.param.templates) name += (name.empty() ? "" : "_then_") + t;
    return name + (info.param.chained ? "_chained" : "");
}

class LateFamily : public ::testing::TestWithParam<Family> {};

TEST_P(LateFamily, ItsElementIsThereAndEachMoveNeedsTheOneBefore) {
    const Family& f = GetParam();
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Laid out as the proposals are.
        Composition c{f.templates, {}, f.chained, f.right};
        for (size_t k = 0; k < f.templates.size(); ++k) c.seeds.push_back(seed + 1000 * k);
        const rapidjson::Document entry = candidate(c, f.world);
        ASSERT_TRUE(entry.IsObject());
        const rapidjson::Value& level = entry["j"];
        EXPECT_EQ(entry["tr"].GetInt(), f.par);

        const Bombs bombs = bombsOf(level);
        EXPECT_GE(bombs.reacting, 1) << "no bomb for the blade or a star";
        if (f.cascade) {
            EXPECT_GE(bombs.blind.size(), f.templates.back() == "tutorial_cascade" ? 4u : 1u);
            // High up: the row starts in the upper half of the screen or runs up into it.
            int highest = 1000;
            for (const auto& [x, y] : bombs.blind) highest = std::min(highest, y);
            EXPECT_LT(highest, 40);
        } else {
            // The bomb waits for a button: one that lists it, and it enters the world then.
            EXPECT_EQ(bombs.entering, 1);
            bool listed = false;
            for (int i : switched(level)) {
                const rapidjson::Value* e = element(level, i);
                listed = listed || (e && isBomb(*e) && has(*e, "si"));
            }
            EXPECT_TRUE(listed) << "no button lets the bomb in";
        }

        const std::string intended = levelruns::text(entry["d"]["intended"]);
        const rapidjson::Document won = levelruns::playToWin(level, intended, 300, f.par);
        ASSERT_TRUE(won.IsObject());
        EXPECT_TRUE(levelruns::readerLines(won).empty()) << levelruns::readerLines(won).front();
        EXPECT_EQ(levelruns::wins(won), 1);
        EXPECT_EQ(won["state"]["starCount"].GetInt(), 3);
        for (const auto& v : won["victims"].GetArray()) EXPECT_TRUE(v["killed"].GetBool()) << v["i"].GetInt();

        if (f.par >= 2) {
            // The later moves alone: the bomb they are made for is not there, or not set off.
            const rapidjson::Document alone = levelruns::play(level, levelruns::withoutMove(entry["d"]["intended"], 0), 300, f.par);
            ASSERT_TRUE(alone.IsObject());
            EXPECT_EQ(levelruns::wins(alone), 0) << "won without the first move";
        }
        if (f.cascade && f.world == 0 && !bombs.blind.empty()) {
            // The blade through the bomb beside the enemy leaves it alone: only a blast sets it off.
            const auto [x, y] = bombs.blind.back();
            const std::string stroke = "[{\"frames\": 20}, {\"stroke\": [" + std::to_string(x + 4) + ", " +
                                       std::to_string(-(y - 40)) + ", " + std::to_string(x - 4) + ", " +
                                       std::to_string(-(y + 14)) + "], \"moves\": 8, \"frames\": 0}]";
            const rapidjson::Document blind = levelruns::play(level, stroke, 300, f.par);
            ASSERT_TRUE(blind.IsObject());
            EXPECT_EQ(blind["state"]["killCount"].GetInt(), 0) << "the blade set off a bomb it cannot reach";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Generator, LateFamily,
    ::testing::Values(Family{{"switch_bomb"}, 0, false, 2, false}, Family{{"bomb_cascade"}, 0, false, 1, true},
                      Family{{"rope_crate", "switch_bomb"}, 0, true, 2, false},
                      Family{{"rope_crate", "bomb_cascade"}, 0, true, 2, true},
                      Family{{"tutorial_switch_bomb"}, 0, false, 2, false},
                      Family{{"tutorial_cascade"}, 0, false, 2, true},
                      Family{{"finale_laboratory"}, 0, false, 3, true},
                      Family{{"finale_planet"}, 0, false, 3, false},
                      Family{{"throw_switch_bomb"}, 1, false, 2, false}, Family{{"throw_cascade"}, 1, false, 1, true},
                      Family{{"throw_rope", "throw_switch_bomb"}, 1, true, 2, false},
                      Family{{"throw_lift_switch", "throw_switch_bomb"}, 1, true, 2, false, kAreaRight},
                      Family{{"throw_rope", "throw_cascade"}, 1, true, 2, true},
                      Family{{"tutorial_throw_switch_bomb"}, 1, false, 2, false},
                      Family{{"tutorial_throw_cascade"}, 1, false, 1, true}),
    familyName);

// On the last half of a world, chains are proposed more often than before, and a chain
// ends on an instance it sets up, so that it asks for more than one move; before the first such
// family, chains end as on the early pages.
TEST(Generator, LateChainsEndOnAnInstanceThatTakesAMoveOfItsOwn) {
    struct Case {
        int world, page;
        std::set<std::string> allowed;
        bool setUp;
    };
    const std::vector<Case> cases = {
        {0, 12, {"rope_crate", "plank_drop", "switch_bomb", "bomb_cascade", "cut_enemy"}, true},
        {1, 9, {"throw_rope", "throw_trapdoor", "throw_switch_bomb", "throw_cascade", "throw_direct"}, true},
        {0, 12, {"rope_crate", "plank_drop", "cut_enemy"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("world " + std::to_string(c.world) + " page " + std::to_string(c.page));
        int several = 0, chained = 0;
        for (uint64_t seed = 1; seed <= 200; ++seed) {
            const Composition p = levelgen::proposeComposition(c.world, c.page, seed, &c.allowed);
            ASSERT_FALSE(p.templates.empty());
            several += p.templates.size() >= 2 ? 1 : 0;
            if (!p.chained) continue;
            ++chained;
            const levelgen::Template* last = levelgen::findTemplate(p.templates.back());
            ASSERT_NE(last, nullptr);
            EXPECT_EQ((last->chains & levelgen::kChainSetUp) != 0, c.setUp) << "seed " << seed << ": " << last->name;
            const rapidjson::Document entry = candidate(p, c.world);
            ASSERT_TRUE(entry.IsObject()) << "seed " << seed;
            EXPECT_EQ(entry["tr"].GetInt(), c.setUp ? 2 : 1) << "seed " << seed;
        }
        // Well over the early pages' fifth of the levels of several instances (some chains that
        // do not fit are proposed as one puzzle).
        EXPECT_GT(chained * 100, several * 28) << chained << " chains of " << several;
    }
}

// A chain too wide for the edge proposals keep left of the power-up button is proposed over the
// play area's whole width, instead of being lost to a single puzzle; one that fits keeps the edge.
TEST(Generator, AChainTooWideForTheProposedEdgeTakesTheWholeArea) {
    const std::set<std::string> allowed = {"ghost_plank", "breakable_shelf", "hanging_shelf", "rope_crate"};
    const levelgen::Region area = levelgen::playArea(0);
    int wide = 0;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        const Composition p = levelgen::proposeComposition(0, 11, seed, &allowed);
        if (!p.chained) continue;
        int width = -10;
        for (const std::string& name : p.templates) width += levelgen::findTemplate(name)->minWidth + 10;
        SCOPED_TRACE("seed " + std::to_string(seed));
        if (width > levelgen::kProposedRight - area.left) {
            ++wide;
            EXPECT_EQ(p.right, area.right);
            EXPECT_LE(width, area.width());
            EXPECT_TRUE(candidate(p, 0).IsObject());
        } else {
            EXPECT_EQ(p.right, levelgen::kProposedRight);
        }
    }
    EXPECT_GT(wide, 0);
}

// In the laboratory's last level, one long stroke through the middles of both ropes and then the
// bomb does not win: the second crate, cut before the blast has taken its guard plate away, lies
// on the plate and drops too little to kill the enemy under it.
TEST(Generator, TheLaboratoryIsNotWonByOneStrokeThroughBothRopes) {
    const rapidjson::Document entry = candidate(Composition{{"finale_laboratory"}, {1}, false, 0}, 0);
    ASSERT_TRUE(entry.IsObject());
    const rapidjson::Value& level = entry["j"];
    std::vector<std::pair<double, double>> middles;  // document frame
    for (const auto& p : level["pins"].GetArray()) {
        if (p["t"].GetInt() != 3) continue;
        middles.emplace_back(p["ce"][0].GetInt() + p["lb"][0].GetInt() / 2.0,
                             p["ce"][1].GetInt() + p["lb"][1].GetInt() / 2.0);
    }
    ASSERT_EQ(middles.size(), 2u);
    // The line through both middles, reaching 40 points past each.
    const auto [ax, ay] = middles[0];
    const auto [bx, by] = middles[1];
    const double length = std::hypot(bx - ax, by - ay);
    const double ux = (bx - ax) / length, uy = (by - ay) / length;
    auto point = [](double v) { return std::to_string(static_cast<int>(std::lround(v))); };
    // The intended bomb stroke follows, as the intended script makes it.
    std::string bomb;
    int strokes = 0;
    for (const auto& step : entry["d"]["intended"].GetArray()) {
        if (step.HasMember("stroke") && ++strokes == 2) bomb = levelruns::text(step);
    }
    ASSERT_FALSE(bomb.empty());
    const std::string script = "[{\"frames\": 30}, {\"stroke\": [" + point(ax - 40 * ux) + ", " + point(-(ay - 40 * uy)) +
                               ", " + point(bx + 40 * ux) + ", " + point(-(by + 40 * uy)) +
                               "], \"frames\": 0}, {\"frames\": 50}, " + bomb + ", {\"frames\": 300}]";
    for (const levelruns::Screen screen : {levelruns::Screen{320, 568}, levelruns::Screen{540, 960}}) {
        const rapidjson::Document run = levelruns::play(level, script, 0, entry["tr"].GetInt(), screen);
        ASSERT_TRUE(run.IsObject());
        EXPECT_EQ(run["ropes"].Size(), 0u) << screen.width << ": the stroke missed a rope";
        EXPECT_EQ(run["state"]["killCount"].GetInt(), 1) << screen.width;
        EXPECT_EQ(levelruns::wins(run), 0) << screen.width;
    }
}

}  // namespace
