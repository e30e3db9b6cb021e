// The content rules of the committed level packs, read with the rules level_assemble chooses by:
// the set of packs, each pack's levels against its page's curve row and variety rules, and the
// rules that span a world. That classic positions 0, 1, 3, 4 and 5 are won by the tutorial
// finger's stroke alone is GeneratorTest's TutorialLevel.
#include "assets/levels/rules/LevelFacts.h"
#include "assets/levels/rules/PageCurve.h"
#include "assets/levels/rules/PageGates.h"
#include "assets/levels/rules/Variety.h"
#include "assets/levels/solver/ButtonRule.h"
#include "desktop/runner/PlayerRecords.h"
#include "desktop/runner/RunFolders.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using levelrules::LevelFacts;

const fs::path kPacks = GAME_LEVEL_PACKS;

const levelrules::PageCurve& curve() {
    static const levelrules::PageCurve loaded = [] {
        levelrules::PageCurve c;
        std::string error;
        EXPECT_TRUE(levelrules::loadPageCurve(GAME_PAGE_CURVE, c, error)) << error;
        return c;
    }();
    return loaded;
}

// A committed pack: its levels' figures and their level objects as text.
struct Pack {
    std::string name;
    int world = -1, page = -1;
    bool read = false;
    std::vector<LevelFacts> levels;
    std::vector<std::string> objects;
};

// A committed pack's document; false when it is not a pack of entries.
bool readDocument(const std::string& name, rapidjson::Document& doc) {
    std::ifstream in(kPacks / (name + ".json"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    doc.Parse(text.str().c_str());
    return !doc.HasParseError() && doc.IsObject() && doc.HasMember("cs") && doc["cs"].IsArray();
}

Pack readPack(const std::string& name) {
    Pack pack;
    pack.name = name;
    levelrules::parsePageName(name, pack.world, pack.page);
    rapidjson::Document doc;
    if (!readDocument(name, doc)) return pack;
    pack.read = true;
    for (const auto& entry : doc["cs"].GetArray()) {
        pack.levels.push_back(levelrules::levelFacts(entry));
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        if (entry.IsObject() && entry.HasMember("j")) entry["j"].Accept(writer);
        pack.objects.emplace_back(buffer.GetString());
    }
    return pack;
}

std::vector<std::string> packFiles() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& file : fs::directory_iterator(kPacks, ec)) names.push_back(file.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The committed packs that are pages of a world.
std::vector<std::string> pageNames() {
    std::vector<std::string> names;
    for (const std::string& file : packFiles()) {
        const std::string stem = fs::path(file).stem().string();
        int world = -1, page = -1;
        if (fs::path(file).extension() == ".json" && levelrules::parsePageName(stem, world, page)) names.push_back(stem);
    }
    return names;
}

// The committed pages of a world, by page index.
std::map<int, Pack> worldPacks(int world) {
    std::map<int, Pack> packs;
    for (const std::string& name : pageNames()) {
        Pack p = readPack(name);
        if (p.world == world) packs.emplace(p.page, std::move(p));
    }
    return packs;
}

std::string where(const Pack& pack, size_t entry) { return pack.name + " entry " + std::to_string(entry); }

// What breaks a gate today, to be mended by laying the levels again: each entry is struck as it
// comes to meet the gate. Levels are listed by page, each page's entries on one line.
using Listed = std::set<std::string>;
Listed byPage(std::initializer_list<std::pair<const char*, std::vector<int>>> pages) {
    Listed keys;
    for (const auto& [page, entries] : pages) {
        for (int k : entries) keys.insert(std::string(page) + " entry " + std::to_string(k));
    }
    return keys;
}

// The gate's breaks within `scope` against its list: a break not listed fails as new, and a listed
// entry that no longer breaks fails until it is struck, so the list can only shrink.
void againstList(const char* list, const Listed& listed, const std::string& scope,
                 const std::vector<levelrules::GateBreak>& found) {
    for (const std::string& fault : levelrules::againstList(list, listed, scope, found)) ADD_FAILURE() << fault;
}

// As againstList, the breaks that stand only on tries never recorded against a list of their own.
void againstLists(const char* list, const Listed& listed, const char* untriedList, const Listed& untriedListed,
                  const std::string& scope, const std::vector<levelrules::GateBreak>& found) {
    std::vector<levelrules::GateBreak> known, untried;
    for (const levelrules::GateBreak& b : found) (b.untried ? untried : known).push_back(b);
    againstList(list, listed, scope, known);
    againstList(untriedList, untriedListed, scope, untried);
}

TEST(PackSet, TwentyOneClassicAndTwelveThrowingPagesAndNoOtherPack) {
    std::vector<std::string> expected;
    for (int page = 0; page < 21; ++page) expected.push_back(levelrules::pageName(0, page) + ".json");
    for (int page = 0; page < 12; ++page) expected.push_back(levelrules::pageName(1, page) + ".json");
    std::sort(expected.begin(), expected.end());
    const std::vector<std::string> files = packFiles();
    std::vector<std::string> missing, extra;
    std::set_difference(expected.begin(), expected.end(), files.begin(), files.end(), std::back_inserter(missing));
    std::set_difference(files.begin(), files.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    std::string text;
    for (const std::string& m : missing) text += " " + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " packs missing:" << text;
    text.clear();
    for (const std::string& e : extra) text += " " + e;
    EXPECT_TRUE(extra.empty()) << "packs that are no page:" << text;
    size_t levels = 0;
    for (const std::string& name : pageNames()) levels += readPack(name).levels.size();
    EXPECT_EQ(levels, 612u);
}

class PackRules : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        pack_ = readPack(GetParam());
        ASSERT_TRUE(pack_.read) << GetParam() << " is not a level pack";
        row_ = curve().row(pack_.world, pack_.page);
        ASSERT_NE(row_, nullptr) << "the page curve has no row for " << GetParam();
    }
    Pack pack_;
    const levelrules::PageRow* row_ = nullptr;
};

TEST_P(PackRules, HoldsItsWorldsLevelsAPage) {
    EXPECT_EQ(static_cast<int>(pack_.levels.size()), curve().world(pack_.world)->levelsPerPage);
}

TEST_P(PackRules, EveryLevelHasOneHeroOfItsWorld) {
    for (size_t k = 0; k < pack_.levels.size(); ++k) {
        const LevelFacts& l = pack_.levels[k];
        const int own = pack_.world == 0 ? l.swordHeroes : l.throwingHeroes;
        const int other = pack_.world == 0 ? l.throwingHeroes : l.swordHeroes;
        EXPECT_EQ(own, 1) << where(pack_, k) << ": heroes of its world";
        EXPECT_EQ(other, 0) << where(pack_, k) << ": heroes of the other world";
    }
}

TEST_P(PackRules, NaiveShareWithinThePagesRow) {
    for (size_t k = 0; k < pack_.levels.size(); ++k) {
        const LevelFacts& l = pack_.levels[k];
        if (!levelrules::isIntro(*row_, l)) {
            EXPECT_LE(l.naive, row_->naive + 1e-9) << where(pack_, k) << ": share of naive tries that win";
        }
    }
}

// Levels and pages whose par is outside their row's range or short of its "mostly".
const Listed kParOutsideTheRow = {
};

TEST_P(PackRules, ParWithinThePagesRow) {
    againstList("kParOutsideTheRow", kParOutsideTheRow, pack_.name,
                levelrules::parBreaks(curve(), pack_.world, pack_.page, pack_.levels));
}

// Levels won with three stars by one plain move; and those whose tries were never recorded,
// which count as breaking until they are solved again.
const Listed kPlainMoveWins = byPage({
});
const Listed kPlainMoveNeverTried = byPage({
});

TEST_P(PackRules, NoThreeStarWinByOnePlainMoveButAnIntroduction) {
    againstLists("kPlainMoveWins", kPlainMoveWins, "kPlainMoveNeverTried", kPlainMoveNeverTried, pack_.name,
                 levelrules::plainMoveBreaks(curve(), pack_.world, pack_.page, pack_.levels));
}

// Pages where cut-all wins more than the row's share; and those over it only
// when their levels never tried count as wins.
const Listed kCutAllOverTheShare = {
};
const Listed kCutAllNeverTried = {
};

TEST_P(PackRules, CutAllWinsWithinThePagesShare) {
    againstLists("kCutAllOverTheShare", kCutAllOverTheShare, "kCutAllNeverTried", kCutAllNeverTried, pack_.name,
                 levelrules::cutAllBreaks(curve(), pack_.world, pack_.page, pack_.levels));
}

// Pages with fewer chained levels than their row asks for.
const Listed kTooFewChained = {
};

TEST_P(PackRules, ChainedLevelsToThePagesShare) {
    againstList("kTooFewChained", kTooFewChained, pack_.name,
                levelrules::chainedBreaks(curve(), pack_.world, pack_.page, pack_.levels));
}

// Pages whose row asks for a finale they do not end on.
const Listed kNoFinale = {
};

TEST_P(PackRules, EndsOnItsFinale) {
    againstList("kNoFinale", kNoFinale, pack_.name,
                levelrules::finaleBreaks(curve(), pack_.world, pack_.page, pack_.levels));
}

TEST_P(PackRules, TemplatesThePageAllows) {
    const std::set<std::string> allowed = curve().allowedFamilies(pack_.world, pack_.page);
    for (size_t k = 0; k < pack_.levels.size(); ++k) {
        const LevelFacts& l = pack_.levels[k];
        EXPECT_FALSE(l.templates.empty()) << where(pack_, k) << " has no generation record";
        for (const std::string& t : l.templates) EXPECT_TRUE(allowed.count(t)) << where(pack_, k) << ": " << t;
    }
}

TEST_P(PackRules, IntrosAtTheirEntries) {
    for (const levelrules::Intro& intro : row_->intros) {
        ASSERT_LT(static_cast<size_t>(intro.at), pack_.levels.size());
        EXPECT_EQ(pack_.levels[static_cast<size_t>(intro.at)].templates, intro.templates) << where(pack_, intro.at);
    }
}

// Levels that use a family of their page before the introduction that teaches it.
const Listed kBeforeItsIntroduction = byPage({
});

TEST_P(PackRules, NoFamilyBeforeItsIntroduction) {
    againstList("kBeforeItsIntroduction", kBeforeItsIntroduction, pack_.name,
                levelrules::introOrderBreaks(curve(), pack_.world, pack_.page, pack_.levels));
}

// Levels laid before the button rule that still reach under the power-up button, each to be laid
// again from its generation record: a level that comes clear leaves the list, and no other level
// may reach under a button.
const std::set<std::string> kStillUnderTheButton = {
};

// Each level from its start and with its recorded solution: no character's part, rope or stroke
// under an in-level button, the play view laid out at each of the rule's screens and not run.
TEST_P(PackRules, CharactersRopesAndStrokesClearOfTheInLevelButtons) {
    runner::RunFolders folders(GAME_RESOURCE_DIR, "");
    ASSERT_TRUE(folders.ok()) << folders.error();
    // One player's records for every layout, as the solver has them.
    runner::PlayerRecords records(true);
    rapidjson::Document doc;
    ASSERT_TRUE(readDocument(GetParam(), doc));
    const rapidjson::Value& entries = doc["cs"];
    const int first = pack_.page * curve().world(pack_.world)->levelsPerPage;
    std::vector<std::vector<std::string>> breaches(entries.Size());
    // Screens outside: a layout reuses the engine of its screen.
    for (const solver::Screen& screen : solver::buttonScreens()) {
        for (rapidjson::SizeType k = 0; k < entries.Size(); ++k) {
            const std::vector<std::string> found =
                solver::entryBreaches(entries[k], screen, pack_.world, first + static_cast<int>(k));
            breaches[k].insert(breaches[k].end(), found.begin(), found.end());
        }
    }
    for (size_t k = 0; k < breaches.size(); ++k) {
        if (kStillUnderTheButton.count(where(pack_, k))) {
            EXPECT_FALSE(breaches[k].empty()) << where(pack_, k) << " is clear of the buttons now: take it off the list";
            continue;
        }
        for (const std::string& breach : breaches[k]) ADD_FAILURE() << where(pack_, k) << ": " << breach;
    }
}

TEST_P(PackRules, PageVariety) {
    const levelrules::VarietyRules& rules = curve().variety;
    std::vector<const LevelFacts*> page;
    for (const LevelFacts& l : pack_.levels) page.push_back(&l);
    EXPECT_GE(levelrules::familiesOf(page), levelrules::familiesRequired(rules, pack_.page)) << "main families";
    std::string shape;
    if (pack_.page >= rules.shapesFrom) {
        EXPECT_LE(levelrules::mostSharedShape(page, &shape), rules.sameShapePerPage) << "levels of solution shape " << shape;
    }
    for (size_t k = 1; k < pack_.levels.size(); ++k) {
        EXPECT_NE(pack_.levels[k].mainFamily(), pack_.levels[k - 1].mainFamily())
            << where(pack_, k) << " shares its main family with the level before";
    }
}

// A page's levels of one main family and one solution shape, by family and shape.
const Listed kSameFamilyAndShape = {
    "world0-0: plank_drop SE", "world0-0: switch_release RSW",
    "world1-0: throw_bomb E", "world1-0: throw_bounce E", "world1-0: throw_direct E", "world1-0: throw_rope R",
    "world1-0: throw_switch SW", "world1-1: throw_hit_count E-E-E",
    "world1-1: throw_plank_drop O", "world1-1: throw_switch SW",
};

TEST_P(PackRules, NoTwoLevelsOfOneMainFamilyAndShape) {
    againstList("kSameFamilyAndShape", kSameFamilyAndShape, pack_.name,
                levelrules::familyShapeBreaks(pack_.world, pack_.page, pack_.levels));
}

INSTANTIATE_TEST_SUITE_P(Committed, PackRules, ::testing::ValuesIn(pageNames()), [](const auto& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

// The rules that span a world, over its committed pages in order.
class WorldRules : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_NE(curve().world(GetParam()), nullptr) << "the page curve has no world " << GetParam();
        packs_ = worldPacks(GetParam());
    }
    std::string name() const { return "world" + std::to_string(GetParam()); }
    std::vector<levelrules::PlacedLevel> placed() const {
        std::vector<levelrules::PlacedLevel> out;
        for (const auto& [page, pack] : packs_) {
            for (size_t k = 0; k < pack.levels.size(); ++k) out.push_back({page, static_cast<int>(k), &pack.levels[k]});
        }
        return out;
    }
    // Each level with its position in the world.
    std::vector<std::pair<int, const LevelFacts*>> levels() const {
        std::vector<std::pair<int, const LevelFacts*>> out;
        const int perPage = curve().world(GetParam())->levelsPerPage;
        for (const auto& [page, pack] : packs_) {
            for (size_t k = 0; k < pack.levels.size(); ++k)
                out.emplace_back(page * perPage + static_cast<int>(k), &pack.levels[k]);
        }
        return out;
    }
    std::map<int, Pack> packs_;
};

TEST_P(WorldRules, HostagesFirstAtTheirTutorial) {
    // The hostage tutorial's two levels: the first of the world with a hostage.
    const int first = GetParam() == 0 ? 34 : 70;
    for (const auto& [position, level] : levels()) {
        if (position < first) {
            EXPECT_EQ(level->hostages, 0) << "position " << position << " has a hostage";
        } else if (position <= first + 1) {
            EXPECT_GT(level->hostages, 0) << "position " << position << " opens the hostage tutorial";
        }
    }
}

// Pairs of levels of a world that are near copies.
const Listed kNearCopies = {
};

TEST_P(WorldRules, NoNearCopies) {
    againstList("kNearCopies", kNearCopies, name(), levelrules::nearCopyBreaks(curve(), GetParam(), placed()));
}

// Families the main one of more than the curve's share of their world.
const Listed kFamiliesOverTheirShare = {
};

TEST_P(WorldRules, NoFamilyTheMainOneOfMoreThanItsShare) {
    againstList("kFamiliesOverTheirShare", kFamiliesOverTheirShare, name(),
                levelrules::familyShareBreaks(curve(), GetParam(), placed()));
}

TEST_P(WorldRules, NeighboursAcrossPagesOfOtherMainFamilies) {
    for (const auto& [page, pack] : packs_) {
        auto next = packs_.find(page + 1);
        if (next == packs_.end() || pack.levels.empty() || next->second.levels.empty()) continue;
        EXPECT_NE(pack.levels.back().mainFamily(), next->second.levels.front().mainFamily())
            << pack.name << " ends and " << next->second.name << " begins on one main family";
    }
}

INSTANTIATE_TEST_SUITE_P(Committed, WorldRules, ::testing::Values(0, 1),
                         [](const auto& info) { return "world" + std::to_string(info.param); });

TEST(PackSet, NoTwoLevelsAlike) {
    std::map<std::string, std::string> seen;  // level object → where
    for (const std::string& name : pageNames()) {
        const Pack pack = readPack(name);
        for (size_t k = 0; k < pack.objects.size(); ++k) {
            auto [it, fresh] = seen.emplace(pack.objects[k], where(pack, k));
            EXPECT_TRUE(fresh) << where(pack, k) << " is the level of " << it->second;
        }
    }
}

}  // namespace
