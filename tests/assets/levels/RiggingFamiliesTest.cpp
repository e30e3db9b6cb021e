// The throwing-star world's rigging and machines: shelves hung high up whose near rope a star
// cuts, a board shielding them that the instance before lets go of, lifts a button takes away
// and a hostage caged under an enemy. Each level has the element that makes its family, its intended moves
// win it with three stars, and without the first move it is not won.
#include "ComposedCandidate.h"
#include "LevelRuns.h"

#include "Composition.h"
#include "Templates.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using levelgen::Composition;

using levelgen_test::candidate;
using levelgen_test::has;
using levelgen_test::body;

int x(const rapidjson::Value& e) { return e["ce"][0].GetInt(); }
int y(const rapidjson::Value& e) { return e["ce"][1].GetInt(); }

// Shelves hung high up: bodies in the upper part of the screen held by two cuttable ropes from
// the screen, each with a victim standing on it.
int hungShelves(const rapidjson::Value& level) {
    int shelves = 0;
    for (const auto& e : level["poly"].GetArray()) {
        if (e["t"].GetInt() != 0 || has(e, "f") || has(e, "vi") || y(e) > -20) continue;
        int ropes = 0;
        for (const auto& p : level["pins"].GetArray()) {
            ropes += p["t"].GetInt() == 3 && has(p, "sc") && p["pia"].GetInt() < 0 && p["pib"].GetInt() == e["i"].GetInt();
        }
        if (ropes != 2) continue;
        for (const auto& v : level["poly"].GetArray()) {
            // An enemy's "ce" is his middle, 40 above his feet on the shelf's top (7 above "ce").
            if (has(v, "vi") && std::abs(x(v) - x(e)) < 60 && std::abs(y(v) + 40 - (y(e) - 7)) <= 2) {
                ++shelves;
                break;
            }
        }
    }
    return shelves;
}

// Fixed bodies a button lets go of (no "si": they leave the world when it fires).
int boardsLetGo(const rapidjson::Value& level) {
    int boards = 0;
    for (const auto& s : level["switches"].GetArray()) {
        for (const auto& i : s["swi"].GetArray()) {
            const rapidjson::Value* e = body(level, i.GetInt());
            boards += e && has(*e, "f") && !has(*e, "si") ? 1 : 0;
        }
    }
    return boards;
}

// Bodies a kinematic link moves that a button takes out of the world.
int liftsOnButtons(const rapidjson::Value& level) {
    int lifts = 0;
    for (const auto& s : level["switches"].GetArray()) {
        for (const auto& i : s["swi"].GetArray()) {
            for (const auto& p : level["pins"].GetArray()) {
                lifts += p["t"].GetInt() == 5 && p["pia"].GetInt() == i.GetInt() ? 1 : 0;
            }
        }
    }
    return lifts;
}

// Hostages under a fixed roof with an enemy standing on it.
int cagedHostages(const rapidjson::Value& level) {
    int caged = 0;
    for (const auto& h : level["poly"].GetArray()) {
        if (!has(h, "hs")) continue;
        for (const auto& roof : level["poly"].GetArray()) {
            if (!has(roof, "f") || std::abs(x(roof) - x(h)) > 4 || y(roof) > y(h) - 40 || y(roof) < y(h) - 90) continue;
            for (const auto& v : level["poly"].GetArray()) {
                caged += has(v, "vi") && std::abs(x(v) - x(h)) <= 4 && y(v) < y(roof) ? 1 : 0;
            }
        }
    }
    return caged;
}

// The intended script with one of its throws taken out (its frames kept).
std::string withoutThrow(const rapidjson::Value& intended, int drop) {
    rapidjson::Document script;
    script.CopyFrom(intended, script.GetAllocator());
    int k = 0;
    auto steps = script.GetArray();
    for (rapidjson::SizeType s = 0; s < steps.Size(); ++s) {
        if (!steps[s].HasMember("throw")) continue;
        if (k++ == drop) {
            steps[s].SetObject();
            steps[s].AddMember("frames", 0, script.GetAllocator());
        }
    }
    return levelruns::text(script);
}

struct Family {
    std::vector<std::string> templates;
    bool chained;
    int par;
    int shelves, boards, lifts = 0, caged = 0;
};

std::string familyName(const ::testing::TestParamInfo<Family>& info) {
    std::string name;
    for (const std::string& t : info.param.templates) name += (name.empty() ? "" : "_then_") + t;
    return name + (info.param.chained ? "_chained" : "");
}

class RiggingFamily : public ::testing::TestWithParam<Family> {};

TEST_P(RiggingFamily, ItsElementIsThereAndEachMoveNeedsTheOneBefore) {
    const Family& f = GetParam();
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Composition c{f.templates, {}, f.chained, f.templates.size() > 1 ? 210 : levelgen::kProposedRight};
        for (size_t k = 0; k < f.templates.size(); ++k) c.seeds.push_back(seed + 1000 * k);
        const rapidjson::Document entry = candidate(c, 1);
        ASSERT_TRUE(entry.IsObject());
        const rapidjson::Value& level = entry["j"];
        EXPECT_EQ(entry["tr"].GetInt(), f.par);
        EXPECT_EQ(hungShelves(level), f.shelves);
        EXPECT_EQ(boardsLetGo(level), f.boards);
        EXPECT_EQ(liftsOnButtons(level), f.lifts);
        EXPECT_EQ(cagedHostages(level), f.caged);

        const rapidjson::Value& intended = entry["d"]["intended"];
        // A hostage level is won only once everything lies still, seconds after the last death.
        const rapidjson::Document won = levelruns::play(level, levelruns::text(intended), 420, f.par);
        ASSERT_TRUE(won.IsObject());
        EXPECT_TRUE(levelruns::readerLines(won).empty()) << levelruns::readerLines(won).front();
        EXPECT_EQ(levelruns::wins(won), 1);
        EXPECT_EQ(won["state"]["starCount"].GetInt(), 3);
        for (const auto& v : won["victims"].GetArray()) {
            // The enemies die; a hostage lives.
            EXPECT_EQ(v["killed"].GetBool(), std::string(v["kind"].GetString()) == "enemy") << v["i"].GetInt();
        }

        if (f.par >= 2) {
            const rapidjson::Document alone = levelruns::play(level, withoutThrow(intended, 0), 420, f.par);
            ASSERT_TRUE(alone.IsObject());
            EXPECT_EQ(levelruns::wins(alone), 0) << "won without the first move";
        }
    }
}

// The intended script up to and with its `count`th throw, then only waiting.
std::string firstThrows(const rapidjson::Value& intended, int count) {
    rapidjson::Document script;
    script.CopyFrom(intended, script.GetAllocator());
    int k = 0;
    for (auto& step : script.GetArray()) {
        if (step.HasMember("throw") && k++ >= count) {
            step.SetObject();
            step.AddMember("frames", 0, script.GetAllocator());
        }
    }
    return levelruns::text(script);
}

bool present(const rapidjson::Value& output, int index) {
    for (const auto& b : output["bodies"].GetArray()) {
        if (b["i"].GetInt() == index && std::string(b["class"].GetString()) != "Switch") return true;
    }
    return false;
}

// The rigging's three stars each do their own part, so that no star does two of the three. A
// star at the upper yard's near rope (the plain throw at it) does nothing while the board stands,
// and nothing while the lower yard stands in its way once the crate's star has let the board go
// (thrown when the intended upper star is);
// the lower yard's star kills only its own enemy.
TEST(RiggingFinale, EachStarDoesItsOwnPart) {
    Composition c{{"finale_throw_rigging"}, {1}, false, levelgen::kProposedRight};
    const rapidjson::Document entry = candidate(c, 1);
    ASSERT_TRUE(entry.IsObject());
    const rapidjson::Value& level = entry["j"];
    const rapidjson::Value& intended = entry["d"]["intended"];
    ASSERT_EQ(level["switches"].Size(), 1u);
    const int board = level["switches"][0]["swi"][0].GetInt();
    // The upper yard's enemy stands highest (document frame, y down).
    std::vector<std::pair<int, int>> enemies;
    for (const auto& v : level["poly"].GetArray()) {
        if (has(v, "vi")) enemies.emplace_back(y(v), v["i"].GetInt());
    }
    ASSERT_EQ(enemies.size(), 2u);
    const int lower = std::max(enemies[0], enemies[1]).second;
    const rapidjson::Value* upper = body(level, std::min(enemies[0], enemies[1]).second);
    // The upper yard's ropes hang from the screen to the body he stands on; the near one is left.
    int ropes = 0;
    const rapidjson::Value* near = nullptr;
    for (const auto& p : level["pins"].GetArray()) {
        if (p["t"].GetInt() != 3) continue;
        ++ropes;
        const rapidjson::Value* yard = body(level, p["pib"].GetInt());
        if (p["pia"].GetInt() >= 0 || !yard || std::abs(x(*yard) - x(*upper)) > 60 ||
            std::abs(y(*upper) + 40 - (y(*yard) - 7)) > 2)
            continue;
        if (!near || x(p) < x(*near)) near = &p;
    }
    ASSERT_NE(near, nullptr);
    // Its middle, in the runner's frame (y up).
    const std::string atNear = "{\"throw\": [" + std::to_string(x(*near)) + ", " +
                               std::to_string(-(y(*near) + (*near)["lb"][1].GetInt() / 2)) + "], \"frames\": 0}";
    const rapidjson::Value* crateStar = nullptr;
    for (const auto& step : intended.GetArray()) {
        if (!crateStar && step.HasMember("throw")) crateStar = &step;
    }
    ASSERT_NE(crateStar, nullptr);

    const rapidjson::Document shielded = levelruns::play(level, "[{\"frames\": 20}, " + atNear + "]", 300, 3);
    ASSERT_TRUE(shielded.IsObject());
    EXPECT_TRUE(present(shielded, board));
    EXPECT_EQ(static_cast<int>(shielded["ropes"].Size()), ropes) << "the star at the shielded rope cut a rope";
    for (const auto& v : shielded["victims"].GetArray()) EXPECT_FALSE(v["killed"].GetBool()) << v["i"].GetInt();

    const rapidjson::Document blocked = levelruns::play(
        level, "[{\"frames\": 20}, " + levelruns::text(*crateStar) + ", {\"frames\": 140}, " + atNear + "]", 300, 3);
    ASSERT_TRUE(blocked.IsObject());
    EXPECT_FALSE(present(blocked, board)) << "the button did not let the board go";
    EXPECT_EQ(static_cast<int>(blocked["ropes"].Size()), ropes - 1) << "past the lower yard, or the crate's star cut more";
    for (const auto& v : blocked["victims"].GetArray()) EXPECT_FALSE(v["killed"].GetBool()) << v["i"].GetInt();

    const rapidjson::Document yard = levelruns::play(level, firstThrows(intended, 2), 200, 3);
    ASSERT_TRUE(yard.IsObject());
    EXPECT_EQ(levelruns::wins(yard), 0);
    for (const auto& v : yard["victims"].GetArray()) {
        EXPECT_EQ(v["killed"].GetBool(), v["i"].GetInt() == lower) << v["i"].GetInt();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Generator, RiggingFamily,
    ::testing::Values(Family{{"throw_hung_shelf"}, false, 1, 1, 0},
                      Family{{"throw_rope", "throw_hung_shelf"}, true, 2, 1, 1},
                      Family{{"tutorial_throw_hung_shelf"}, false, 2, 2, 0},
                      Family{{"finale_throw_rigging"}, false, 3, 2, 1},
                      Family{{"throw_lift_switch"}, false, 1, 0, 0, 1},
                      Family{{"throw_lift_switch", "throw_hung_shelf"}, true, 2, 1, 1, 1},
                      Family{{"throw_hostage_cage"}, false, 1, 0, 0, 0, 1},
                      // Handing its result on, the crate presses a button on the cage's roof.
                      Family{{"throw_hostage_cage", "throw_hung_shelf"}, true, 2, 1, 1, 0, 0}),
    familyName);

}  // namespace
