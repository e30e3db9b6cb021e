/*
 * Checks the rules of levels and worlds that need no pack file: results and unlocking, snapshots,
 * counts, paging, names, analytics values and page themes. Results enter through setStars, which
 * keeps the best one and opens the level and its successor; the counts and lastUnlockedLevel are
 * then read from the state this leaves. Some tests set fields such as locked, skipped or stars
 * directly to reach a state of their own. TestWorld takes the world's position, its number of
 * levels and the levels per page.
 */
#include "TestWorld.h"

#include "model/seasons/MissionDescriptor.h"

#include <gtest/gtest.h>

namespace {

// Results are given to one level in order. -1 stands for never played, which differs from a result
// of 0.
struct StarCase {
    const char* name;
    int position;  // level the results go to, in world 0 of 420 levels
    std::vector<int> results;
    int expectedStars;
    bool levelOpen;
    bool nextOpen;  // the level at position + 1 (when it exists)
};

// Test names and failure messages show this instead of the bytes of the case.
void PrintTo(const StarCase& c, std::ostream* os) {
    *os << c.name;
}

class StarRule : public ::testing::TestWithParam<StarCase> {};

TEST_P(StarRule, KeepsTheBestResultAndOpensOnlyOnAResult) {
    const StarCase& c = GetParam();
    TestWorld w(0, 420, 20);
    LevelDescriptor& level = w.at(c.position);
    for (int result : c.results) level.setStars(result);
    EXPECT_EQ(level.stars, c.expectedStars);
    EXPECT_EQ(!level.locked, c.levelOpen);
    // Position 419 is the last of 420 and has no successor to look at.
    if (c.position + 1 < 420) {
        EXPECT_EQ(!w.at(c.position + 1).locked, c.nextOpen);
    }
    // The chain never runs past the next level.
    if (c.position + 2 < 420) {
        EXPECT_TRUE(w.at(c.position + 2).locked);
    }
}

// A result of 0 already opens the level and the next one, while -1 opens nothing. After 2 and then
// 1 the stars stay 2.
INSTANTIATE_TEST_SUITE_P(Results, StarRule,
                         ::testing::Values(StarCase{"ZeroOpensLevelAndNext", 7, {0}, 0, true, true},
                                           StarCase{"BestResultStays", 7, {2, 1}, 2, true, true},
                                           StarCase{"NeverPlayedOpensNothing", 7, {-1}, -1, false, false},
                                           StarCase{"LastLevelOpensOnlyItself", 419, {3}, 3, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The flag blocks the opening of the level itself and of the next one, but the stars are still
// recorded.
TEST(StarRule, StopsUnlockingKeepsBothClosed) {
    TestWorld w(0, 3, 20);
    w.at(1).stopsUnlocking = true;
    w.at(1).setStars(3);
    EXPECT_EQ(w.at(1).stars, 3);
    EXPECT_TRUE(w.at(1).locked);
    EXPECT_TRUE(w.at(2).locked);
}

TEST(Snapshot, CountsNewStarsAndChanges) {
    TestWorld w(0, 3, 20);
    LevelDescriptor& level = w.at(1);
    level.saveState();
    level.skipped = false;
    level.setStars(2);
    // An unplayed level holds -1 stars, yet going from -1 to 2 counts as 2 new stars, not 3.
    EXPECT_EQ(level.newStars(), 2);
    EXPECT_TRUE(level.didChangeFromSavedState());

    level.saveState();
    level.setStars(2);
    EXPECT_EQ(level.newStars(), 0);
    EXPECT_FALSE(level.didChangeFromSavedState());

    level.saveState();
    level.setStars(3);
    // The gain is measured from the latest snapshot: 3 - 2 = 1.
    EXPECT_EQ(level.newStars(), 1);
    level.saveState();
    level.skipped = true;
    // The stars are the same as in the snapshot; the skip flag alone makes a change.
    EXPECT_TRUE(level.didChangeFromSavedState());
}

TEST(Counts, SkippedLevelKeepsItsStarsButIsNotComplete) {
    TestWorld w(0, 5, 20);
    w.at(0).setStars(3);
    w.at(1).setStars(2);
    // Later skipped: the best result stays, the skip flag follows the last result.
    w.at(1).skipped = true;
    w.at(1).setStars(0);
    // The skipped level's stars still count, 3 + 2 = 5, but it is left out of the completed
    // levels, which leaves 1.
    EXPECT_EQ(w.world->numberOfSpecialComplete(), 5);
    EXPECT_EQ(w.world->numberOfComplete(), 1);
    // A list limits the sum to the levels in it: 2 is the stars of level 1 alone.
    EXPECT_EQ(w.world->numberOfSpecialComplete({&w.at(1)}), 2);
    // The result is a fraction from 0 to 1, not a number out of a hundred.
    EXPECT_FLOAT_EQ(w.world->completePercentage(), 1.0f / 5.0f);
}

// Levels 4 + 2, stars 1 + 3 and completed levels 1 + 1. The unplayed levels hold -1 stars but do
// not lower the sum.
TEST(Counts, SubWorldsAddTheirCounts) {
    TestWorld main(0, 4, 20);
    TestWorld sub(2, 2, 20);
    main.world->subWorlds.push_back(sub.world.get());
    sub.at(0).setStars(3);
    main.at(0).setStars(1);
    EXPECT_EQ(main.world->numberOfLevels(), 6);
    EXPECT_EQ(main.world->numberOfSpecialComplete(), 4);
    EXPECT_EQ(main.world->numberOfComplete(), 2);
}

// The search stops at the first locked level, so with level 0 locked there is no answer even
// though later levels are open.
TEST(LastUnlockedLevel, IsTheLastOpenBeforeTheFirstLocked) {
    TestWorld w(0, 8, 20);
    for (int i = 0; i <= 3; ++i) w.at(i).setStars(1);  // opens 0..4
    ASSERT_FALSE(w.at(4).locked);
    ASSERT_TRUE(w.at(5).locked);
    w.at(7).locked = false;  // open beyond the gap does not count
    EXPECT_EQ(w.world->lastUnlockedLevel(), &w.at(4));

    w.at(0).locked = true;
    EXPECT_EQ(w.world->lastUnlockedLevel(), nullptr);

    TestWorld empty(1, 0, 16);
    EXPECT_EQ(empty.world->lastUnlockedLevel(), nullptr);
}

// The range is cut to the levels that exist and not shifted: first -2 with count 4 covers -2 to 1
// and gives 0 and 1. A start past the end or a negative count gives an empty list.
TEST(GetLevels, AnswersOnlyLevelsThatExist) {
    TestWorld w(0, 5, 2);
    struct Case {
        int first, count;
        std::vector<int> positions;
    } cases[] = {{0, 2, {0, 1}}, {3, 5, {3, 4}}, {-2, 4, {0, 1}}, {5, 3, {}}, {1, -1, {}}};
    for (const Case& c : cases) {
        std::vector<LevelDescriptor*> page = w.world->getLevels(c.first, c.count);
        std::vector<int> got;
        for (LevelDescriptor* level : page) got.push_back(level->position);
        EXPECT_EQ(got, c.positions) << "first " << c.first << " count " << c.count;
    }
}

// A page size of 0 must not be divided by. With 20 per page, position 45 gives page 2 and entry 5.
TEST(Pages, NoPageSizeGivesPageZeroAndTheEntryAtThePosition) {
    WorldDescriptor world;
    world.levelsPerPage = 0;
    EXPECT_EQ(world.pageIndex(37), 0);
    EXPECT_EQ(world.entryIndex(37), 37);
    world.levelsPerPage = 20;
    EXPECT_EQ(world.pageIndex(45), 2);
    EXPECT_EQ(world.entryIndex(45), 5);
}

TEST(Names, LevelNameAndGameModes) {
    TestWorld w(0, 40, 20);
    // Positions count from 0 and names from 1, so position 34 of world 0 is "1-35".
    EXPECT_EQ(w.at(34).name(), "1-35");
    struct Case {
        int position;
        const char* mode;
    } cases[] = {
        {0, "classic"}, {1, "not_defined"}, {1000, "seasons"}, {1001, "seasons"}, {2, "not_defined"}};
    for (const Case& c : cases) {
        WorldDescriptor world;
        world.setPosition(c.position);
        EXPECT_EQ(world.gameMode(), c.mode) << c.position;
        // A new world is locked unless its position is 0.
        EXPECT_EQ(world.locked, c.position != 0);
    }
}

// The status follows the stars alone; the skip flag is not touched here, and 0 stars reads
// "skipped". World and level are sent counted from 1.
TEST(Analytics, EventDictionaryStatus) {
    TestWorld w(1, 3, 16);
    struct Case {
        int stars;
        const char* status;
    } cases[] = {{-1, "undone"}, {0, "skipped"}, {3, "start:3"}, {1, "start:1"}};
    for (const Case& c : cases) {
        w.at(2).stars = c.stars;
        eng::ValueMap map = w.at(2).eventDictionary();
        EXPECT_EQ(map.size(), 3u);
        EXPECT_EQ(map["world"], eng::Value(2));
        EXPECT_EQ(map["level"], eng::Value(3));
        EXPECT_EQ(map["status"], eng::Value(c.status)) << c.stars;
    }
}

TEST(Analytics, DnaDictionaryHoldsExactlyItsSixKeys) {
    TestWorld w(1, 3, 16);
    w.at(1).setStars(2);
    eng::ValueMap expected = {{"worldID", eng::Value(2)},      {"game_mode", eng::Value("not_defined")},
                              {"levelID", eng::Value(2)},      {"stars", eng::Value(2)},
                              {"shotsAllowed", eng::Value(5)}, {"shotsUsed", eng::Value(4)}};
    // Comparing whole maps also catches a key too many.
    EXPECT_EQ(w.at(1).dnaEventDictionaryWithShotsAllowed(5, 4), expected);
    // An unplayed level sends its -1 as it is.
    EXPECT_EQ(w.at(2).dnaEventDictionaryWithShotsAllowed(1, 1)["stars"], eng::Value(-1));
}

}  // namespace

#include "themes/manager/ThemeManager.h"

namespace {

TEST(PageThemes, WorldsReadTheirTableAndPagesOutsideGiveItsFirstEntry) {
    struct Case {
        int world;
        const ThemeType* table;
    } cases[] = {{0, ThemeManager::levelThemes}, {1, ThemeManager::shurikenThemes}};
    for (const Case& c : cases) {
        TestWorld w(c.world, 40, 20);
        for (int page = 0; page < ThemeManager::kPageThemeCount; ++page)
            EXPECT_EQ(w.world->themeForPage(page), c.table[page]) << c.world << " page " << page;
        // Pages 21 and -1 lie outside the table and fall back to its first entry.
        EXPECT_EQ(w.world->themeForPage(21), c.table[0]);
        EXPECT_EQ(w.world->themeForPage(-1), c.table[0]);
        EXPECT_EQ(w.world->themeForPage(21), 1);
        // The level remembers its page's theme; a mission level asks with its own position.
        EXPECT_EQ(w.at(25).findThemeType(), c.table[1]);
        EXPECT_EQ(w.at(25).themeType, c.table[1]);
        w.at(25).mission = std::make_unique<MissionDescriptor>();
        // Without a mission, position 25 is on page 25 / 20 = 1. With one, the position itself is
        // the page, and 25 is outside the table, so the first entry is used; position 3 below
        // gives entry 3.
        EXPECT_EQ(w.at(25).findThemeType(), c.table[0]);
        w.at(3).mission = std::make_unique<MissionDescriptor>();
        EXPECT_EQ(w.at(3).findThemeType(), c.table[3]);
    }
    // A world at position 2 has neither table and answers theme 0.
    WorldDescriptor other;
    other.setPosition(2);
    EXPECT_EQ(other.themeForPage(0), 0);
}

}  // namespace
