// The last levels of the snow forest, circus and penitentiary pages: each has the pieces of its
// set piece, its intended moves win it with three stars at both sizes, and it is lost without its
// first move, with its last move made first, before the moves that set it up, or with two of its
// strokes made in one.
#include "ComposedCandidate.h"
#include "LevelRuns.h"

#include "Composition.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using levelgen::Composition;
using levelgen_test::candidate;
using Json = rapidjson::Value;

bool has(const Json& e, const char* flag) { return e.HasMember(flag) && e[flag].IsTrue(); }

int count(const Json& level, const char* list, const std::function<bool(const Json&)>& what) {
    int n = 0;
    for (const auto& e : level[list].GetArray()) n += what(e) ? 1 : 0;
    return n;
}

// The bodies that the level's buttons let in or take away.
std::vector<const Json*> switched(const Json& level) {
    std::vector<const Json*> out;
    for (const auto& s : level["switches"].GetArray()) {
        for (const auto& i : s["swi"].GetArray()) {
            for (const auto& e : level["poly"].GetArray()) {
                if (e["i"].GetInt() == i.GetInt()) out.push_back(&e);
            }
        }
    }
    return out;
}

bool anySwitched(const Json& level, const std::function<bool(const Json&)>& what) {
    for (const Json* e : switched(level)) {
        if (what(*e)) return true;
    }
    return false;
}

int ropes(const Json& level) {
    return count(level, "pins", [](const Json& p) { return p["t"].GetInt() == 3 && has(p, "sc"); });
}

int armedEnemies(const Json& level) {
    return count(level, "poly", [](const Json& e) { return has(e, "vi") && !has(e, "sc"); });
}

// The snow forest: two bombs that buttons let in, a fixed shelf that takes several strokes of the
// blade and only a blast breaks in one go, the heavy snowball on it, and the log on its rope.
void snowForest(const Json& level) {
    int bombs = 0;
    for (const Json* e : switched(level)) bombs += has(*e, "bo") && has(*e, "si") ? 1 : 0;
    EXPECT_EQ(bombs, 2) << "no two bombs let in by buttons";
    EXPECT_EQ(count(level, "poly", [](const Json& e) {
                  return has(e, "br") && has(e, "f") && e.HasMember("ct") && e["ct"].GetInt() >= 2;
              }),
              1)
        << "no shelf for the snowball";
    EXPECT_EQ(count(level, "poly", [](const Json& e) { return has(e, "b") && has(e, "hv"); }), 1) << "no snowball";
    EXPECT_EQ(ropes(level), 1);
    EXPECT_EQ(armedEnemies(level), 2);
}

// The circus: a fixed slide that a button takes away from under a heavy round cannonball on a
// rope, and a bomb let in by a second button over the acrobats.
void circus(const Json& level) {
    EXPECT_TRUE(anySwitched(level, [](const Json& e) { return has(e, "f") && !has(e, "si"); }))
        << "no slide a button takes away";
    EXPECT_TRUE(anySwitched(level, [](const Json& e) { return has(e, "bo") && has(e, "si"); }))
        << "no bomb let in by a button";
    EXPECT_EQ(count(level, "poly", [](const Json& e) { return has(e, "b") && has(e, "hv"); }), 1) << "no cannonball";
    EXPECT_EQ(ropes(level), 2);
    EXPECT_EQ(armedEnemies(level), 2);
}

// The penitentiary: two fixed covers that buttons take away, the plate over one convict and the
// steep roof over the other, and a heavy beam and a heavy weight on ropes.
void penitentiary(const Json& level) {
    int covers = 0;
    for (const Json* e : switched(level)) covers += has(*e, "f") && !has(*e, "si") ? 1 : 0;
    EXPECT_EQ(covers, 2) << "no plate and roof that buttons take away";
    EXPECT_GE(count(level, "poly", [](const Json& e) { return has(e, "hv"); }), 2) << "no beam and weight";
    EXPECT_EQ(ropes(level), 3);
    EXPECT_EQ(armedEnemies(level), 2);
}

// The script with its first and last moves swapped: the last comes before what sets it up.
std::string lastFirst(const Json& intended) {
    rapidjson::Document script;
    script.CopyFrom(intended, script.GetAllocator());
    std::vector<rapidjson::SizeType> moves;
    for (rapidjson::SizeType k = 0; k < script.Size(); ++k) {
        if (script[k].HasMember("stroke")) moves.push_back(k);
    }
    if (moves.size() >= 2) script[moves.front()].Swap(script[moves.back()]);
    return levelruns::text(script);
}

// Stroke `from` drawn on to the end of the later stroke `to`, which is taken out: one long stroke
// through both, as a player might try it.
std::string joined(const Json& intended, size_t from, size_t to) {
    rapidjson::Document script;
    script.CopyFrom(intended, script.GetAllocator());
    std::vector<rapidjson::SizeType> moves;
    for (rapidjson::SizeType k = 0; k < script.Size(); ++k) {
        if (script[k].HasMember("stroke")) moves.push_back(k);
    }
    if (from < to && to < moves.size()) {
        Json& first = script[moves[from]]["stroke"];
        Json& last = script[moves[to]];
        first[2] = last["stroke"][2];
        first[3] = last["stroke"][3];
        const int frames = last["frames"].GetInt();
        last.SetObject();
        last.AddMember("frames", frames, script.GetAllocator());
    }
    return levelruns::text(script);
}

struct Finale {
    const char* name;
    int par;
    void (*pieces)(const Json& level);
    // Two strokes that one long stroke could make at once.
    size_t from, to;
};

std::string finaleName(const ::testing::TestParamInfo<Finale>& info) { return info.param.name; }

class SnowCircusFinale : public ::testing::TestWithParam<Finale> {};

TEST_P(SnowCircusFinale, ItsPiecesAreThereAndItsMovesWinOnlyInTheirOrder) {
    const Finale& f = GetParam();
    const rapidjson::Document entry = candidate(Composition{{f.name}, {1}, false, 0}, 0);
    ASSERT_TRUE(entry.IsObject());
    const Json& level = entry["j"];
    EXPECT_EQ(entry["tr"].GetInt(), f.par);
    f.pieces(level);

    const Json& intended = entry["d"]["intended"];
    levelruns::expectThreeStarWinAtBothSizes(level, intended, f.par);
    for (const auto& [why, script] : {std::make_pair("without the first move", levelruns::withoutMove(intended, 0)),
                                      std::make_pair("with the last move first", lastFirst(intended)),
                                      std::make_pair("with two strokes made at once", joined(intended, f.from, f.to))}) {
        const rapidjson::Document lost = levelruns::play(level, script, 400, f.par);
        ASSERT_TRUE(lost.IsObject());
        EXPECT_EQ(levelruns::wins(lost), 0) << "won " << why;
    }
}

INSTANTIATE_TEST_SUITE_P(Generator, SnowCircusFinale,
                         ::testing::Values(Finale{"finale_snow_forest", 3, snowForest, 1, 2},
                                           Finale{"finale_circus", 3, circus, 0, 1},
                                           Finale{"finale_penitentiary", 3, penitentiary, 0, 2}),
                         finaleName);

}  // namespace
