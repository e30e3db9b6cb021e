// The rules library level_assemble and the content test share: a level's figures from its pack
// entry, its solution shape, the distance between two layouts, the button corner, the page curve
// as committed, the page's order and the choice of a page from candidates.
#include "assets/levels/rules/LevelFacts.h"
#include "assets/levels/rules/PageChoice.h"
#include "assets/levels/rules/PageCurve.h"
#include "assets/levels/rules/PageOrder.h"
#include "assets/levels/rules/Variety.h"
#include "Templates.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

using levelrules::LevelFacts;

rapidjson::Document parse(const char* text) {
    rapidjson::Document doc;
    doc.Parse(text);
    EXPECT_FALSE(doc.HasParseError()) << text;
    return doc;
}

TEST(LevelFacts, ReadFromAPackEntry) {
    const rapidjson::Document entry = parse(R"({"tr": 2,
        "j": {"poly": [{"t": 0, "ce": [0, 250], "f": true, "i": 0}, {"t": 0, "ki": true, "ce": [-200, 190], "i": 1},
                       {"t": 0, "vi": true, "ce": [60, 190], "i": 2}, {"t": 0, "hs": true, "ce": [-40, 190], "i": 3}],
              "pins": [{"t": 3, "ce": [10, -150], "i": 4}]},
        "d": {"gen": {"templates": ["rope_crate", "cut_enemy"], "seeds": [3, 1003], "chained": true},
              "winFrame": 140,
              "checks": {"naive": 0.25, "effects": [["rope", "removed", "kill"], ["split"]]}}})");
    const LevelFacts f = levelrules::levelFacts(entry);
    EXPECT_EQ(f.par, 2);
    EXPECT_DOUBLE_EQ(f.naive, 0.25);
    EXPECT_EQ(f.winFrame, 140);
    EXPECT_EQ(f.effectsCount, 4);
    EXPECT_EQ(f.templates, (std::vector<std::string>{"rope_crate", "cut_enemy"}));
    EXPECT_EQ(f.mainFamily(), "rope_crate");
    EXPECT_TRUE(f.chained);
    EXPECT_EQ(f.shape, "RE-S");
    EXPECT_EQ(f.swordHeroes, 1);
    EXPECT_EQ(f.throwingHeroes, 0);
    EXPECT_EQ(f.hostages, 1);
    ASSERT_EQ(f.elements.size(), 5u);
    // Lists in name order: pins before poly.
    EXPECT_EQ(f.elements[0].list, "pins");
    EXPECT_FALSE(f.elements[1].character);
    EXPECT_TRUE(f.elements[2].hero);
    EXPECT_TRUE(f.elements[3].character);
}

TEST(LevelFacts, ThePlayersTriesAndTheButtonRuleAsTheSolverRecordedThem) {
    const rapidjson::Document entry = parse(R"({"tr": 2, "j": {},
        "d": {"checks": {"plain": {"tries": 4, "threeStarWins": 1},
                         "cutAll": {"won": true, "threeStars": false, "moves": 5},
                         "buttons": {"screens": ["320x568"], "breaches": ["enemy 4 under power-up at 540x960"]}}}})");
    const LevelFacts f = levelrules::levelFacts(entry);
    EXPECT_TRUE(f.triesRecorded);
    EXPECT_EQ(f.plainThreeStarWins, 1);
    EXPECT_TRUE(f.cutAllWon);
    EXPECT_FALSE(f.cutAllThreeStars);
    EXPECT_TRUE(f.buttonsMeasured);
    EXPECT_EQ(f.buttonBreaches, std::vector<std::string>{"enemy 4 under power-up at 540x960"});
    // A level solved before the tries were recorded.
    const LevelFacts old = levelrules::levelFacts(parse(R"({"tr": 1, "j": {}, "d": {"checks": {"naive": 0.1}}})"));
    EXPECT_FALSE(old.triesRecorded);
    EXPECT_FALSE(old.buttonsMeasured);
}

struct ShapeCase {
    const char* effects;
    const char* shape;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.effects; }

class SolutionShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(SolutionShape, KindsOfEachMoveInOrder) {
    const rapidjson::Document effects = parse(GetParam().effects);
    EXPECT_EQ(levelrules::solutionShape(effects), GetParam().shape);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SolutionShape,
    ::testing::Values(ShapeCase{R"([["rope", "removed", "hit", "switch"]])", "RWE"},
                      ShapeCase{R"([["kill", "trigger"]])", "BE"}, ShapeCase{R"([["split"], ["kill"]])", "S-E"},
                      ShapeCase{R"([["removed"], []])", "O-O"}, ShapeCase{R"([])", ""},
                      ShapeCase{R"([["switch", "split", "rope"]])", "RSW"}),
    [](const auto& info) {
        std::string name = *info.param.shape ? info.param.shape : "no_move";
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// A level of `templates` whose non-fixed elements sit at `centres`, beside the ground and hero.
LevelFacts laidOut(std::vector<std::string> templates, std::vector<std::pair<double, double>> centres,
                   bool chained = false) {
    LevelFacts f;
    f.templates = std::move(templates);
    f.chained = chained;
    levelrules::Element ground{"poly", 0, true, 0, 250};
    levelrules::Element hero{"poly", 0, true, -200, 190, true, true};
    f.elements = {ground, hero};
    for (const auto& [x, y] : centres) f.elements.push_back(levelrules::Element{"poly", 0, true, x, y});
    return f;
}

TEST(LevelDistance, MeanMoveOfTheElementsTheTemplatesPlace) {
    const LevelFacts a = laidOut({"rope_crate"}, {{10, 20}, {50, 190}});
    EXPECT_DOUBLE_EQ(levelrules::levelDistance(a, a), 0);
    // |10| + |5| and |0| + |0|, over two elements: the ground and hero are the same in every level.
    EXPECT_DOUBLE_EQ(levelrules::levelDistance(a, laidOut({"rope_crate"}, {{20, 25}, {50, 190}})), 7.5);
    EXPECT_EQ(levelrules::levelDistance(a, laidOut({"plank_drop"}, {{10, 20}, {50, 190}})), levelrules::kFar);
    EXPECT_EQ(levelrules::levelDistance(a, laidOut({"rope_crate"}, {{10, 20}, {50, 190}}, true)), levelrules::kFar);
    EXPECT_EQ(levelrules::levelDistance(a, laidOut({"rope_crate"}, {{10, 20}})), levelrules::kFar);
    LevelFacts otherList = a;
    otherList.elements[2].list = "pins";
    EXPECT_EQ(levelrules::levelDistance(a, otherList), levelrules::kFar);

    levelrules::VarietyRules rules;
    rules.nearDistance = 12;
    EXPECT_TRUE(levelrules::nearCopy(a, laidOut({"rope_crate"}, {{20, 25}, {50, 190}}), rules));
    EXPECT_FALSE(levelrules::nearCopy(a, laidOut({"rope_crate"}, {{40, 20}, {50, 190}}), rules));
}

TEST(PageCurve, TheCommittedTable) {
    levelrules::PageCurve curve;
    std::string error;
    ASSERT_TRUE(levelrules::loadPageCurve(GAME_PAGE_CURVE, curve, error)) << error;
    EXPECT_EQ(curve.worldSize(0), 420);
    EXPECT_EQ(curve.worldSize(1), 192);
    EXPECT_EQ(curve.mainFamilyCap(0), 25);
    EXPECT_EQ(curve.mainFamilyCap(1), 11);
    EXPECT_EQ(curve.mostlyAtLeast(0, 0), 15);
    EXPECT_EQ(curve.mostlyAtLeast(0, 5), 0);  // no "mostly": the par range is all
    // A page may use what it and the earlier pages of its world add, nothing later.
    const std::set<std::string> page2 = curve.allowedFamilies(0, 2);
    EXPECT_TRUE(page2.count("rope_crate") && page2.count("pin_split") && page2.count("tutorial_inverse"));
    EXPECT_FALSE(page2.count("inverse_lift"));
    EXPECT_FALSE(page2.count("throw_direct"));
    // Every row of both worlds, in page order, the par within the ranges the levels can have.
    for (int world : {0, 1}) {
        const levelrules::WorldCurve* w = curve.world(world);
        ASSERT_NE(w, nullptr);
        for (size_t k = 0; k < w->pages.size(); ++k) {
            EXPECT_EQ(w->pages[k].page, static_cast<int>(k));
            EXPECT_GE(w->pages[k].parLow, 1);
            for (const levelrules::Intro& intro : w->pages[k].intros) EXPECT_LT(intro.at, w->levelsPerPage);
        }
    }
    // The player's tries: no plain-move win from page 2; cut-all has no ceiling yet on any page.
    EXPECT_EQ(curve.variety.plainWinsFrom, 2);
    for (int world : {0, 1}) {
        for (const levelrules::PageRow& row : curve.world(world)->pages) EXPECT_DOUBLE_EQ(row.cutAll, 1.0);
    }
    EXPECT_FALSE(levelrules::loadPageCurve(std::string(GAME_PAGE_CURVE) + ".missing", curve, error));
}

// A hand-edited curve is outside input: a hostile nesting is refused with the game's line, not
// parsed by recursion until the stack runs out.
TEST(PageCurve, RefusesADeeplyNestedFile) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("page-curve-deep-" + std::to_string(::getpid()) + ".json")).string();
    std::ofstream(path) << "{\"worlds\": " << std::string(1000000, '[') << std::string(1000000, ']') << "}";
    levelrules::PageCurve curve;
    std::string error;
    EXPECT_FALSE(levelrules::loadPageCurve(path, curve, error));
    EXPECT_EQ(error, path + " is not a page curve: nested deeper than 512 arrays or objects (offset 522)");
    std::filesystem::remove(path);
}

// Each template of a world is brought in on one page of its world's curve, and the curve names
// no family the generator does not have.
TEST(PageCurve, BringsInEveryTemplateOfItsWorldOnce) {
    levelrules::PageCurve curve;
    std::string error;
    ASSERT_TRUE(levelrules::loadPageCurve(GAME_PAGE_CURVE, curve, error)) << error;
    std::map<std::string, int> added;  // family → times the curve adds it
    for (const levelrules::WorldCurve& w : curve.worlds) {
        for (const levelrules::PageRow& row : w.pages) {
            for (const std::string& family : row.adds) {
                ++added[family];
                const levelgen::Template* t = levelgen::findTemplate(family);
                EXPECT_TRUE(t && t->world == w.world) << family << " (world " << w.world << ", page " << row.page << ")";
            }
            for (const levelrules::Intro& intro : row.intros) {
                for (const std::string& family : intro.templates)
                    EXPECT_TRUE(curve.allowedFamilies(w.world, row.page).count(family)) << "intro " << family;
            }
        }
    }
    for (const levelgen::Template& t : levelgen::templates()) EXPECT_EQ(added[t.name], 1) << t.name;
}

TEST(PageName, OnlyTheWorldsPageNames) {
    int world = -1, page = -1;
    EXPECT_TRUE(levelrules::parsePageName("world1-11", world, page));
    EXPECT_EQ(world, 1);
    EXPECT_EQ(page, 11);
    for (const char* bad : {"world1-", "world0-3x", "world00-3", "world0-03", "levels", "world-1-2"})
        EXPECT_FALSE(levelrules::parsePageName(bad, world, page)) << bad;
}

// Levels with difficulty rising with their index (par, then a lower naive share).
std::vector<LevelFacts> rising(int count, const std::vector<std::string>& families) {
    std::vector<LevelFacts> out;
    for (int k = 0; k < count; ++k) {
        LevelFacts f;
        f.par = 1 + k / 8;
        f.naive = 0.5 - 0.05 * (k % 8);
        f.templates = {families[static_cast<size_t>(k) % families.size()]};
        out.push_back(f);
    }
    return out;
}

std::vector<const LevelFacts*> pointers(const std::vector<LevelFacts>& levels) {
    std::vector<const LevelFacts*> out;
    for (const LevelFacts& l : levels) out.push_back(&l);
    return out;
}

TEST(PageOrder, RisesInWavesAndEndsOnTheHardest) {
    // Shuffled, so the order is the page order's own.
    std::vector<LevelFacts> levels = rising(20, {"a", "b", "c", "d", "e", "f", "g"});
    std::reverse(levels.begin(), levels.end());
    std::swap(levels[3], levels[11]);
    const std::vector<const LevelFacts*> page = pointers(levels);
    const std::vector<int> order = levelrules::orderPage(page, {}, "");
    ASSERT_EQ(order.size(), 20u);
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 20u);
    auto at = [&](size_t k) { return page[static_cast<size_t>(order[k])]; };
    for (size_t k = 0; k + 1 < order.size(); ++k) EXPECT_TRUE(levelrules::easier(*at(k), *at(19))) << k;
    // Each wave's hardest is followed by an easier level; between, the page rises.
    int dips = 0;
    for (size_t k = 0; k + 1 < order.size(); ++k) dips += levelrules::easier(*at(k + 1), *at(k)) ? 1 : 0;
    EXPECT_EQ(dips, 3);
    double firstHalf = 0, secondHalf = 0;
    for (size_t k = 0; k < 10; ++k) {
        firstHalf += at(k)->par - at(k)->naive;
        secondHalf += at(k + 10)->par - at(k + 10)->naive;
    }
    EXPECT_LT(firstHalf, secondHalf);
    for (size_t k = 1; k < order.size(); ++k) EXPECT_NE(at(k)->mainFamily(), at(k - 1)->mainFamily()) << k;
}

TEST(PageOrder, FixedEntriesAndNeighbours) {
    std::vector<LevelFacts> levels = rising(8, {"a", "a", "b", "c"});
    const std::vector<const LevelFacts*> page = pointers(levels);
    // The easiest is the intro at entry 2; the page before ended on a level of family "b".
    const std::vector<int> order = levelrules::orderPage(page, {{2, 0}}, "b");
    ASSERT_EQ(order.size(), 8u);
    EXPECT_EQ(order[2], 0);
    EXPECT_EQ(order[7], 7);
    EXPECT_NE(page[static_cast<size_t>(order[0])]->mainFamily(), "b");
    for (size_t k = 1; k < order.size(); ++k)
        EXPECT_NE(page[static_cast<size_t>(order[k])]->mainFamily(), page[static_cast<size_t>(order[k - 1])]->mainFamily());
    // The page after begins on the family of one of the two hardest: the other ends this page.
    std::vector<LevelFacts> tied = rising(6, {"a", "b", "c"});
    tied.push_back(tied.back());
    tied.back().templates = {"d"};
    for (const char* after : {"c", "d"}) {
        const std::vector<int> ends = levelrules::orderPage(pointers(tied), {}, "", after);
        ASSERT_EQ(ends.size(), 7u) << after;
        EXPECT_EQ(tied[static_cast<size_t>(ends.back())].mainFamily(), after == std::string("c") ? "d" : "c");
    }
    // Six of one family among eight cannot keep apart.
    std::vector<LevelFacts> crowded = rising(8, {"a", "a", "b", "a", "c", "a"});
    EXPECT_TRUE(levelrules::orderPage(pointers(crowded), {}, "").empty());
}

// A curve of one world of pages of `perPage` levels.
levelrules::PageCurve smallCurve(int perPage) {
    levelrules::PageCurve curve;
    levelrules::WorldCurve world;
    world.world = 0;
    world.levelsPerPage = perPage;
    levelrules::PageRow first;
    first.page = 0;
    first.parLow = 1;
    first.parHigh = 3;
    first.naive = 0.5;
    first.adds = {"a", "b", "c", "d", "e", "intro"};
    first.intros = {levelrules::Intro{1, {"intro"}}};
    world.pages = {first, levelrules::PageRow{1, 1, 3, false, 1, 1, 0.5, {}, {}}};
    curve.worlds = {world};
    curve.variety = levelrules::VarietyRules{12, 0, 3, 0.5, 2};
    return curve;
}

levelrules::Candidate candidate(int id, const std::string& family, int par, double naive, const std::string& shape,
                                double x) {
    levelrules::Candidate c;
    c.id = id;
    c.accepted = true;
    c.facts = laidOut({family}, {{x, 0}});
    c.facts.par = par;
    c.facts.naive = naive;
    c.facts.shape = shape;
    return c;
}

struct TriesRuleCase {
    const char* what;
    int page;
    std::vector<std::string> templates;
    bool recorded;
    int plainWins;
    std::vector<std::string> breaches;
    std::vector<std::string> broken;
};

TEST(LevelRules, ThePlayersTriesAndTheButtons) {
    levelrules::PageCurve curve = smallCurve(6);
    curve.worlds[0].pages.push_back(levelrules::PageRow{2, 1, 3, false, 1, 1, 0.5, {}, {levelrules::Intro{0, {"intro"}}}});
    curve.variety.plainWinsFrom = 2;
    const TriesRuleCase cases[] = {
        {"a plain-move win from page 2", 2, {"a"}, true, 1, {}, {"won with three stars by one plain move"}},
        {"a plain-move win before page 2", 1, {"a"}, true, 2, {}, {}},
        {"an introduction won by its plain move", 2, {"intro"}, true, 1, {}, {}},
        {"no plain move wins", 2, {"a"}, true, 0, {}, {}},
        {"solved before the tries were recorded", 2, {"a"}, false, 0, {}, {}},
        {"a body under a button", 1, {"a"}, true, 0, {"enemy 3 under power-up at 540x960"},
         {"under a button: enemy 3 under power-up at 540x960"}},
    };
    for (const TriesRuleCase& c : cases) {
        LevelFacts f = laidOut(c.templates, {{0, 0}});
        f.par = 1;
        f.triesRecorded = c.recorded;
        f.plainThreeStarWins = c.plainWins;
        f.buttonBreaches = c.breaches;
        EXPECT_EQ(levelrules::levelRuleBreaks(f, curve, 0, c.page), c.broken) << c.what;
    }
}

// Cut-all wins on at most the page's share of its levels: two of six here.
TEST(PageChoice, CutAllWinsOnNoMoreThanThePagesShare) {
    levelrules::PageCurve curve = smallCurve(6);
    curve.worlds[0].pages[0].intros.clear();
    curve.worlds[0].pages[0].cutAll = 0.34;
    curve.variety.familiesPerPage = 0;
    curve.variety.sameShapePerPage = 6;
    std::vector<levelrules::Candidate> pool;
    const char* families[] = {"a", "b", "c", "d", "e", "intro"};
    for (int k = 0; k < 10; ++k) {
        pool.push_back(candidate(k, families[k % 6], 1 + k % 3, 0.1, "E", 60.0 * k));
        pool.back().facts.triesRecorded = true;
        pool.back().facts.cutAllWon = k < 6;
    }
    const levelrules::PageChoice choice = levelrules::choosePage(pool, curve, 0, 0, 6, {});
    ASSERT_EQ(choice.chosen.size(), 6u) << choice.report;
    int cutAll = 0;
    for (int k : choice.chosen) cutAll += pool[static_cast<size_t>(k)].facts.cutAllWon ? 1 : 0;
    EXPECT_EQ(cutAll, 2);
}

// A row that asks for chains gets them first, up to its share, where they fit; a row that asks
// for none takes the candidates proposed first, here the plain ones.
TEST(PageChoice, ChainsFirstUpToThePagesShare) {
    const char* families[] = {"a", "b", "c", "d", "e"};
    std::vector<levelrules::Candidate> pool;
    for (int k = 0; k < 12; ++k) {
        pool.push_back(candidate(k, families[k % 5], 1 + k % 3, 0.1, "E", 60.0 * k));
        pool.back().facts.chained = k >= 6;
    }
    for (const double share : {0.0, 0.5}) {
        SCOPED_TRACE("share " + std::to_string(share));
        levelrules::PageCurve curve = smallCurve(6);
        curve.worlds[0].pages[0].intros.clear();
        curve.worlds[0].pages[0].chained = share;
        curve.variety.familiesPerPage = 0;
        curve.variety.sameShapePerPage = 6;
        const levelrules::PageChoice choice = levelrules::choosePage(pool, curve, 0, 0, 6, {});
        ASSERT_EQ(choice.chosen.size(), 6u) << choice.report;
        int chains = 0;
        for (int k : choice.chosen) chains += pool[static_cast<size_t>(k)].facts.chained ? 1 : 0;
        if (share > 0) {
            EXPECT_GE(chains, 3);
        } else {
            EXPECT_EQ(chains, 0);
        }
    }
}

TEST(PageChoice, IntroAtItsEntryAndTheRestByTheRules) {
    const levelrules::PageCurve curve = smallCurve(6);
    std::vector<levelrules::Candidate> pool = {
        candidate(0, "a", 1, 0.2, "R", 0),    candidate(1, "a", 1, 0.2, "R", 5),  // near copies: one at most
        candidate(2, "b", 4, 0.1, "E", 0),    // par above the row
        candidate(3, "c", 2, 0.6, "E", 0),    // naive share above the ceiling
        candidate(4, "zzz", 1, 0.1, "E", 0),  // not a family of the page
        candidate(5, "b", 2, 0.1, "S", 0),    candidate(6, "c", 2, 0.0, "E", 100),
        candidate(7, "d", 1, 0.3, "E", 0),    candidate(8, "intro", 1, 0.9, "R", 0),
        candidate(9, "e", 3, 0.0, "S-E", 0),  candidate(10, "b", 1, 0.1, "E", 200),
    };
    const levelrules::PageChoice choice = levelrules::choosePage(pool, curve, 0, 0, 6, {});
    ASSERT_EQ(choice.chosen.size(), 6u) << choice.report;
    EXPECT_EQ(choice.chosen[1], 8);  // the intro
    EXPECT_EQ(choice.chosen[5], 9);  // the hardest last
    const std::set<int> chosen(choice.chosen.begin(), choice.chosen.end());
    for (int out : {2, 3, 4}) EXPECT_FALSE(chosen.count(out)) << out;
    EXPECT_FALSE(chosen.count(0) && chosen.count(1));
    // At most two levels of one shape ("E": 6, 7, 10).
    EXPECT_LE(chosen.count(6) + chosen.count(7) + chosen.count(10), 2u);
}

TEST(PageChoice, AnotherSetWhereTheFirstStarves) {
    levelrules::PageCurve curve = smallCurve(2);
    curve.worlds[0].pages[0].intros.clear();
    curve.variety.familiesPerPage = 0;
    curve.variety.sameShapePerPage = 1;
    // The first proposed leaves nothing beside it: the other of its shape, and a near copy of it.
    const std::vector<levelrules::Candidate> pool = {candidate(0, "a", 1, 0.1, "R", 0), candidate(1, "b", 1, 0.1, "R", 0),
                                                     candidate(2, "a", 1, 0.2, "E", 4)};
    const levelrules::PageChoice choice = levelrules::choosePage(pool, curve, 0, 0, 2, {});
    ASSERT_EQ(choice.chosen.size(), 2u) << choice.report;
    EXPECT_EQ(std::set<int>(choice.chosen.begin(), choice.chosen.end()), (std::set<int>{1, 2}));
}

TEST(PageChoice, AStarvedPageNamesItsRules) {
    const levelrules::PageCurve curve = smallCurve(4);
    std::vector<levelrules::Candidate> pool = {
        candidate(0, "intro", 1, 0.4, "R", 0), candidate(1, "a", 5, 0.1, "E", 0),
        candidate(2, "b", 1, 0.9, "E", 0),     candidate(3, "c", 1, 0.1, "E", 0),
        candidate(4, "d", 1, 0.1, "E", 50),    candidate(5, "e", 1, 0.1, "E", 90),
    };
    pool.push_back(pool[3]);
    pool.back().accepted = false;
    levelrules::PageChoice choice = levelrules::choosePage(pool, curve, 0, 0, 4, {});
    EXPECT_TRUE(choice.chosen.empty());
    for (const char* line : {"par outside the page's range: 1", "naive share above the ceiling: 1",
                             "rejected by the solver: 1", "solution shape on sameShapePerPage levels: 1"})
        EXPECT_NE(choice.report.find(line), std::string::npos) << line << " in\n" << choice.report;

    // The world's other pages count: a family at its share of the world is left out, and a level
    // near one of theirs.
    levelrules::WorldSoFar around;
    around.levels = {laidOut({"c"}, {{0, 0}}), laidOut({"c"}, {{30, 0}}), laidOut({"d"}, {{52, 0}})};
    pool = {candidate(0, "intro", 1, 0.4, "R", 0), candidate(1, "c", 1, 0.1, "E", 15),
            candidate(2, "d", 1, 0.1, "E", 50), candidate(3, "e", 1, 0.1, "S", 0)};
    levelrules::PageCurve tight = smallCurve(4);
    tight.variety.mainShare = 0.25;  // two levels of eight
    choice = levelrules::choosePage(pool, tight, 0, 0, 4, around);
    EXPECT_TRUE(choice.chosen.empty());
    EXPECT_NE(choice.report.find("main family at the world's share: 1"), std::string::npos) << choice.report;
    EXPECT_NE(choice.report.find("a near copy of a level of the world's other pages: 1"), std::string::npos)
        << choice.report;

    // The intro's only candidate takes too many strokes (its naive share is its own: its plain
    // move is what it teaches).
    pool = {candidate(0, "intro", 4, 0.8, "R", 0), candidate(1, "a", 1, 0.4, "R", 0)};
    choice = levelrules::choosePage(pool, curve, 0, 0, 4, {});
    EXPECT_TRUE(choice.chosen.empty());
    EXPECT_NE(choice.report.find("candidate 0: par 4"), std::string::npos) << choice.report;
    EXPECT_EQ(choice.report.find("naive"), std::string::npos) << choice.report;
    EXPECT_EQ(choice.report.find("would fit"), std::string::npos) << choice.report;
    // No intro candidate.
    pool = {candidate(0, "a", 1, 0.4, "R", 0)};
    choice = levelrules::choosePage(pool, curve, 0, 0, 4, {});
    EXPECT_NE(choice.report.find("no candidate for the intro at entry 1 (intro, 0 solved)"), std::string::npos)
        << choice.report;
}

}  // namespace
