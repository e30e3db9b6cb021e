// Contraptions in stages: bombs that a button lets in, one that falls upwards to a roof with
// enemies on it, and one whose blast sets off a blind bomb under a crate that then lets the next
// bomb in.
// Each level has the element that makes its family, its intended moves win it with three stars,
// it is not won without the first move, and a move that skips a stage wins nothing.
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
    int entering = 0;        // bombs for the blade that a button lets in
    int rising = 0;          // of them, those that fall upwards
    int heavy = 0;           // heavy crates
    int floats = 0;          // bodies that fall upwards and are not bombs
    std::vector<std::pair<int, int>> blind;  // centres of the bombs only a blast sets off (document frame)
};

Parts partsOf(const rapidjson::Value& level) {
    Parts p;
    for (const auto& e : level["poly"].GetArray()) {
        if (has(e, "bo") && has(e, "sc") && has(e, "si")) {
            ++p.entering;
            p.rising += has(e, "ig") ? 1 : 0;
        }
        if (has(e, "bo") && has(e, "f") && !has(e, "sc")) p.blind.emplace_back(e["ce"][0].GetInt(), e["ce"][1].GetInt());
        p.heavy += has(e, "hv") ? 1 : 0;
        p.floats += has(e, "ig") && !has(e, "bo") ? 1 : 0;
    }
    return p;
}

// The intended script with its move number `k` (from 0) replaced by `stroke` (runner frame),
// or taken out when `stroke` is empty; the frames are kept.
std::string withMove(const rapidjson::Value& intended, int k, const std::vector<int>& stroke) {
    rapidjson::Document script;
    script.CopyFrom(intended, script.GetAllocator());
    auto& a = script.GetAllocator();
    int seen = 0;
    for (auto& step : script.GetArray()) {
        if (!step.HasMember("stroke")) continue;
        if (seen++ != k) continue;
        if (stroke.empty()) {
            const int frames = step["frames"].GetInt();
            step.SetObject();
            step.AddMember("frames", frames, a);
        } else {
            rapidjson::Value points(rapidjson::kArrayType);
            for (int v : stroke) points.PushBack(v, a);
            step["stroke"] = points;
        }
        break;
    }
    return levelruns::text(script);
}

// The intended stroke number `k` (runner frame).
std::vector<int> strokeOf(const rapidjson::Value& intended, int k) {
    int seen = 0;
    for (const auto& step : intended.GetArray()) {
        if (!step.HasMember("stroke")) continue;
        if (seen++ != k) continue;
        std::vector<int> out;
        for (const auto& v : step["stroke"].GetArray()) out.push_back(v.GetInt());
        return out;
    }
    return {};
}

// What the level ends on: a bomb that falls upwards, the three stages, the stages' crate
// falling on an enemy or on the next instance's button, the finale.
enum class Kind { Rising, Stages, Drop, Finale };

struct Family {
    std::vector<std::string> templates;
    bool chained;
    int par;
    Kind kind;
};

std::string familyName(const ::testing::TestParamInfo<Family>& info) {
    std::string name;
    for (const std::string& t : info.param.templates) name += (name.empty() ? "" : "_then_") + t;
    return name + (info.param.chained ? "_chained" : "");
}

class StageFamily : public ::testing::TestWithParam<Family> {};

TEST_P(StageFamily, EachStageLetsTheNextOneIn) {
    const Family& f = GetParam();
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Composition c{f.templates, {}, f.chained, levelgen::kProposedRight};
        for (size_t k = 0; k < f.templates.size(); ++k) c.seeds.push_back(seed + 1000 * k);
        const rapidjson::Document entry = candidate(c, 0);
        ASSERT_TRUE(entry.IsObject());
        const rapidjson::Value& level = entry["j"];
        const rapidjson::Value& intended = entry["d"]["intended"];
        EXPECT_EQ(entry["tr"].GetInt(), f.par);

        const Parts parts = partsOf(level);
        if (f.templates.front() == "float_drop") {
            EXPECT_EQ(parts.floats, 1) << "no float holding the crate up";
        }
        if (f.kind == Kind::Rising) {
            EXPECT_EQ(parts.rising, 1) << "no bomb that falls upwards";
        } else {
            EXPECT_EQ(parts.entering, f.kind == Kind::Drop && !f.chained ? 1 : 2)
                << "a bomb for each stage, let in by a button";
            EXPECT_GE(parts.blind.size(), 1u) << "no blind bomb for the blast to set off";
            EXPECT_EQ(parts.heavy, 1) << "no crate to fall on the second button";
            if (f.kind == Kind::Finale) {
                EXPECT_EQ(parts.rising, 1);
            }
        }

        const rapidjson::Document won = levelruns::playToWin(level, levelruns::text(intended), 300, f.par);
        ASSERT_TRUE(won.IsObject());
        EXPECT_TRUE(levelruns::readerLines(won).empty()) << levelruns::readerLines(won).front();
        EXPECT_EQ(levelruns::wins(won), 1);
        EXPECT_EQ(won["state"]["starCount"].GetInt(), 3);
        for (const auto& v : won["victims"].GetArray()) EXPECT_TRUE(v["killed"].GetBool()) << v["i"].GetInt();

        const rapidjson::Document alone = levelruns::play(level, withMove(intended, 0, {}), 300, f.par);
        ASSERT_TRUE(alone.IsObject());
        EXPECT_EQ(levelruns::wins(alone), 0) << "won without the first move";

        // The move before the last one is the stage the last bomb waits for: without it, or
        // with the blade through the blind bomb instead of the one below it, the last bomb never
        // comes.
        const int stage = f.par - 2;
        if (stage >= 0) {
            const rapidjson::Document skipped = levelruns::play(level, withMove(intended, stage, {}), 300, f.par);
            ASSERT_TRUE(skipped.IsObject());
            EXPECT_EQ(levelruns::wins(skipped), 0) << "won without the stage before the last";
        }
        if (!parts.blind.empty()) {
            const auto [x, y] = parts.blind.front();
            const std::vector<int> throughBlind = {x + 22, -y, x - 22, -y};
            const rapidjson::Document blind =
                levelruns::play(level, withMove(intended, f.par - 2, throughBlind), 300, f.par);
            ASSERT_TRUE(blind.IsObject());
            EXPECT_EQ(levelruns::wins(blind), 0) << "the blade set off the blind bomb";
            EXPECT_EQ(blind["state"]["killCount"].GetInt(), 0);
        }
        if (f.kind == Kind::Rising) {
            // A slash level with the last stroke's top, through the enemies' torsos on the roof,
            // leaves the bomb under it alone.
            const std::vector<int> last = strokeOf(intended, f.par - 1);
            ASSERT_EQ(last.size(), 4u);
            const int torso = last[3] + 60;
            const rapidjson::Document slash =
                levelruns::play(level, withMove(intended, f.par - 1, {last[2] - 70, torso, last[2] + 70, torso}), 300,
                                f.par);
            ASSERT_TRUE(slash.IsObject());
            EXPECT_EQ(levelruns::wins(slash), 0) << "a torso slash set the bomb under the roof off";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Generator, StageFamily,
                         ::testing::Values(Family{{"rising_bomb"}, false, 2, Kind::Rising},
                                           Family{{"rope_crate", "rising_bomb"}, true, 2, Kind::Rising},
                                           Family{{"shelf_stages"}, false, 3, Kind::Stages},
                                           Family{{"rope_crate", "shelf_stages"}, true, 3, Kind::Stages},
                                           Family{{"stage_drop"}, false, 2, Kind::Drop},
                                           Family{{"stage_drop", "rising_bomb"}, true, 3, Kind::Rising},
                                           Family{{"stage_drop", "switch_bomb"}, true, 3, Kind::Drop},
                                           Family{{"float_drop", "shelf_stages"}, true, 3, Kind::Stages},
                                           Family{{"float_drop", "rising_bomb"}, true, 2, Kind::Rising},
                                           Family{{"tutorial_rising_bomb"}, false, 2, Kind::Rising},
                                           Family{{"tutorial_shelf_stages"}, false, 3, Kind::Stages},
                                           Family{{"finale_stages"}, false, 3, Kind::Finale}),
                         familyName);

}  // namespace
