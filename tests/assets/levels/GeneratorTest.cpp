// The level generator: every template makes well-formed levels that settle without a kill, the
// same record makes the same bytes, and the committed first pages are what their records make.
#include "LevelRuns.h"

#include "Composition.h"
#include "Pages.h"
#include "Templates.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <tuple>
#include <set>
#include <sstream>

namespace {

using levelgen::Composition;
using levelgen::Template;

constexpr int kSeeds = 20;

rapidjson::Document candidate(const Composition& composition, int world) {
    rapidjson::Document entry;
    std::string error;
    rapidjson::Value value;
    EXPECT_TRUE(levelgen::composeCandidate(composition, world, value, entry.GetAllocator(), error)) << error;
    entry.CopyFrom(value, entry.GetAllocator());
    return entry;
}

// The element indexes ("i") of the level's elements at the given places of its element list
// (switches, poly, gems, pins, in that order).
std::set<int> indexesAt(const rapidjson::Value& level, const rapidjson::Value& positions) {
    std::vector<int> order;
    for (const char* key : {"switches", "poly", "gems", "pins"}) {
        for (const auto& e : level[key].GetArray()) order.push_back(e["i"].GetInt());
    }
    std::set<int> indexes;
    for (const auto& p : positions.GetArray()) {
        EXPECT_LT(p.GetInt(), static_cast<int>(order.size()));
        if (p.GetInt() < static_cast<int>(order.size())) indexes.insert(order[p.GetInt()]);
    }
    return indexes;
}

bool hasFlag(const rapidjson::Value& body, const char* flag) {
    for (const auto& f : body["flags"].GetArray()) {
        if (std::string(f.GetString()) == flag) return true;
    }
    return false;
}

// The bodies a level builds into the world at its start: "t" 0 without a character flag, the
// background placement or a wait for a switch.
std::set<int> startingBodies(const rapidjson::Value& level) {
    std::set<int> bodies;
    for (const auto& e : level["poly"].GetArray()) {
        bool body = e["t"].GetInt() == 0;
        for (const char* flag : {"ki", "kis", "vi", "hs", "by", "si"}) body = body && !e.HasMember(flag);
        if (body) bodies.insert(e["i"].GetInt());
    }
    return bodies;
}

// A decoy makes no level on its own (with no enemy there is nothing to wait for): it is played
// beside a crate over an armed enemy.
Composition levelOf(const Template& t, uint64_t seed) {
    const Composition alone{{t.name}, {seed}};
    if (candidate(alone, t.world)["tr"].GetInt() > 0) return alone;
    return Composition{{"rope_crate", t.name}, {1, seed}};
}

// A template and the first of a block of seeds: the 20 seeds of a template run as four tests.
using TemplateSeeds = std::tuple<std::string, uint64_t>;
constexpr uint64_t kSeedBlock = 5;

class EveryTemplate : public ::testing::TestWithParam<TemplateSeeds> {};

// 120 frames from the start, without input: the reader logs nothing, nobody dies, no body has
// left the world and every body it watches for rest has stopped, but for those the template
// marks as moving (a swinging weight, a body on a mover).
TEST_P(EveryTemplate, SettlesWithinTwoSecondsWithoutAKill) {
    const Template* t = levelgen::findTemplate(std::get<0>(GetParam()));
    ASSERT_NE(t, nullptr);
    const uint64_t first = std::get<1>(GetParam());
    for (uint64_t seed = first; seed < first + kSeedBlock; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const rapidjson::Document entry = candidate(levelOf(*t, seed), t->world);
        ASSERT_TRUE(entry.IsObject());
        const rapidjson::Value& level = entry["j"];
        // Without input, so without the render pass (DrawingChangesNothingWithoutInput).
        const rapidjson::Document out = levelruns::play(level, "[]", 120, entry["tr"].GetInt(), {320, 568}, false);
        ASSERT_TRUE(out.IsObject());
        EXPECT_TRUE(levelruns::readerLines(out).empty()) << levelruns::readerLines(out).front();
        EXPECT_EQ(out["state"]["killCount"].GetInt(), 0);
        for (const auto& v : out["victims"].GetArray()) {
            EXPECT_FALSE(v["killed"].GetBool()) << "character " << v["i"].GetInt() << " died";
        }
        EXPECT_EQ(levelruns::wins(out), 0) << "won without input";
        const std::set<int> moving = indexesAt(level, entry["d"]["moving"]);
        std::set<int> present;
        for (const auto& body : out["bodies"].GetArray()) {
            const int i = body["i"].GetInt();
            present.insert(i);
            if (moving.count(i) || std::string(body["class"].GetString()) == "KillablePart") continue;
            if (hasFlag(body, "isWatchedForRest")) {
                EXPECT_TRUE(hasFlag(body, "isStopped")) << "body " << i << " still moves at frame 120";
            }
        }
        for (int i : startingBodies(level)) EXPECT_TRUE(present.count(i)) << "body " << i << " left the world";
        EXPECT_GE(entry["tr"].GetInt(), entry["d"]["intended"].Empty() ? 0 : 1);
    }
}

std::vector<std::string> templateNames() {
    std::vector<std::string> names;
    for (const Template& t : levelgen::templates()) names.push_back(t.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Generator, EveryTemplate,
                         ::testing::Combine(::testing::ValuesIn(templateNames()),
                                            ::testing::Range<uint64_t>(1, kSeeds + 1, kSeedBlock)),
                         [](const auto& info) {
                             return std::get<0>(info.param) + "_seeds_" + std::to_string(std::get<1>(info.param));
                         });

// The settling test skips the render pass: without input that changes nothing the runner
// prints, shown on the templates whose elements move from the start and one with a button.
TEST(Generator, DrawingChangesNothingWithoutInput) {
    for (const char* name : {"swing_weight", "mover_ride", "motor_paddle", "switch_release", "throw_mover"}) {
        SCOPED_TRACE(name);
        const Template* t = levelgen::findTemplate(name);
        ASSERT_NE(t, nullptr);
        const rapidjson::Document entry = candidate(Composition{{t->name}, {1}}, t->world);
        const rapidjson::Document drawn = levelruns::play(entry["j"], "[]", 120, 1, {320, 568}, true);
        const rapidjson::Document stepped = levelruns::play(entry["j"], "[]", 120, 1, {320, 568}, false);
        ASSERT_TRUE(drawn.IsObject() && stepped.IsObject());
        for (const char* key : {"state", "bodies", "ropes", "pins", "victims"}) {
            EXPECT_EQ(levelruns::text(drawn[key]), levelruns::text(stepped[key])) << key;
        }
    }
}

// A record makes its level again byte for byte; another seed makes another level.
TEST(Generator, TheSameSeedGivesTheSameBytes) {
    for (const Template& t : levelgen::templates()) {
        SCOPED_TRACE(t.name);
        std::set<std::string> distinct;
        for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
            const std::string once = levelruns::text(candidate(Composition{{t.name}, {seed}}, t.world));
            const std::string again = levelruns::text(candidate(Composition{{t.name}, {seed}}, t.world));
            EXPECT_EQ(once, again) << "seed " << seed;
            distinct.insert(once);
        }
        // The tutorials are fixed by their strokes; every other family varies with its seed.
        if (std::string(t.name).rfind("tutorial_", 0) != 0) {
            EXPECT_GT(distinct.size(), kSeeds / 2u);
        }
    }
}

rapidjson::Document readPack(const std::string& name) {
    std::ifstream in(std::string(GAME_LEVEL_PACKS) + "/" + name + ".json", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    rapidjson::Document pack;
    pack.Parse(s.str().c_str());
    return pack;
}

// Each committed level is the one its generation record makes, and the page is in record order.
TEST(Generator, CommittedPagesAreWhatTheirRecordsMake) {
    for (const levelgen::Page& page : levelgen::pages()) {
        SCOPED_TRACE(page.name);
        const rapidjson::Document pack = readPack(page.name);
        ASSERT_TRUE(pack.IsObject() && pack.HasMember("cs") && pack["cs"].IsArray());
        const auto& cs = pack["cs"];
        ASSERT_EQ(cs.Size(), page.levels.size());
        for (rapidjson::SizeType k = 0; k < cs.Size(); ++k) {
            SCOPED_TRACE("entry " + std::to_string(k));
            const rapidjson::Document made = candidate(page.levels[k], page.world);
            EXPECT_EQ(levelruns::text(cs[k]["j"]), levelruns::text(made["j"]));
            EXPECT_EQ(levelruns::text(cs[k]["d"]["gen"]), levelruns::text(made["d"]["gen"]));
            // Par counts the recorded solution's actions: the solver's when the page went through
            // it (its entries carry "checks"; the replay proves that solution), otherwise the
            // template's intended one.
            const rapidjson::Value& solution = cs[k]["d"]["solution"];
            if (!cs[k]["d"].HasMember("checks")) {
                EXPECT_EQ(levelruns::text(solution), levelruns::text(made["d"]["intended"]));
            }
            int actions = 0;
            for (const auto& step : solution.GetArray()) actions += step.HasMember("stroke") || step.HasMember("throw");
            EXPECT_EQ(cs[k]["tr"].GetInt(), actions);
            EXPECT_GE(actions, 1);
        }
    }
}

// Classic positions 0, 1, 3, 4 and 5 show the finger's stroke; that stroke alone wins each.
struct Tutorial {
    int position;
    int x0, y0, x1, y1;
};

class TutorialLevel : public ::testing::TestWithParam<Tutorial> {};

TEST_P(TutorialLevel, TheFingersStrokeAloneWinsIt) {
    const Tutorial& t = GetParam();
    const std::string pack = std::string(GAME_LEVEL_PACKS) + "/world0-0.json";
    std::ostringstream script;
    script << "[{\"frames\": 30}, {\"stroke\": [" << t.x0 << ", " << t.y0 << ", " << t.x1 << ", " << t.y1
           << "], \"moves\": 8, \"frames\": 0}]";
    for (levelruns::Screen screen : {levelruns::Screen{320, 568}, levelruns::Screen{540, 960}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        // Drawn: a stroke's effects are only known to play the same with the render pass.
        const rapidjson::Document out = levelruns::playEntry(pack, t.position, script.str(), 300, screen);
        ASSERT_TRUE(out.IsObject());
        EXPECT_EQ(levelruns::wins(out), 1);
        EXPECT_EQ(out["state"]["strokesUsed"].GetInt(), 1);
        EXPECT_EQ(out["state"]["starCount"].GetInt(), 3);
        EXPECT_FALSE(out["state"]["resetBarShown"].GetBool());
    }
}

INSTANTIATE_TEST_SUITE_P(Generator, TutorialLevel,
                         ::testing::Values(Tutorial{0, -70, 110, 70, 30}, Tutorial{1, -120, -100, 120, 100},
                                           Tutorial{3, 0, 110, 150, 30}, Tutorial{4, -80, 200, 90, 200},
                                           Tutorial{5, 0, 130, 0, -30}),
                         [](const auto& info) { return "position_" + std::to_string(info.param.position); });

}  // namespace
