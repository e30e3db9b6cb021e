// The last levels of the Roman, viking and Japanese pages: one machine each, whose cuts work only
// in their order. Each level has its machine's parts, its intended moves win it with three stars
// at both sizes, it is not won without the first move, and the last move made early, before the
// moves in the middle have done their work, loses the level: one long stroke through two ropes,
// or through a bomb and a rope, cannot stand for two of the moves.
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

// What the level's machine is made of.
struct Parts {
    int buttons = 0;
    int letIn = 0;           // bodies a button brings into the world
    int letInBombs = 0;      // of them, bombs for the blade
    int letInRound = 0;      // of them, balls
    int takenAway = 0;       // bodies a button takes out of the world
    int heavy = 0;
    int blindBombs = 0;      // bombs only a blast sets off
    int pins = 0;            // bodies pinned to turn
    int ropes = 0;
    int enemies = 0;
};

Parts partsOf(const rapidjson::Value& level) {
    Parts p;
    for (const auto& s : level["switches"].GetArray()) {
        ++p.buttons;
        for (const auto& i : s["swi"].GetArray()) {
            const rapidjson::Value* e = body(level, i.GetInt());
            if (!e) continue;
            if (has(*e, "si")) {
                ++p.letIn;
                p.letInBombs += has(*e, "bo") && has(*e, "sc") ? 1 : 0;
                p.letInRound += has(*e, "b") ? 1 : 0;
            } else {
                ++p.takenAway;
            }
        }
    }
    for (const auto& e : level["poly"].GetArray()) {
        p.heavy += has(e, "hv") ? 1 : 0;
        p.blindBombs += has(e, "bo") && has(e, "f") && !has(e, "sc") ? 1 : 0;
        p.enemies += has(e, "vi") ? 1 : 0;
    }
    for (const auto& pin : level["pins"].GetArray()) {
        p.pins += pin["t"].GetInt() == 2 ? 1 : 0;
        p.ropes += pin["t"].GetInt() == 3 ? 1 : 0;
    }
    return p;
}

// The intended script with its last move played hard on the heels of the move `after` (counted
// from 0); the moves between keep their waits, and the level then runs on.
std::string lastMoveEarly(const rapidjson::Value& intended, int after) {
    const rapidjson::Value* last = nullptr;
    for (const auto& step : intended.GetArray()) {
        if (step.HasMember("stroke")) last = &step;
    }
    rapidjson::Document script(rapidjson::kArrayType);
    auto& a = script.GetAllocator();
    auto wait = [&](int frames) {
        rapidjson::Value step(rapidjson::kObjectType);
        step.AddMember("frames", frames, a);
        script.PushBack(step, a);
    };
    int move = 0;
    for (const auto& step : intended.GetArray()) {
        if (&step == last) continue;
        script.PushBack(rapidjson::Value(step, a), a);
        if (step.HasMember("stroke") && move++ == after) {
            wait(10);
            script.PushBack(rapidjson::Value(*last, a), a);
        }
    }
    wait(400);
    return levelruns::text(script);
}

struct Finale {
    std::string name;
    int par;
    Parts least;  // at least these parts
};

std::string finaleName(const ::testing::TestParamInfo<Finale>& info) { return info.param.name; }

class RomeJapanFinale : public ::testing::TestWithParam<Finale> {};

TEST_P(RomeJapanFinale, ItsMachineIsThereAndItsCutsWinOnlyInTheirOrder) {
    const Finale& f = GetParam();
    const rapidjson::Document entry = candidate(Composition{{f.name}, {1}, false, 0}, 0);
    ASSERT_TRUE(entry.IsObject());
    const rapidjson::Value& level = entry["j"];
    const rapidjson::Value& intended = entry["d"]["intended"];
    EXPECT_EQ(entry["tr"].GetInt(), f.par);

    const Parts p = partsOf(level);
    const Parts& least = f.least;
    EXPECT_GE(p.buttons, least.buttons);
    EXPECT_GE(p.letIn, least.letIn);
    EXPECT_GE(p.letInBombs, least.letInBombs);
    EXPECT_GE(p.letInRound, least.letInRound);
    EXPECT_GE(p.takenAway, least.takenAway);
    EXPECT_GE(p.heavy, least.heavy);
    EXPECT_GE(p.blindBombs, least.blindBombs);
    EXPECT_GE(p.pins, least.pins);
    EXPECT_GE(p.ropes, least.ropes);
    EXPECT_GE(p.enemies, least.enemies);

    levelruns::expectThreeStarWinAtBothSizes(level, intended, f.par);
    const rapidjson::Document won = levelruns::playToWin(level, levelruns::text(intended), 300, f.par);
    ASSERT_TRUE(won.IsObject());
    for (const auto& v : won["victims"].GetArray()) EXPECT_TRUE(v["killed"].GetBool()) << v["i"].GetInt();

    const rapidjson::Document alone = levelruns::play(level, levelruns::withoutMove(intended, 0), 300, f.par);
    ASSERT_TRUE(alone.IsObject());
    EXPECT_EQ(levelruns::wins(alone), 0) << "won without the first move";

    // Right after the first move, or after the one before it: one long stroke could make it
    // together with either.
    for (const int after : {0, f.par - 2}) {
        const rapidjson::Document early = levelruns::play(level, lastMoveEarly(intended, after), 0, f.par);
        ASSERT_TRUE(early.IsObject());
        EXPECT_EQ(levelruns::wins(early), 0) << "won with the last move made right after move " << after;
    }
}

Parts rome() {
    Parts p;
    p.buttons = 2;
    p.letIn = 2;
    p.letInBombs = 1;
    p.letInRound = 1;
    p.takenAway = 1;
    p.heavy = 1;
    p.ropes = 2;
    p.enemies = 3;
    return p;
}

Parts drakkar() {
    Parts p;
    p.buttons = 2;
    p.letIn = 2;
    p.letInBombs = 2;
    p.heavy = 1;
    p.blindBombs = 1;
    p.pins = 1;
    p.ropes = 1;
    p.enemies = 3;
    return p;
}

Parts japan() {
    Parts p;
    p.buttons = 3;
    p.letIn = 3;
    p.letInBombs = 2;
    p.letInRound = 1;
    p.takenAway = 1;
    p.heavy = 2;
    p.blindBombs = 2;
    p.ropes = 2;
    p.enemies = 4;
    return p;
}

INSTANTIATE_TEST_SUITE_P(Generator, RomeJapanFinale,
                         ::testing::Values(Finale{"finale_rome", 3, rome()}, Finale{"finale_drakkar", 3, drakkar()},
                                           Finale{"finale_japan", 4, japan()}),
                         finaleName);

}  // namespace
