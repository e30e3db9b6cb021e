// The level generator: every template makes well-formed levels that settle without a kill, the
// same record makes the same bytes, and every committed pack is what its levels' records make.
#include "ComposedCandidate.h"
#include "LevelRuns.h"

#include "Composition.h"
#include "Flavour.h"
#include "Pages.h"
#include "Templates.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <set>
#include <sstream>

namespace {

using levelgen::Composition;
using levelgen::Template;

constexpr int kSeeds = 20;

using levelgen_test::candidate;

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
    for (const char* name :
         {"swing_weight", "mover_ride", "motor_paddle", "switch_release", "throw_mover", "throw_swing_cut"}) {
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

namespace fs = std::filesystem;

std::vector<std::string> committedPacks() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& file : fs::directory_iterator(GAME_LEVEL_PACKS, ec)) {
        if (file.path().extension() == ".json") names.push_back(file.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class CommittedPack : public ::testing::TestWithParam<std::string> {};

// Each committed level is the one its own generation record makes, and it has been through the
// solver: its checks say it was accepted at the three screens, par counts the strokes or throws
// of the recorded solution, never more than the template intended, and each has its effects. A
// page with its records in the generator's page list holds them in that order.
TEST_P(CommittedPack, EveryLevelIsWhatItsGenerationRecordMakes) {
    const std::string name = GetParam();
    int world = -1, page = -1;
    ASSERT_EQ(std::sscanf(name.c_str(), "world%d-%d", &world, &page), 2) << name << " is not a world page's pack";
    const rapidjson::Document pack = readPack(name);
    ASSERT_TRUE(pack.IsObject() && pack.HasMember("cs") && pack["cs"].IsArray());
    const auto& cs = pack["cs"];
    const levelgen::Page* listed = levelgen::findPage(name);
    if (listed) {
        EXPECT_EQ(listed->world, world);
        EXPECT_EQ(cs.Size(), listed->levels.size());
    }
    for (rapidjson::SizeType k = 0; k < cs.Size(); ++k) {
        SCOPED_TRACE("entry " + std::to_string(k));
        ASSERT_TRUE(cs[k].IsObject() && cs[k].HasMember("d") && cs[k]["d"].IsObject());
        const rapidjson::Value& d = cs[k]["d"];
        ASSERT_TRUE(d.HasMember("gen")) << "no generation record";
        Composition composition;
        std::string why;
        ASSERT_TRUE(levelgen::compositionFromRecord(d["gen"], composition, why))
            << why << ": " << levelruns::text(d["gen"]);
        const rapidjson::Document made = candidate(composition, world);
        ASSERT_TRUE(made.IsObject());
        EXPECT_EQ(levelruns::text(cs[k]["j"]), levelruns::text(made["j"]));
        EXPECT_EQ(levelruns::text(d["gen"]), levelruns::text(made["d"]["gen"]));
        if (listed && k < listed->levels.size()) {
            EXPECT_EQ(levelruns::text(d["gen"]), levelruns::text(candidate(listed->levels[k], world)["d"]["gen"]))
                << "not the page list's record";
        }
        ASSERT_TRUE(d.HasMember("checks") && d["checks"].IsObject()) << "not solved";
        EXPECT_TRUE(d["checks"]["accepted"].GetBool());
        EXPECT_EQ(levelruns::text(d["checks"]["screens"]), R"(["320x568","540x960","1080x2340"])");
        int actions = 0;
        for (const auto& step : d["solution"].GetArray()) actions += step.HasMember("stroke") || step.HasMember("throw");
        EXPECT_EQ(cs[k]["tr"].GetInt(), actions);
        EXPECT_GE(actions, 1);
        EXPECT_LE(actions, made["tr"].GetInt());
        EXPECT_EQ(static_cast<int>(d["checks"]["effects"].Size()), actions);
    }
}

std::string packTestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Generator, CommittedPack, ::testing::ValuesIn(committedPacks()), packTestName);

// Every page the generator lists is committed (and so checked above).
TEST(Generator, EveryListedPageIsCommitted) {
    const std::vector<std::string> packs = committedPacks();
    for (const levelgen::Page& page : levelgen::pages())
        EXPECT_TRUE(std::find(packs.begin(), packs.end(), page.name) != packs.end()) << page.name;
}

// Chained instances: the first one's falling crate presses a button that makes the next one's
// support vanish, so that its one stroke or throw wins the whole level; without it nothing moves.
struct Chain {
    std::vector<std::string> templates;
    int world;
};

class ChainedLevel : public ::testing::TestWithParam<Chain> {};

TEST_P(ChainedLevel, TheFirstInstancesResultSetsOffTheNext) {
    const Chain& chain = GetParam();
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Composition c{chain.templates, {}, true};
        for (size_t k = 0; k < chain.templates.size(); ++k) c.seeds.push_back(seed + 1000 * k);
        const rapidjson::Document entry = candidate(c, chain.world);
        ASSERT_TRUE(entry.IsObject());
        EXPECT_EQ(entry["tr"].GetInt(), 1);
        EXPECT_TRUE(entry["d"]["gen"]["chained"].GetBool());
        // One button for each link, each controlling a body of the instance after it.
        const rapidjson::Value& level = entry["j"];
        ASSERT_EQ(level["switches"].Size(), chain.templates.size() - 1);
        for (const auto& button : level["switches"].GetArray()) EXPECT_EQ(button["swi"].Size(), 1u);

        const rapidjson::Document won = levelruns::playToWin(level, levelruns::text(entry["d"]["intended"]), 300, 1);
        ASSERT_TRUE(won.IsObject());
        EXPECT_TRUE(levelruns::readerLines(won).empty()) << levelruns::readerLines(won).front();
        EXPECT_EQ(levelruns::wins(won), 1);
        EXPECT_EQ(won["state"][chain.world == 0 ? "strokesUsed" : "shotCount"].GetInt(), 1);
        EXPECT_GE(won["state"]["killCount"].GetInt(), 1);
        const rapidjson::Document idle = levelruns::play(level, "[]", 300, 1, {320, 568}, false);
        ASSERT_TRUE(idle.IsObject());
        EXPECT_EQ(levelruns::wins(idle), 0);
        EXPECT_EQ(idle["state"]["killCount"].GetInt(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Generator, ChainedLevel,
                         ::testing::Values(Chain{{"rope_crate", "rope_crate"}, 0},
                                           Chain{{"rope_crate", "plank_drop"}, 0},
                                           Chain{{"throw_rope", "throw_rope"}, 1},
                                           Chain{{"throw_rope", "throw_trapdoor"}, 1}),
                         [](const auto& info) {
                             std::string name;
                             for (const std::string& t : info.param.templates) name += (name.empty() ? "" : "_to_") + t;
                             return name;
                         });

// The levels laid out to bring a mechanic in, and the family that puts a hostage beside a star's
// target: the one stroke or throw they were made for wins within the solver's five seconds after
// it, kills every enemy, and spares every hostage (a hostage level is lost with one of them).
struct Introduction {
    const char* name;
    uint64_t seed;
};

class IntroductionLevel : public ::testing::TestWithParam<Introduction> {};

TEST_P(IntroductionLevel, ItsOneMoveWinsAndSparesTheHostages) {
    const Template* t = levelgen::findTemplate(GetParam().name);
    ASSERT_NE(t, nullptr);
    const rapidjson::Document entry = candidate(Composition{{t->name}, {GetParam().seed}}, t->world);
    ASSERT_TRUE(entry.IsObject());
    EXPECT_EQ(entry["tr"].GetInt(), 1);
    const rapidjson::Document won = levelruns::play(entry["j"], levelruns::text(entry["d"]["intended"]), 300, 1);
    ASSERT_TRUE(won.IsObject());
    EXPECT_TRUE(levelruns::readerLines(won).empty()) << levelruns::readerLines(won).front();
    EXPECT_EQ(levelruns::wins(won), 1);
    EXPECT_EQ(won["state"][t->world == 0 ? "strokesUsed" : "shotCount"].GetInt(), 1);
    int enemies = 0, hostages = 0;
    for (const auto& v : won["victims"].GetArray()) {
        const std::string kind = v["kind"].GetString();
        enemies += kind == "enemy";
        hostages += kind == "hostage";
        EXPECT_EQ(v["killed"].GetBool(), kind == "enemy") << kind << " " << v["i"].GetInt();
    }
    EXPECT_GE(enemies, 1);
    if (std::string(t->name).find("hostage") != std::string::npos) {
        EXPECT_EQ(hostages, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Generator, IntroductionLevel,
                         ::testing::Values(Introduction{"tutorial_inverse", 1}, Introduction{"tutorial_motor", 1},
                                           Introduction{"tutorial_throw_hostage", 1},
                                           Introduction{"tutorial_throw_hostage_rope", 1},
                                           Introduction{"throw_hostage_beside", 2},
                                           Introduction{"throw_hostage_beside", 3},
                                           Introduction{"throw_hostage_beside", 4}),
                         [](const auto& info) {
                             return std::string(info.param.name) + "_seed_" + std::to_string(info.param.seed);
                         });

// A template takes only the places in a chain it has a link for: a cut enemy hands nothing on.
TEST(Generator, AChainOfTemplatesWithoutLinksIsRefused) {
    rapidjson::Document doc;
    rapidjson::Value entry;
    std::string error;
    EXPECT_FALSE(levelgen::composeCandidate(Composition{{"cut_enemy", "rope_crate"}, {1, 1}, true}, 0, entry,
                                            doc.GetAllocator(), error));
    EXPECT_NE(error.find("\"cut_enemy\" cannot take place 0"), std::string::npos) << error;
    EXPECT_FALSE(levelgen::composeCandidate(Composition{{"rope_crate"}, {1}, true}, 0, entry, doc.GetAllocator(), error));
}

// A new page's levels lean towards its theme: the pirate page hangs more on ropes, the laboratory
// page has more switches and motors, than a page without a flavour; the same seed proposes the
// same level, and every proposal makes a level.
TEST(Generator, APagesThemeFlavoursTheLevelsProposedForIt) {
    // The themes the game gives these pages of the classic world.
    const int plain = 2, pirate = 6, laboratory = 19;
    EXPECT_EQ(levelgen::flavourForTheme(levelgen::pageTheme(0, plain), 0).name, "");
    EXPECT_EQ(levelgen::flavourForTheme(levelgen::pageTheme(0, pirate), 0).name, "pirate");
    EXPECT_EQ(levelgen::flavourForTheme(levelgen::pageTheme(0, laboratory), 0).name, "laboratory");
    EXPECT_EQ(levelgen::flavourForTheme(levelgen::pageTheme(1, pirate), 1).name, "pirate");

    struct Counts {
        int ropes = 0, machines = 0, chains = 0;
    };
    auto count = [](int world, int page) {
        Counts n;
        for (uint64_t seed = 1; seed <= 200; ++seed) {
            const Composition c = levelgen::proposeComposition(world, page, seed);
            const Composition again = levelgen::proposeComposition(world, page, seed);
            EXPECT_EQ(c.templates, again.templates);
            EXPECT_EQ(c.seeds, again.seeds);
            const rapidjson::Document entry = candidate(c, world);
            if (!entry.IsObject()) continue;
            const rapidjson::Value& level = entry["j"];
            for (const auto& pin : level["pins"].GetArray()) {
                n.ropes += pin["t"].GetInt() == 3;
                n.machines += pin.HasMember("m") || pin["t"].GetInt() == 5;
            }
            n.machines += static_cast<int>(level["switches"].Size());
            n.chains += c.chained;
        }
        return n;
    };
    const Counts none = count(0, plain), ropes = count(0, pirate), lab = count(0, laboratory);
    EXPECT_GT(ropes.ropes, none.ropes * 5 / 4) << ropes.ropes << " ropes against " << none.ropes;
    EXPECT_GT(lab.machines, none.machines * 3 / 2) << lab.machines << " switches and motors against " << none.machines;
    EXPECT_GT(lab.chains + ropes.chains, 0);
    const Counts throwingPirate = count(1, pirate), throwingPlain = count(1, plain);
    EXPECT_GT(throwingPirate.ropes, throwingPlain.ropes * 5 / 4);
}

// A page's families (the page curve's): its proposals draw those alone, and the ones that fit.
TEST(Generator, ProposalsDrawOnlyThePagesFamilies) {
    const std::set<std::string> allowed = {"rope_crate", "cut_enemy", "plank_drop", "decoy_fixed_block"};
    std::set<std::string> drawn;
    for (uint64_t seed = 1; seed <= 100; ++seed) {
        const Composition c = levelgen::proposeComposition(0, 6, seed, &allowed);
        ASSERT_FALSE(c.templates.empty());
        for (const std::string& t : c.templates) {
            EXPECT_TRUE(allowed.count(t)) << "seed " << seed << ": " << t;
            drawn.insert(t);
        }
        EXPECT_TRUE(candidate(c, 0).IsObject()) << "seed " << seed;
    }
    EXPECT_EQ(drawn, allowed);
}

// Introductions and finales are laid by hand at their entries: a late page that allows them
// never proposes one as a puzzle of its own, or beside another.
TEST(Generator, ProposalsLeaveTheHandLaidLevelsOut) {
    std::set<std::string> allowed;
    for (const levelgen::Template& t : levelgen::templates()) {
        if (t.world == 0) allowed.insert(t.name);
    }
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        const Composition c = levelgen::proposeComposition(0, 19, seed, &allowed);
        for (const std::string& t : c.templates) {
            EXPECT_NE(t.rfind("finale_", 0), 0u) << "seed " << seed << ": " << t;
            EXPECT_NE(t.rfind("tutorial_", 0), 0u) << "seed " << seed << ": " << t;
        }
    }
}

// Classic positions 0, 1, 3, 4 and 5 show the finger's stroke; that stroke alone wins each, and
// it is the level's recorded solution.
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
    // The solver kept it as the level's recorded solution.
    const rapidjson::Document pages = readPack("world0-0");
    ASSERT_TRUE(pages.IsObject() && pages["cs"].Size() > static_cast<unsigned>(t.position));
    const rapidjson::Value& entry = pages["cs"][t.position];
    EXPECT_EQ(entry["tr"].GetInt(), 1);
    std::string recorded;
    for (const auto& step : entry["d"]["solution"].GetArray()) {
        if (step.HasMember("stroke")) recorded += levelruns::text(step["stroke"]);
    }
    std::ostringstream finger;
    finger << "[" << t.x0 << ".0," << t.y0 << ".0," << t.x1 << ".0," << t.y1 << ".0]";
    EXPECT_EQ(recorded, finger.str());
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

namespace {

// An assembled pack handed to --remake is a file from outside: a hostile nesting is refused with
// the game's line and the usage status, not parsed by recursion until the stack runs out.
TEST(GeneratorProgram, RemakeRefusesADeeplyNestedPack) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("generator-deep-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string pack = (folder / "deep.json").string();
    std::ofstream(pack) << "{\"cs\": " << std::string(1000000, '[') << std::string(1000000, ']') << "}";
    const std::string command = std::string(GAME_LEVEL_GENERATOR) + " --page world0-0 --remake " + pack +
                                " --out " + (folder / "out.json").string() + " 2>&1";
    FILE* program = ::popen(command.c_str(), "r");
    ASSERT_NE(program, nullptr);
    std::string said;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, program)) > 0;) said.append(buffer, n);
    const int status = ::pclose(program);
    ASSERT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(said.substr(0, said.find('\n')),
              "level_generator: " + pack + " is not a level pack: nested deeper than 512 arrays or objects (offset 518)");
    EXPECT_FALSE(std::filesystem::exists(folder / "out.json"));
    std::filesystem::remove_all(folder);
}

}  // namespace
