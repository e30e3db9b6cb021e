// The throwing-star families whose star waits for its moment or for the star before it: a bomb on
// a path or a swing beside an armed enemy high up, and a rope behind a pane of several hits that a
// bomb's blast breaks at once. Each level has the element that makes its family, its intended
// throws win it with three stars, the same throws too early win nothing, and the pane's rope
// alone is not won.
#include "ComposedCandidate.h"
#include "LevelRuns.h"

#include "Composition.h"
#include "Templates.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using levelgen::Composition;
using levelgen_test::candidate;
using levelgen_test::has;

struct Box {
    double left, top, right, bottom;  // document frame
};

Box boxOf(const rapidjson::Value& e) {
    const double cx = e["ce"][0].GetDouble(), cy = e["ce"][1].GetDouble();
    Box b{cx, cy, cx, cy};
    const auto& outline = e["p"][0];
    for (rapidjson::SizeType k = 0; k + 1 < outline.Size(); k += 2) {
        b.left = std::min(b.left, cx + outline[k].GetDouble());
        b.right = std::max(b.right, cx + outline[k].GetDouble());
        b.top = std::min(b.top, cy + outline[k + 1].GetDouble());
        b.bottom = std::max(b.bottom, cy + outline[k + 1].GetDouble());
    }
    return b;
}

double distance(double x, double y, const Box& b) {
    const double dx = std::max({b.left - x, 0.0, x - b.right});
    const double dy = std::max({b.top - y, 0.0, y - b.bottom});
    return std::hypot(dx, dy);
}

const rapidjson::Value* element(const rapidjson::Value& level, int index) {
    for (const auto& e : level["poly"].GetArray()) {
        if (e["i"].GetInt() == index) return &e;
    }
    return nullptr;
}

// The script with its first move taken out (its frames kept), or with the wait before it cut
// to `firstWait` frames.
std::string edited(const rapidjson::Value& intended, bool dropFirstMove, int firstWait) {
    rapidjson::Document script;
    script.CopyFrom(intended, script.GetAllocator());
    auto steps = script.GetArray();
    for (rapidjson::SizeType k = 0; k < steps.Size(); ++k) {
        if (!steps[k].HasMember("throw")) continue;
        if (dropFirstMove) {
            const int frames = steps[k]["frames"].GetInt();
            steps[k].SetObject();
            steps[k].AddMember("frames", frames, script.GetAllocator());
        } else if (k > 0 && steps[k - 1].HasMember("frames") && !steps[k - 1].HasMember("throw")) {
            steps[k - 1]["frames"].SetInt(firstWait);
        }
        break;
    }
    return levelruns::text(script);
}

enum class Kind { Ride, Swing, Pane };

struct Family {
    std::string name;
    Kind kind;
    int par;
};

std::string familyName(const ::testing::TestParamInfo<Family>& info) { return info.param.name; }

// What makes the family: a bomb for the star on a path, or swinging on a rope no star cuts, with
// an armed enemy on a ledge high up within its blast (1.5 x its side) at the place of the throw;
// or a pane of two hits or more between the hero and a cuttable rope, with a bomb whose blast
// reaches the pane and not the crate on the rope.
void expectItsElement(const rapidjson::Value& level, Kind kind) {
    std::vector<const rapidjson::Value*> bombs, panes, armed;
    for (const auto& e : level["poly"].GetArray()) {
        if (has(e, "bo") && has(e, "sc")) bombs.push_back(&e);
        if (has(e, "br") && e.HasMember("ct")) panes.push_back(&e);
        if (has(e, "vi") && !has(e, "sc")) armed.push_back(&e);
    }
    ASSERT_EQ(bombs.size(), 1u);
    const rapidjson::Value& bomb = *bombs.front();
    const Box b = boxOf(bomb);
    const double radius = 1.5 * (b.right - b.left);
    if (kind == Kind::Pane) {
        ASSERT_EQ(panes.size(), 1u);
        EXPECT_GE((*panes.front())["ct"].GetInt(), 2);
        const double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
        EXPECT_LT(distance(cx, cy, boxOf(*panes.front())), radius) << "the blast misses the pane";
        bool crateClear = false;
        for (const auto& p : level["pins"].GetArray()) {
            if (p["t"].GetInt() != 3 || !has(p, "sc")) continue;
            const rapidjson::Value* crate = element(level, p["pib"].GetInt());
            ASSERT_NE(crate, nullptr);
            const Box c = boxOf(*crate);
            crateClear = distance(cx, cy, c) > radius;
            // The pane stands between the hero and the rope.
            EXPECT_LT(boxOf(*panes.front()).right, c.left);
        }
        EXPECT_TRUE(crateClear) << "no crate on a rope, or the blast would push it";
        return;
    }
    bool carried = false;
    for (const auto& p : level["pins"].GetArray()) {
        if (p["pib"].GetInt() != bomb["i"].GetInt() && p["pia"].GetInt() != bomb["i"].GetInt()) continue;
        if (kind == Kind::Ride) carried = carried || p["t"].GetInt() == 5;
        if (kind == Kind::Swing) carried = carried || (p["t"].GetInt() == 3 && !has(p, "sc"));
    }
    EXPECT_TRUE(carried) << (kind == Kind::Ride ? "the bomb rides no path" : "the bomb hangs on no fixed rope");
    // High up: in the upper half of the screen, beside an enemy on a ledge.
    EXPECT_LT(b.bottom, 0);
    ASSERT_EQ(armed.size(), 1u);
    EXPECT_LT((*armed.front())["ce"][1].GetInt(), 0);
}

class TimedThrowFamily : public ::testing::TestWithParam<Family> {};

TEST_P(TimedThrowFamily, ItsElementIsThereAndItsThrowsNeedTheirMomentOrTheOneBefore) {
    const Family& f = GetParam();
    // An introduction is laid by hand: its seed changes nothing.
    const uint64_t seeds = f.name.rfind("tutorial_", 0) == 0 ? 1 : 3;
    for (uint64_t seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Composition c{{f.name}, {seed}, false, levelgen::kProposedRight};
        const rapidjson::Document entry = candidate(c, 1);
        ASSERT_TRUE(entry.IsObject());
        const rapidjson::Value& level = entry["j"];
        EXPECT_EQ(entry["tr"].GetInt(), f.par);
        expectItsElement(level, f.kind);

        const rapidjson::Value& intended = entry["d"]["intended"];
        levelruns::expectThreeStarWinAtBothSizes(level, intended, f.par);
        if (f.kind == Kind::Pane) {
            // The rope's star alone meets the pane, which counts it and stands.
            const rapidjson::Document alone = levelruns::play(level, edited(intended, true, 0), 300, f.par);
            ASSERT_TRUE(alone.IsObject());
            EXPECT_EQ(levelruns::wins(alone), 0) << "won without the bomb";
        } else {
            // Thrown at once, the star reaches the bomb's place long before the bomb.
            const rapidjson::Document early = levelruns::play(level, edited(intended, false, 5), 300, f.par);
            ASSERT_TRUE(early.IsObject());
            EXPECT_EQ(levelruns::wins(early), 0) << "won by a throw out of its moment";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Generator, TimedThrowFamily,
                         ::testing::Values(Family{"throw_bomb_ride", Kind::Ride, 1},
                                           Family{"throw_swing_bomb", Kind::Swing, 1},
                                           Family{"throw_counted_pane", Kind::Pane, 2},
                                           Family{"tutorial_throw_bomb_ride", Kind::Ride, 1},
                                           Family{"tutorial_throw_swing_bomb", Kind::Swing, 1},
                                           Family{"tutorial_throw_counted_pane", Kind::Pane, 2}),
                         familyName);

}  // namespace
