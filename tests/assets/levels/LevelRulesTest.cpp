// The rules library level_assemble and the content test share: a level's figures from its pack
// entry, its solution shape, the distance between two layouts, the button corner, the page curve
// as committed, the page's order and the choice of a page from candidates.
#include "assets/levels/rules/LevelFacts.h"
#include "assets/levels/rules/PageChoice.h"
#include "assets/levels/rules/PageCurve.h"
#include "assets/levels/rules/PageGates.h"
#include "assets/levels/rules/PageOrder.h"
#include "assets/levels/rules/Variety.h"
#include "Templates.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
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
    // A main family on at most 6 % of its world.
    EXPECT_EQ(curve.mainFamilyCap(0), 25);
    EXPECT_EQ(curve.mainFamilyCap(1), 11);
    EXPECT_DOUBLE_EQ(curve.variety.nearDistance, 40);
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
    // The player's tries: no plain-move win from page 2; cut-all three-star wins on at most a
    // quarter of a middle page and a tenth of a late one. Late pages are half chains and end on a
    // finale of par 3-5; late classic par is 2-4, more than half at 3. A row a merge left without
    // its gates' members would let its page off them.
    EXPECT_EQ(curve.variety.plainWinsFrom, 2);
    struct Span {
        int world, from, to;
        double cutAll;
        bool late;
    };
    for (const Span& span : {Span{0, 0, 4, 1.0, false}, Span{0, 5, 10, 0.25, false}, Span{0, 11, 20, 0.1, true},
                             Span{1, 0, 2, 1.0, false}, Span{1, 3, 5, 0.25, false}, Span{1, 6, 11, 0.1, true}}) {
        for (int page = span.from; page <= span.to; ++page) {
            SCOPED_TRACE(levelrules::pageName(span.world, page));
            const levelrules::PageRow& row = *curve.row(span.world, page);
            EXPECT_DOUBLE_EQ(row.cutAll, span.cutAll);
            EXPECT_DOUBLE_EQ(row.chained, span.late ? 0.5 : 0.0);
            EXPECT_EQ(row.hasFinale, span.late);
            if (span.late) {
                EXPECT_EQ(std::make_pair(row.finaleLow, row.finaleHigh), std::make_pair(3, 5));
            }
            if (span.late && span.world == 0) {
                EXPECT_EQ(std::make_pair(row.parLow, row.parHigh), std::make_pair(2, 4));
                EXPECT_EQ(std::make_pair(row.mostlyLow, row.mostlyHigh), std::make_pair(3, 3));
                EXPECT_EQ(curve.mostlyAtLeast(0, page), 11);
            }
        }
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

// A row's gates as written in a curve file: more than half within "mostly", a finale's par range.
TEST(PageCurve, ReadsARowsGates) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("page-curve-gates-" + std::to_string(::getpid()) + ".json")).string();
    const auto load = [&](const std::string& row, levelrules::PageCurve& curve, std::string& error) {
        std::ofstream(path) << R"({"worlds": [{"world": 0, "levelsPerPage": 20, "pages": [)" << row << "]}]}";
        return levelrules::loadPageCurve(path, curve, error);
    };
    levelrules::PageCurve curve;
    std::string error;
    ASSERT_TRUE(load(R"({"page": 0, "par": [2, 4], "mostly": [3, 3], "mostlyOver": 0.5, "naive": 0.2, "adds": ["f", "t"],
                         "cutAll": 0.1, "chained": 0.5, "finale": [3, 5],
                         "intro": [{"at": 19, "templates": ["f"]}, {"at": 4, "templates": ["t"]}]})",
                     curve, error))
        << error;
    const levelrules::PageRow& row = *curve.row(0, 0);
    EXPECT_DOUBLE_EQ(row.cutAll, 0.1);
    EXPECT_DOUBLE_EQ(row.chained, 0.5);
    EXPECT_TRUE(row.hasFinale);
    EXPECT_EQ(row.finaleLow, 3);
    EXPECT_EQ(row.finaleHigh, 5);
    EXPECT_EQ(curve.mostlyAtLeast(0, 0), 11);  // more than half of 20
    ASSERT_NE(curve.finale(0, 0), nullptr);
    EXPECT_EQ(curve.finale(0, 0)->templates, std::vector<std::string>{"f"});
    // The finale has a par range of its own; the page's other levels keep the row's.
    LevelFacts finale = laidOut({"f"}, {{0, 0}}), other = laidOut({"t"}, {{0, 0}});
    finale.par = other.par = 5;
    EXPECT_TRUE(levelrules::levelRuleBreaks(finale, curve, 0, 0).empty());
    EXPECT_EQ(levelrules::levelRuleBreaks(other, curve, 0, 0), std::vector<std::string>{"par 5"});
    // Without those members: at least three quarters within "mostly", and no finale.
    ASSERT_TRUE(load(R"({"page": 0, "par": [2, 4], "mostly": [3, 3], "naive": 0.2})", curve, error)) << error;
    EXPECT_EQ(curve.mostlyAtLeast(0, 0), 15);
    EXPECT_EQ(curve.finale(0, 0), nullptr);
    EXPECT_FALSE(load(R"({"page": 0, "par": [2, 4], "naive": 0.2, "finale": 3})", curve, error));
    EXPECT_NE(error.find("has a finale that is not a par range"), std::string::npos) << error;
    std::filesystem::remove(path);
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

TEST(PageOrder, NoLevelBeforeItsEarliestEntry) {
    // The two easiest levels may only come after the intro at entry 2.
    std::vector<LevelFacts> levels = rising(8, {"a", "b", "c", "d"});
    const std::vector<const LevelFacts*> page = pointers(levels);
    const std::vector<int> free = levelrules::orderPage(page, {{2, 7}}, "");
    ASSERT_EQ(free.size(), 8u);
    ASSERT_TRUE(std::find(free.begin(), free.begin() + 2, 0) != free.begin() + 2);
    const std::vector<int> earliest = {3, 3, 0, 0, 0, 0, 0, 0};
    const std::vector<int> order = levelrules::orderPage(page, {{2, 7}}, "", "", earliest);
    ASSERT_EQ(order.size(), 8u);
    EXPECT_EQ(order[2], 7);
    for (size_t k = 0; k < order.size(); ++k)
        EXPECT_GE(static_cast<int>(k), earliest[static_cast<size_t>(order[k])]) << k;
    // Nothing may come first: no order.
    EXPECT_TRUE(levelrules::orderPage(page, {}, "", "", std::vector<int>(8, 1)).empty());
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

// Cut-all wins, with three stars or without, on at most the page's share of its levels: two of
// six here.
TEST(PageChoice, CutAllWinsOnNoMoreThanThePagesShare) {
    levelrules::PageCurve curve = smallCurve(6);
    curve.worlds[0].pages[0].intros.clear();
    curve.worlds[0].pages[0].cutAll = 0.34;
    curve.variety.familiesPerPage = 0;
    curve.variety.sameShapePerPage = 6;
    std::vector<levelrules::Candidate> pool;
    const char* families[] = {"a", "b", "c", "d", "e", "intro"};
    // Cut-all wins the first eight, with three stars the first six.
    for (int k = 0; k < 12; ++k) {
        pool.push_back(candidate(k, families[k % 6], 1 + k % 3, 0.1, "E-" + std::to_string(k), 60.0 * k));
        pool.back().facts.triesRecorded = true;
        pool.back().facts.cutAllWon = k < 8;
        pool.back().facts.cutAllThreeStars = k < 6;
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
        pool.push_back(candidate(k, families[k % 5], 1 + k % 3, 0.1, "E-" + std::to_string(k), 60.0 * k));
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

// The page's families met on the page before: only its intro is new.
levelrules::PageCurve introPageCurve(int perPage) {
    levelrules::PageCurve curve = smallCurve(perPage);
    levelrules::PageRow& first = curve.worlds[0].pages[0];
    levelrules::PageRow& second = curve.worlds[0].pages[1];
    first.adds.pop_back();
    second.adds = {"intro"};
    second.intros = first.intros;
    first.intros.clear();
    return curve;
}

// The last places go to the chains the row still asks for: a page that cannot have them and the
// families it needs besides is not laid at all.
TEST(PageChoice, ThePlacesLeftForTheChainsTheRowAsksFor) {
    levelrules::PageCurve curve = smallCurve(4);
    curve.worlds[0].pages[0].intros.clear();
    curve.worlds[0].pages[0].chained = 0.5;
    curve.variety.sameShapePerPage = 4;
    std::vector<levelrules::Candidate> pool;
    const char* families[] = {"a", "b", "c", "d"};
    for (int k = 0; k < 4; ++k) pool.push_back(candidate(k, families[k], 1, 0.1, "E-" + std::to_string(k), 60.0 * k));
    for (int k = 4; k < 6; ++k) {
        pool.push_back(candidate(k, "e", 2, 0.1, "R-" + std::to_string(k), 60.0 * k));
        pool.back().facts.chained = true;
    }
    curve.variety.familiesPerPage = 3;
    const levelrules::PageChoice three = levelrules::choosePage(pool, curve, 0, 0, 4, {});
    ASSERT_EQ(three.chosen.size(), 4u) << three.report;
    int chains = 0;
    for (int k : three.chosen) chains += pool[static_cast<size_t>(k)].facts.chained ? 1 : 0;
    EXPECT_EQ(chains, 2);
    // Four families on four levels leave room for one level of the chains' family.
    curve.variety.familiesPerPage = 4;
    const levelrules::PageChoice four = levelrules::choosePage(pool, curve, 0, 0, 4, {});
    EXPECT_TRUE(four.chosen.empty());
    EXPECT_NE(four.report.find("too few"), std::string::npos) << four.report;
    // Without chains asked for, four families fill the four places.
    curve.worlds[0].pages[0].chained = 0;
    const levelrules::PageChoice plain = levelrules::choosePage(pool, curve, 0, 0, 4, {});
    ASSERT_EQ(plain.chosen.size(), 4u) << plain.report;
    std::set<std::string> onPage;
    for (int k : plain.chosen) onPage.insert(pool[static_cast<size_t>(k)].facts.mainFamily());
    EXPECT_EQ(onPage.size(), 4u);
}

TEST(PageChoice, IntroAtItsEntryAndTheRestByTheRules) {
    const levelrules::PageCurve curve = introPageCurve(6);
    std::vector<levelrules::Candidate> pool = {
        candidate(0, "a", 1, 0.2, "R", 0),    candidate(1, "a", 1, 0.2, "R", 5),  // near copies: one at most
        candidate(2, "b", 4, 0.1, "E", 0),    // par above the row
        candidate(3, "c", 2, 0.6, "E", 0),    // naive share above the ceiling
        candidate(4, "zzz", 1, 0.1, "E", 0),  // not a family of the page
        candidate(5, "b", 2, 0.1, "S", 0),    candidate(6, "c", 2, 0.0, "E", 100),
        candidate(7, "d", 1, 0.3, "E", 0),    candidate(8, "intro", 1, 0.9, "R", 0),
        candidate(9, "e", 3, 0.0, "S-E", 0),  candidate(10, "b", 1, 0.1, "E", 200),
    };
    const levelrules::PageChoice choice = levelrules::choosePage(pool, curve, 0, 1, 6, {});
    ASSERT_EQ(choice.chosen.size(), 6u) << choice.report;
    EXPECT_EQ(choice.chosen[1], 8);  // the intro
    EXPECT_EQ(choice.chosen[5], 9);  // the hardest last
    const std::set<int> chosen(choice.chosen.begin(), choice.chosen.end());
    for (int out : {2, 3, 4}) EXPECT_FALSE(chosen.count(out)) << out;
    EXPECT_FALSE(chosen.count(0) && chosen.count(1));
    // At most two levels of one shape ("E": 6, 7, 10).
    EXPECT_LE(chosen.count(6) + chosen.count(7) + chosen.count(10), 2u);
}

// A family the page brings in waits for the intro that teaches it, however easy it is.
TEST(PageChoice, NewFamilyAfterItsIntroduction) {
    levelrules::PageCurve curve = introPageCurve(4);
    curve.worlds[0].pages[1].adds.push_back("new");
    curve.variety.familiesPerPage = 0;
    curve.variety.sameShapePerPage = 4;
    const std::vector<levelrules::Candidate> pool = {
        candidate(0, "new", 1, 0.4, "R", 0), candidate(1, "intro", 1, 0.4, "E", 60),
        candidate(2, "a", 2, 0.1, "S", 120), candidate(3, "b", 3, 0.0, "S-E", 180)};
    const levelrules::PageChoice choice = levelrules::choosePage(pool, curve, 0, 1, 4, {});
    ASSERT_EQ(choice.chosen.size(), 4u) << choice.report;
    EXPECT_EQ(choice.chosen[1], 1);
    EXPECT_EQ(choice.chosen[2], 0);
    // Where only the entry before the intro is left for it, the page cannot be laid.
    levelrules::PageCurve late = curve;
    late.worlds[0].pages[1].intros = {levelrules::Intro{3, {"intro"}}};
    EXPECT_TRUE(levelrules::choosePage(pool, late, 0, 1, 4, {}).chosen.empty());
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

// Two levels of one main family and one solution shape never share a page.
TEST(PageChoice, NoTwoOfOneMainFamilyAndShape) {
    levelrules::PageCurve curve = smallCurve(3);
    curve.worlds[0].pages[0].intros.clear();
    curve.variety.familiesPerPage = 0;
    curve.variety.sameShapePerPage = 3;
    // Far apart and all of family "a": only two shapes among them.
    const std::vector<levelrules::Candidate> pool = {candidate(0, "a", 1, 0.1, "R", 0), candidate(1, "a", 1, 0.1, "R", 100),
                                                     candidate(2, "a", 2, 0.1, "S", 200), candidate(3, "b", 1, 0.1, "R", 300)};
    const levelrules::PageChoice choice = levelrules::choosePage(pool, curve, 0, 0, 3, {});
    ASSERT_EQ(choice.chosen.size(), 3u) << choice.report;
    const std::set<int> chosen(choice.chosen.begin(), choice.chosen.end());
    EXPECT_FALSE(chosen.count(0) && chosen.count(1)) << choice.report;
}

// A curve of one world of four-level pages: page 0 with no gates of its own, page 2 with them all
// (one cut-all three-star win, two chains, a finale of par 3-5 at its last entry, par 2-4 and
// more than half at par 3).
levelrules::PageCurve gatedCurve() {
    levelrules::PageCurve curve = smallCurve(4);
    levelrules::PageRow late{2, 2, 4, true, 3, 3, 0.5, {"finale"}, {levelrules::Intro{3, {"finale"}}}};
    late.cutAll = 0.25;
    late.chained = 0.5;
    late.hasMostlyOver = true;
    late.mostlyOver = 0.5;
    late.hasFinale = true;
    late.finaleLow = 3;
    late.finaleHigh = 5;
    curve.worlds[0].pages.push_back(late);
    curve.variety.plainWinsFrom = 2;
    return curve;
}

// A level as the solver recorded it: tried, no plain-move or cut-all win, unchained.
LevelFacts recorded(const std::string& family, int par, const std::string& shape = "E") {
    LevelFacts f = laidOut({family}, {{0, 0}});
    f.par = par;
    f.shape = shape;
    f.triesRecorded = true;
    return f;
}

// A page of page 2 that meets every gate.
std::vector<LevelFacts> gatedPage() {
    std::vector<LevelFacts> page = {recorded("a", 3), recorded("b", 3), recorded("c", 3), recorded("finale", 3)};
    page[0].cutAllWon = page[0].cutAllThreeStars = true;
    page[1].chained = page[2].chained = true;
    return page;
}

struct GateCase {
    const char* what;
    std::function<std::vector<levelrules::GateBreak>(const levelrules::PageCurve&, const std::vector<LevelFacts>&)>
        gate;
    std::function<void(std::vector<LevelFacts>&)> change;  // from the page that meets every gate
    std::vector<std::string> keys;                         // the breaks it finds
    bool untried;                                          // whether they stand only on tries never recorded
};

std::vector<levelrules::GateBreak> onPage2(
    std::vector<levelrules::GateBreak> (*gate)(const levelrules::PageCurve&, int, int, const std::vector<LevelFacts>&),
    const levelrules::PageCurve& curve, const std::vector<LevelFacts>& page) {
    return gate(curve, 0, 2, page);
}

TEST(PageGates, EachFiresOnAPageThatBreaksItAndNotOnOneThatMeetsIt) {
    using namespace std::placeholders;
    const auto plain = std::bind(onPage2, levelrules::plainMoveBreaks, _1, _2);
    const auto cutAll = std::bind(onPage2, levelrules::cutAllBreaks, _1, _2);
    const auto chained = std::bind(onPage2, levelrules::chainedBreaks, _1, _2);
    const auto finale = std::bind(onPage2, levelrules::finaleBreaks, _1, _2);
    const auto par = std::bind(onPage2, levelrules::parBreaks, _1, _2);
    const auto shapes = [](const levelrules::PageCurve&, const std::vector<LevelFacts>& page) {
        return levelrules::familyShapeBreaks(0, 2, page);
    };
    const auto none = [](std::vector<LevelFacts>&) {};
    const GateCase cases[] = {
        {"no plain-move win", plain, none, {}, false},
        {"a plain-move win", plain, [](auto& p) { p[1].plainThreeStarWins = 1; }, {"world0-2 entry 1"}, false},
        {"the finale, an intro, won by a plain move", plain, [](auto& p) { p[3].plainThreeStarWins = 1; }, {}, false},
        {"tries never recorded", plain, [](auto& p) { p[2].triesRecorded = false; }, {"world0-2 entry 2"}, true},
        {"cut-all on its share", cutAll, none, {}, false},
        {"cut-all over its share", cutAll, [](auto& p) { p[1].cutAllWon = p[1].cutAllThreeStars = true; }, {"world0-2"}, false},
        {"cut-all over its share without three stars", cutAll, [](auto& p) { p[1].cutAllWon = true; }, {"world0-2"}, false},
        {"cut-all over its share by a level never tried", cutAll, [](auto& p) { p[1].triesRecorded = false; },
         {"world0-2"}, true},
        {"half the page chained", chained, none, {}, false},
        {"too few chained", chained, [](auto& p) { p[2].chained = false; }, {"world0-2"}, false},
        {"ends on its finale", finale, none, {}, false},
        {"a finale of par 5", finale, [](auto& p) { p[3].par = 5; }, {}, false},
        {"a finale of too low a par", finale, [](auto& p) { p[3].par = 2; }, {"world0-2"}, false},
        {"another level at the end", finale, [](auto& p) { std::swap(p[0], p[3]); }, {"world0-2"}, false},
        {"a page one level short", finale, [](auto& p) { p.pop_back(); }, {"world0-2"}, false},
        {"par within the row", par, none, {}, false},
        {"the finale above the row's par", par, [](auto& p) { p[3].par = 5; }, {}, false},
        {"a level above the row's par", par, [](auto& p) { p[0].par = 5; }, {"world0-2 entry 0"}, false},
        {"half the page at par 3, not more", par, [](auto& p) { p[1].par = p[2].par = 2; }, {"world0-2"}, false},
        {"other families and shapes", shapes, none, {}, false},
        {"one family in two shapes", shapes, [](auto& p) { p[1].templates = {"a"}, p[1].shape = "R"; }, {}, false},
        {"one family and shape twice", shapes, [](auto& p) { p[1].templates = {"a"}; }, {"world0-2: a E"}, false},
    };
    const levelrules::PageCurve curve = gatedCurve();
    for (const GateCase& c : cases) {
        std::vector<LevelFacts> page = gatedPage();
        c.change(page);
        std::vector<std::string> keys;
        for (const levelrules::GateBreak& b : c.gate(curve, page)) {
            keys.push_back(b.key);
            EXPECT_EQ(b.untried, c.untried) << c.what << ": " << b.what;
        }
        EXPECT_EQ(keys, c.keys) << c.what;
    }
    // A page before the rows' gates: par and plain moves as its row has them.
    std::vector<LevelFacts> early = gatedPage();
    early[1].plainThreeStarWins = 1;
    EXPECT_TRUE(levelrules::plainMoveBreaks(curve, 0, 1, early).empty());
    EXPECT_TRUE(levelrules::cutAllBreaks(curve, 0, 1, {recorded("a", 1), recorded("b", 1)}).empty());
    // A row that asks for a finale without naming its intro at the last entry.
    levelrules::PageCurve unnamed = curve;
    unnamed.worlds[0].pages[2].intros.clear();
    EXPECT_EQ(levelrules::finaleBreaks(unnamed, 0, 2, gatedPage()).size(), 1u);
}

// A family the page brings in comes after the introduction that teaches it: its own by name, else
// the page's first one (never the finale).
TEST(PageGates, NoFamilyBeforeItsIntroduction) {
    levelrules::PageCurve curve = gatedCurve();
    levelrules::PageRow& row = curve.worlds[0].pages[2];
    row.adds = {"tutorial_cascade", "bomb_cascade", "hung_bomb", "finale"};
    row.intros = {levelrules::Intro{2, {"tutorial_cascade"}}, levelrules::Intro{3, {"finale"}}};
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> page;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"after its introduction", {{"a"}, {"b"}, {"tutorial_cascade"}, {"finale"}}, {}},
        {"before its introduction, as a second instance", {{"a", "bomb_cascade"}, {"b"}, {"tutorial_cascade"}, {"finale"}},
         {"world0-2 entry 0"}},
        {"one without an introduction of its own, before the page's first",
         {{"hung_bomb"}, {"a"}, {"tutorial_cascade"}, {"finale"}}, {"world0-2 entry 0"}},
        {"a family older than the page", {{"a"}, {"rope_crate"}, {"tutorial_cascade"}, {"finale"}}, {}},
    };
    for (const Case& c : cases) {
        std::vector<LevelFacts> page;
        for (const auto& templates : c.page) {
            LevelFacts f = recorded(templates.front(), 3);
            f.templates = templates;
            page.push_back(f);
        }
        std::vector<std::string> keys;
        for (const levelrules::GateBreak& b : levelrules::introOrderBreaks(curve, 0, 2, page)) keys.push_back(b.key);
        EXPECT_EQ(keys, c.keys) << c.what;
    }
}

TEST(PageGates, AcrossAWorld) {
    levelrules::PageCurve curve = gatedCurve();  // near copies within 12, a main family on half its 12 levels
    const std::vector<LevelFacts> levels = {laidOut({"a"}, {{0, 0}}), laidOut({"a"}, {{5, 0}}),
                                            laidOut({"a"}, {{100, 0}}), laidOut({"b"}, {{0, 0}})};
    std::vector<levelrules::PlacedLevel> world;
    for (size_t k = 0; k < levels.size(); ++k) world.push_back({static_cast<int>(k / 2), static_cast<int>(k % 2), &levels[k]});
    const std::vector<levelrules::GateBreak> near = levelrules::nearCopyBreaks(curve, 0, world);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0].key, "world0-0 entry 0 ~ world0-0 entry 1");
    EXPECT_TRUE(levelrules::familyShareBreaks(curve, 0, world).empty());  // "a" on 3 of at most 6
    curve.variety.mainShare = 0.2;  // two levels
    const std::vector<levelrules::GateBreak> share = levelrules::familyShareBreaks(curve, 0, world);
    ASSERT_EQ(share.size(), 1u);
    EXPECT_EQ(share[0].key, "world0: a");
}

// A list of what breaks a gate only shrinks: a break not on it and an entry of the scope that
// breaks no more each say what to do; entries of other pages are left to their own tests.
TEST(PageGates, AListSaysWhatToStrikeAndWhatIsNew) {
    const std::set<std::string> listed = {"world0-1 entry 2", "world0-1 entry 5", "world0-1", "world0-10 entry 2",
                                          "world0-1 entry 2 ~ world0-3 entry 4"};
    EXPECT_TRUE(levelrules::againstList("kList", listed, "world0-1",
                                        {{"world0-1 entry 2", ""}, {"world0-1 entry 5", ""}, {"world0-1", ""},
                                         {"world0-1 entry 2 ~ world0-3 entry 4", ""}})
                    .empty());
    EXPECT_EQ(levelrules::againstList("kList", listed, "world0-1",
                                      {{"world0-1 entry 2", ""}, {"world0-1 entry 7", "par 5"}, {"world0-1", ""},
                                       {"world0-1 entry 2 ~ world0-3 entry 4", ""}}),
              (std::vector<std::string>{"\"world0-1 entry 7\" is a new break, not in kList: par 5",
                                        "world0-1 entry 5 meets the gate now: strike entry 5 from world0-1's line of kList"}));
    EXPECT_EQ(levelrules::againstList("kList", listed, "world0", {{"world0-1 entry 2", ""}, {"world0-1 entry 5", ""},
                                                                  {"world0-1", ""}, {"world0-10 entry 2", ""}}),
              std::vector<std::string>{"\"world0-1 entry 2 ~ world0-3 entry 4\" meets the gate now: strike it from kList"});
}

}  // namespace
