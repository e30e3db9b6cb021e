/*
 * Checks how a level gets its content from its page's pack file. Loading divides the level's
 * position by the world's page size: the quotient picks the file, the remainder the entry in its
 * "cs" array. From that entry "j" is copied to levelDocument, "d" to extraDocument and "tr" to
 * par. The parsed page stays in the world's levelPacks, also when it is broken, so a page is read
 * once and its fault logged once. The tests rely on this by removing or replacing the file between
 * two loads.
 */
#include "PackFolder.h"
#include "TestWorld.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

namespace {

class LevelPacks : public PackFolder {};

TEST_F(LevelPacks, LevelReadsItsPageOnceAndKeepsItsOwnCopy) {
    TestWorld w(0, 420, 20);
    writePack("world0-2", packOf(20, 10));
    eng::LogCapture log;

    // With 20 levels per page, position 45 is on page 45 / 20 = 2, entry 45 % 20 = 5. The pack's
    // par values are the entry plus 10, hence 15 here and 16 for position 46.
    LevelDescriptor& first = w.at(45);
    ASSERT_TRUE(first.load());
    EXPECT_EQ(first.par, 15);
    ASSERT_TRUE(first.levelDocument.IsObject());
    EXPECT_EQ(first.levelDocument["id"].GetInt(), 5);
    EXPECT_TRUE(first.extraDocument.IsNull());

    // The page is cached: the file is not read again.
    removePack("world0-2");
    LevelDescriptor& second = w.at(46);
    ASSERT_TRUE(second.load());
    EXPECT_EQ(second.par, 16);
    EXPECT_EQ(second.levelDocument["id"].GetInt(), 6);

    // A loaded level touches neither pack nor par.
    first.par = 99;
    // With the file gone and the cache empty, a load that went back to the pack would fail;
    // success shows that a loaded level returns early.
    w.world->levelPacks.clear();
    EXPECT_TRUE(first.load());
    EXPECT_EQ(first.par, 99);
    EXPECT_TRUE(w.world->levelPacks.empty());
    // Its copy does not depend on the pack it came from (freed just above).
    EXPECT_EQ(first.levelDocument["id"].GetInt(), 5);
    EXPECT_TRUE(log.lines().empty());
}

// One "d" is an array and the other a string. The packs are cleared before the checks, so a copy
// that still pointed into the pack would read freed memory. Entry 0 has no "tr", which gives par
// 0.
TEST_F(LevelPacks, ExtraDataIsCopiedWhateverItsType) {
    TestWorld w(1, 192, 16);
    writePack("world1-0", R"({"cs":[{"j":{"a":[1,2]},"d":[true,"x"]},{"tr":3,"j":{},"d":"text"}]})");
    ASSERT_TRUE(w.at(0).load());
    ASSERT_TRUE(w.at(1).load());
    w.world->levelPacks.clear();
    ASSERT_TRUE(w.at(0).extraDocument.IsArray());
    EXPECT_STREQ(w.at(0).extraDocument[1].GetString(), "x");
    EXPECT_EQ(w.at(0).levelDocument["a"][1].GetInt(), 2);
    EXPECT_EQ(w.at(0).par, 0);
    EXPECT_STREQ(w.at(1).extraDocument.GetString(), "text");
}

// Packs nested a hundred thousand levels deep, which a recursive parser or copy cannot survive:
// in entry 5's "j", in its "d", and in a member before "cs".
const char* deepPack(const char* where) {
    // Static because the returned pointer is stored in a BadPack when the suite is registered and
    // read later, when the tests run.
    static const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    static const std::string inJ = "{\"cs\":[0,0,0,0,0,{\"tr\":4,\"j\":{\"poly\":" + deep + "}}]}";
    static const std::string inD = "{\"cs\":[0,0,0,0,0,{\"tr\":4,\"j\":{},\"d\":" + deep + "}]}";
    // Entry 5 itself is fine here; the depth before "cs" is enough to refuse the whole pack.
    static const std::string beforeCs = "{\"x\":" + deep + ",\"cs\":[0,0,0,0,0,{\"j\":{}}]}";
    const std::string where_ = where;
    return (where_ == "j" ? inJ : where_ == "d" ? inD : beforeCs).c_str();
}

// One text for page 0 of world 0 and what loading the level at position 5 must give.
struct BadPack {
    const char* name;
    const char* text;  // null: no file
    bool available;
    int par;
    const char* logged;  // the one expected line (fragment), null for none
};

// Test names and failure messages show this instead of the bytes of the case.
void PrintTo(const BadPack& c, std::ostream* os) {
    *os << c.name;
}

class BadPacks : public PackFolder, public ::testing::WithParamInterface<BadPack> {};

TEST_P(BadPacks, LevelIsUnavailableWithOneLogLine) {
    const BadPack& c = GetParam();
    TestWorld w(0, 420, 20);
    if (c.text) writePack("world0-0", c.text);
    LevelDescriptor& level = w.at(5);
    // No case expects 77, so a load that fails without resetting par to 0 is noticed.
    level.par = 77;
    eng::LogCapture log;

    EXPECT_EQ(level.load(), c.available);
    // The document is null exactly when the level is unavailable, so a failed load leaves no
    // partial content.
    EXPECT_EQ(level.levelDocument.IsNull(), !c.available);
    EXPECT_EQ(level.par, c.par);
    std::vector<std::string> lines = log.lines();
    if (c.logged) {
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("Levels/world0-0.json"), std::string::npos) << lines[0];
    } else {
        EXPECT_TRUE(lines.empty());
    }

    // Loading again repeats nothing in the log.
    EXPECT_EQ(level.load(), c.available);
    // The second load gives the same answer from the cached page, and the line count stays at one
    // or none.
    EXPECT_EQ(log.lines().size(), lines.size());
}

// The numbers before entry 5 are filler and no objects themselves, yet the last two cases load: a
// level is judged by its own entry. A missing "tr" means par 0, while a null one is refused.
// 4294967296 is 2^32, one more than 32 bits can hold. Of two "tr" members the first counts, so 8
// is used and the string after it ignored.
INSTANTIATE_TEST_SUITE_P(
    Content, BadPacks,
    ::testing::Values(
        BadPack{"NoFile", nullptr, false, 0, "is missing"},
        BadPack{"EmptyFile", "", false, 0, "does not parse"},
        BadPack{"NotJson", "{\"cs\":[", false, 0, "does not parse"},
        BadPack{"RootIsArray", "[{\"j\":{}}]", false, 0, "no object at its root"},
        BadPack{"NoCs", "{\"x\":[]}", false, 0, "no \"cs\" array"},
        BadPack{"CsIsObject", "{\"cs\":{\"j\":{}}}", false, 0, "no \"cs\" array"},
        BadPack{"CsTooShort", "{\"cs\":[{\"j\":{}},{\"j\":{}},{\"j\":{}}]}", false, 0,
                "entry 5: no such entry"},
        BadPack{"EntryIsNumber", "{\"cs\":[0,0,0,0,0,7]}", false, 0, "entry 5: the entry is not an object"},
        BadPack{"NoJ", "{\"cs\":[0,0,0,0,0,{\"tr\":4}]}", false, 0, "entry 5: no \"j\" object"},
        BadPack{"JIsString", "{\"cs\":[0,0,0,0,0,{\"tr\":4,\"j\":\"level\"}]}", false, 0, "no \"j\" object"},
        BadPack{"TrIsString", "{\"cs\":[0,0,0,0,0,{\"tr\":\"5\",\"j\":{}}]}", false, 0,
                "\"tr\" is not a 32-bit"},
        BadPack{"TrIsFraction", "{\"cs\":[0,0,0,0,0,{\"tr\":5.5,\"j\":{}}]}", false, 0,
                "\"tr\" is not a 32-bit"},
        BadPack{"TrBeyond32Bits", "{\"cs\":[0,0,0,0,0,{\"tr\":4294967296,\"j\":{}}]}", false, 0,
                "\"tr\" is not a 32-bit"},
        BadPack{"TrIsNull", "{\"cs\":[0,0,0,0,0,{\"tr\":null,\"j\":{}}]}", false, 0,
                "\"tr\" is not a 32-bit"},
        BadPack{"DeepInJ", deepPack("j"), false, 0, "nested deeper than 512"},
        BadPack{"DeepInD", deepPack("d"), false, 0, "nested deeper than 512"},
        BadPack{"DeepBeforeCs", deepPack("x"), false, 0, "nested deeper than 512"},
        BadPack{"TrAbsent", "{\"cs\":[0,0,0,0,0,{\"j\":{\"k\":1}}]}", true, 0, nullptr},
        BadPack{"FirstMemberWins", "{\"cs\":[0,0,0,0,0,{\"tr\":8,\"tr\":\"x\",\"j\":{}}]}", true, 8,
                nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelPacks, BrokenPackIsLoggedOnceForAllItsLevels) {
    TestWorld w(0, 420, 20);
    writePack("world0-1", "not json");
    eng::LogCapture log;
    // Positions 20 to 39 all fall on page 1, so twenty failed loads share one line.
    for (int position = 20; position < 40; ++position) EXPECT_FALSE(w.at(position).load());
    EXPECT_EQ(log.lines().size(), 1u);
    // Cached as a null document and not read again, even once the file is good.
    writePack("world0-1", packOf(20));
    EXPECT_FALSE(w.at(20).load());
    EXPECT_TRUE(w.world->levelPacks.at("world0-1").IsNull());
}

// This page parses, so the fault belongs to the entry: entries 0 and 1 log one line each, and
// loading entry 0 again adds none.
TEST_F(LevelPacks, EachFaultyEntryLogsItsOwnLine) {
    TestWorld w(0, 420, 20);
    writePack("world0-0", "{\"cs\":[1,2]}");
    eng::LogCapture log;
    EXPECT_FALSE(w.at(0).load());
    EXPECT_FALSE(w.at(1).load());
    EXPECT_FALSE(w.at(0).load());
    EXPECT_EQ(log.count("entry 0:"), 1u);
    EXPECT_EQ(log.count("entry 1:"), 1u);
}

// The world supplies the page size and the cache, so a level without one must answer false before
// using either.
TEST(LevelWithoutWorld, CannotLoad) {
    LevelDescriptor level;
    EXPECT_FALSE(level.load());
}

}  // namespace
