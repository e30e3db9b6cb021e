// The classic world's machines: a shelf hung high up that a button loads, a guard plate on a
// mover that a button takes away, a roof a button lets in over a hostage, a bar a motor turns
// through a crate's way, and the castle's last level that runs them into each other. Each level
// has the element that makes its family, its intended moves win it with three stars, and without
// the first move the rest win nothing.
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

const rapidjson::Value* element(const rapidjson::Value& level, int index) {
    for (const char* list : {"poly", "pins"}) {
        for (const auto& e : level[list].GetArray()) {
            if (e["i"].GetInt() == index) return &e;
        }
    }
    return nullptr;
}

// What the level's buttons control.
std::vector<const rapidjson::Value*> switched(const rapidjson::Value& level) {
    std::vector<const rapidjson::Value*> out;
    for (const auto& s : level["switches"].GetArray()) {
        for (const auto& i : s["swi"].GetArray()) {
            if (const rapidjson::Value* e = element(level, i.GetInt())) out.push_back(e);
        }
    }
    return out;
}

// Pins of a kind (2 a pin, 3 a rope, 5 a mover) and those of them that a motor drives.
int pinsOf(const rapidjson::Value& level, int type, bool motor = false) {
    int n = 0;
    for (const auto& p : level["pins"].GetArray()) {
        if (p["t"].GetInt() == type && (!motor || has(p, "m"))) ++n;
    }
    return n;
}

bool moved(const rapidjson::Value& level, int body) {
    for (const auto& p : level["pins"].GetArray()) {
        if (p["t"].GetInt() == 5 && p["pia"].GetInt() == body) return true;
    }
    return false;
}

int hostages(const rapidjson::Value& level) {
    int n = 0;
    for (const auto& e : level["poly"].GetArray()) n += has(e, "hs") ? 1 : 0;
    return n;
}

// The intended script with its first move taken out (its frames kept), or with its first move
// put off until after the second.
std::string reordered(const rapidjson::Value& intended, bool dropFirst) {
    rapidjson::Document script;
    script.CopyFrom(intended, script.GetAllocator());
    auto& a = script.GetAllocator();
    std::vector<size_t> moves;
    for (size_t k = 0; k < script.Size(); ++k) {
        if (script[k].HasMember("stroke")) moves.push_back(k);
    }
    if (moves.size() >= 2) {
        rapidjson::Value first(script[moves[0]], a), second(script[moves[1]], a);
        if (dropFirst) {
            const int frames = first["frames"].GetInt();
            script[moves[0]].SetObject();
            script[moves[0]].AddMember("frames", frames, a);
        } else {
            script[moves[0]] = second;
            script[moves[1]] = first;
        }
    }
    return levelruns::text(script);
}

enum class Element { Shelf, Guard, Roof, Bar, All };

struct Family {
    std::vector<std::string> templates;
    bool chained;
    int right;
    int par;
    Element element;
};

std::string familyName(const ::testing::TestParamInfo<Family>& info) {
    std::string name;
    for (const std::string& t : info.param.templates) name += (name.empty() ? "" : "_then_") + t;
    return name + (info.param.chained ? "_chained" : "");
}

void expectElement(const rapidjson::Value& level, Element element) {
    const std::vector<const rapidjson::Value*> controlled = switched(level);
    auto controls = [&](auto what) {
        for (const rapidjson::Value* e : controlled) {
            if (what(*e)) return true;
        }
        return false;
    };
    const bool shelf = pinsOf(level, 2) >= 1 && controls([](const rapidjson::Value& e) { return has(e, "si") && !has(e, "f"); });
    const bool guard = controls([&](const rapidjson::Value& e) { return moved(level, e["i"].GetInt()); });
    const bool roof = hostages(level) >= 1 && controls([](const rapidjson::Value& e) { return has(e, "si") && has(e, "f"); });
    const bool bar = pinsOf(level, 2, true) >= 1;
    switch (element) {
        case Element::Shelf: EXPECT_TRUE(shelf) << "no pinned shelf whose crate a button lets in"; break;
        case Element::Guard: EXPECT_TRUE(guard) << "no moving guard a button takes away"; break;
        case Element::Roof: EXPECT_TRUE(roof) << "no roof a button lets in over a hostage"; break;
        case Element::Bar: EXPECT_TRUE(bar) << "no motor-driven bar"; break;
        case Element::All:
            EXPECT_TRUE(shelf && guard) << "the castle lacks its shelf or its guard";
            break;
    }
}

class Machine : public ::testing::TestWithParam<Family> {};

TEST_P(Machine, ItsElementIsThereAndItsMovesWinOnlyInTheirOrder) {
    const Family& f = GetParam();
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Composition c{f.templates, {}, f.chained, f.right};
        for (size_t k = 0; k < f.templates.size(); ++k) c.seeds.push_back(seed + 1000 * k);
        const rapidjson::Document entry = candidate(c, 0);
        ASSERT_TRUE(entry.IsObject());
        const rapidjson::Value& level = entry["j"];
        EXPECT_EQ(entry["tr"].GetInt(), f.par);
        expectElement(level, f.element);

        const rapidjson::Value& intended = entry["d"]["intended"];
        const rapidjson::Document won = levelruns::play(level, levelruns::text(intended), 360, f.par);
        ASSERT_TRUE(won.IsObject());
        EXPECT_TRUE(levelruns::readerLines(won).empty()) << levelruns::readerLines(won).front();
        EXPECT_EQ(levelruns::wins(won), 1);
        EXPECT_EQ(won["state"]["starCount"].GetInt(), 3);
        for (const auto& v : won["victims"].GetArray()) {
            if (v["kind"] == "enemy") EXPECT_TRUE(v["killed"].GetBool()) << v["i"].GetInt();
            if (v["kind"] == "hostage") EXPECT_FALSE(v["killed"].GetBool()) << "a hostage died";
        }

        if (f.par >= 2) {
            const rapidjson::Document alone = levelruns::play(level, reordered(intended, true), 360, f.par);
            ASSERT_TRUE(alone.IsObject());
            EXPECT_EQ(levelruns::wins(alone), 0) << "won without the first move";
        }
        if (f.element == Element::Roof && !f.chained) {
            // The beam cut before the roof is in comes down on the hostage too.
            const rapidjson::Document careless = levelruns::play(level, reordered(intended, false), 360, f.par);
            ASSERT_TRUE(careless.IsObject());
            EXPECT_EQ(levelruns::wins(careless), 0) << "won in the careless order";
            bool hostageKilled = false;
            for (const auto& v : careless["victims"].GetArray())
                hostageKilled = hostageKilled || (v["kind"] == "hostage" && v["killed"].GetBool());
            EXPECT_TRUE(hostageKilled);
        }
        if (f.element == Element::Bar) {
            // Cut at once, while the bar lies level, the crate lands on the bar.
            rapidjson::Document early;
            early.CopyFrom(intended, early.GetAllocator());
            early[0]["frames"] = 5;
            const rapidjson::Document blocked = levelruns::play(level, levelruns::text(early), 360, f.par);
            ASSERT_TRUE(blocked.IsObject());
            EXPECT_EQ(levelruns::wins(blocked), 0) << "the bar let an early crate through";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Generator, Machine,
    ::testing::Values(Family{{"hanging_shelf"}, false, levelgen::kProposedRight, 2, Element::Shelf},
                      Family{{"switch_guard"}, false, levelgen::kProposedRight, 2, Element::Guard},
                      Family{{"hostage_guard"}, false, levelgen::kProposedRight, 2, Element::Roof},
                      Family{{"motor_gate"}, false, levelgen::kProposedRight, 1, Element::Bar},
                      Family{{"switch_guard", "hanging_shelf"}, true, 210, 3, Element::Shelf},
                      Family{{"hanging_shelf", "switch_guard"}, true, 210, 3, Element::Guard},
                      Family{{"switch_guard", "hostage_guard"}, true, 210, 3, Element::Roof},
                      Family{{"tutorial_hanging_shelf"}, false, 0, 2, Element::Shelf},
                      Family{{"tutorial_switch_guard"}, false, 0, 2, Element::Guard},
                      Family{{"tutorial_hostage_guard"}, false, 0, 2, Element::Roof},
                      Family{{"tutorial_motor_gate"}, false, 0, 2, Element::Bar},
                      Family{{"finale_castle"}, false, 0, 3, Element::All}),
    familyName);

}  // namespace
