/*
 * Launches a world manager on a test database and settings store and checks what moves a player
 * forward: the current skin and sword, the daily gift, and the ladder of items to unlock. Most
 * tests change the loaded records in memory, call one manager method, then compare the fields with
 * the stored rows or settings. Some launch again to see what survives. Time comes from nowValue
 * and random draws from a seeded generator, so results do not depend on the day or the run.
 */
#include "../launch/LaunchKit.h"

#include "themes/manager/ThemeManager.h"

#include <ctime>

namespace {

using launch::LaunchFixture;
using Rows = std::vector<std::vector<std::string>>;

const char* const kCurrentEvent = WorldManager::kCurrentCharacterEvent;

// --- Current skin and sword ---

class CurrentItemTest : public LaunchFixture {};

// The listener is added before the launch, because the launch itself picks the items and posts.
// Settings keep the skin's theme type and the sword's effect name, not an index.
TEST_F(CurrentItemTest, FirstLaunchMakesTheFirstItemsCurrentAndStoresThem) {
    listen(kCurrentEvent);
    WorldManager& world = launch();
    EXPECT_EQ(world.currentCharacter, world.characters[0]);
    EXPECT_EQ(world.currentSword, world.swords[0]);
    EXPECT_EQ(settings->getString(WorldManager::kCurrentCharacterKey), "killer_normal");
    EXPECT_EQ(settings->getString(WorldManager::kCurrentSwordKey), "normal");
    // Once per setter, both with the current character.
    EXPECT_EQ(heardOf(kCurrentEvent), (std::vector<void*>{world.characters[0], world.characters[0]}));
    EXPECT_EQ(ThemeManager::sharedInstance()->killerTheme, world.characters[0]->theme);
    EXPECT_EQ(ThemeManager::sharedInstance()->swordTheme, world.swords[0]->theme);
}

// Each case is a restart with a stored choice. A choice that is unknown or still locked falls back
// to the first item, and the fallback replaces it in the settings.
TEST_F(CurrentItemTest, StoredChoicesComeBackOnlyWhenOpen) {
    struct Case {
        const char* name;
        const char* storedCharacter;
        const char* storedSword;
        const char* lockRows;  // ContentLocks rows present before the launch
        const char* character;
        const char* sword;
    };
    // Row 1004 opens killer_pirate, 20001 fire and 20010 blood. "FIRE" fails although its row is
    // there, since keys are compared with case. The last case shows that skin and sword are judged
    // apart: the skin falls back while the sword stays.
    const Case cases[] = {
        {"locked skin and sword", "killer_pirate", "fire", "", "killer_normal", "normal"},
        {"opened skin and sword", "killer_pirate", "fire", "(1004), (20001)", "killer_pirate", "fire"},
        {"always open skin", "killer_girl", "normal", "", "killer_girl", "normal"},
        {"unknown keys", "killer_nobody", "FIRE", "(20001)", "killer_normal", "normal"},
        {"skin of no character", "killer_red", "blood", "(20010)", "killer_normal", "blood"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager is closed before its file is removed. The first launch then creates the
        // tables that the insert below needs, and closing again lets the second launch read the
        // new rows.
        closeManager();
        std::filesystem::remove(databasePath());
        launch();  // makes the file
        closeManager();
        // An empty list would leave the INSERT without values.
        if (*c.lockRows)
            kit::runSql(databasePath(),
                        std::string("INSERT INTO ContentLocks (reference_id) VALUES ") + c.lockRows);
        settings->setString(WorldManager::kCurrentCharacterKey, c.storedCharacter);
        settings->setString(WorldManager::kCurrentSwordKey, c.storedSword);
        heard.clear();
        listen(ContentLockedDescriptor::kUnlockEvent);

        WorldManager& world = launch();
        ASSERT_NE(world.currentCharacter, nullptr);
        ASSERT_NE(world.currentSword, nullptr);
        EXPECT_EQ(world.currentCharacter->theme->type, c.character);
        EXPECT_EQ(world.currentSword->theme->effectName, c.sword);
        EXPECT_EQ(settings->getString(WorldManager::kCurrentCharacterKey), c.character);
        EXPECT_EQ(settings->getString(WorldManager::kCurrentSwordKey), c.sword);
        // Opening a lock from its stored row is no news to the player, so loading posts no unlock.
        EXPECT_TRUE(heardOf(ContentLockedDescriptor::kUnlockEvent).empty());
        // Without this, each further case would add one more listener for the same event.
        dispatcher.removeCustomEventListeners(ContentLockedDescriptor::kUnlockEvent);
    }
}

TEST_F(CurrentItemTest, SettingTheSameItemAgainPostsNothingButStoresIt) {
    WorldManager& world = launch();
    listen(kCurrentEvent);
    // The keys are deleted first, so finding them again proves that the setters write even when
    // the item is unchanged.
    settings->deleteKey(WorldManager::kCurrentSwordKey);
    settings->deleteKey(WorldManager::kCurrentCharacterKey);
    world.setCurrentSword(world.swords[0]);
    world.setCurrentCharacter(world.characters[0]);
    EXPECT_TRUE(heardOf(kCurrentEvent).empty());
    EXPECT_EQ(settings->getString(WorldManager::kCurrentSwordKey), "normal");
    EXPECT_EQ(settings->getString(WorldManager::kCurrentCharacterKey), "killer_normal");

    // A new sword posts the current character, not the sword.
    world.setCurrentCharacter(world.characters[1]);
    world.setCurrentSword(world.swords[4]);
    // Two events with the same data: one from the skin setter, one from the sword setter.
    EXPECT_EQ(heardOf(kCurrentEvent), (std::vector<void*>{world.characters[1], world.characters[1]}));
    EXPECT_EQ(settings->getString(WorldManager::kCurrentSwordKey), "sparks");
    EXPECT_EQ(ThemeManager::sharedInstance()->swordTheme, world.swords[4]->theme);
}

// --- Daily gift ---

class DailyGiftTest : public LaunchFixture {
  protected:
    // Gifts depend on local midnight, so the zone is fixed for the test. The old value is copied
    // before setenv() may overwrite it, and hadTz tells an unset variable from an empty one.
    void SetUp() override {
        LaunchFixture::SetUp();
        const char* tz = std::getenv("TZ");
        savedTz = tz ? tz : "";
        hadTz = tz != nullptr;
        // The POSIX sign is reversed: CET-1 means one hour ahead of UTC. No summer time is named,
        // so each day has 86400 seconds.
        setenv("TZ", "CET-1", 1);
        // Makes the C library take up the changed variable; TearDown needs it again after
        // restoring.
        tzset();
    }
    void TearDown() override {
        if (hadTz)
            setenv("TZ", savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        LaunchFixture::TearDown();
    }
    // Local time in the fixed zone.
    static int64_t local(int year, int month, int day, int hour, int minute, int second) {
        // tm counts years from 1900 and months from 0, so March 2026 is stored as 126 and 2.
        std::tm parts{};
        parts.tm_year = year - 1900;
        parts.tm_mon = month - 1;
        parts.tm_mday = day;
        parts.tm_hour = hour;
        parts.tm_min = minute;
        parts.tm_sec = second;
        parts.tm_isdst = -1;
        return static_cast<int64_t>(std::mktime(&parts));
    }
    // Returns 1 for due, 0 for not due, and -1 if the callback did not run before the call
    // returned.
    static int answer(WorldManager& world) {
        int result = -1;
        world.showDailyReward([&](bool due) { result = due ? 1 : 0; });
        return result;
    }
    std::string savedTz;
    bool hadTz = false;
};

// 3 + 2 = 5 stars are too few, and the three on the second world do not help; one more classic
// star makes 6. This path leaves lastDailyRewardCheck at 0, so a first claim has no check to be
// dated by.
TEST_F(DailyGiftTest, FirstGiftWaitsForSixClassicStars) {
    WorldManager& world = launch();
    WorldDescriptor* classic = world.worlds[0];
    classic->levels[0]->setStars(3);
    classic->levels[1]->setStars(2);
    world.worlds[1]->levels[0]->setStars(3);  // not the classic world
    EXPECT_EQ(answer(world), 0);
    classic->levels[2]->setStars(1);
    EXPECT_EQ(answer(world), 1);
    EXPECT_EQ(world.lastDailyRewardCheck, 0);
}

// The wait runs from the start of the last gift's day, not from the gift: a gift at 23:50 is
// followed by the next one 11 minutes and 1 second later, at 00:01:01.
TEST_F(DailyGiftTest, LaterGiftsComeAMinuteAfterTheNextMidnight) {
    WorldManager& world = launch();
    world.user->dailyRewardIndex = 1;
    world.user->dailyRewardLastDate = local(2026, 3, 10, 23, 50, 0);
    struct Case {
        int64_t check;
        int due;
    };
    const Case cases[] = {
        {local(2026, 3, 11, 0, 0, 59), 0}, {local(2026, 3, 11, 0, 1, 0), 0},  // exactly 86460 s: not due
        {local(2026, 3, 11, 0, 1, 1), 1},  {local(2026, 3, 10, 23, 59, 0), 0},
        {local(2026, 3, 12, 12, 0, 0), 1},
    };
    for (const Case& c : cases) {
        nowValue = c.check;
        EXPECT_EQ(answer(world), c.due) << c.check;
        // The time of the check is kept even when no gift is due.
        EXPECT_EQ(world.lastDailyRewardCheck, c.check);
    }
}

TEST_F(DailyGiftTest, AClaimIsDatedByItsCheck) {
    WorldManager& world = launch();
    // The first claim has no check before it: dated now.
    nowValue = local(2026, 3, 10, 9, 0, 0);
    world.applyCurrentDailyReward();
    EXPECT_EQ(world.user->dailyRewardLastDate, nowValue);
    EXPECT_EQ(world.user->dailyRewardIndex, 1);
    EXPECT_EQ(rows("SELECT daily_reward_index FROM Users"), (Rows{{"1"}}));

    const int64_t check = local(2026, 3, 11, 8, 0, 0);
    nowValue = check;
    // Asking records the check that the claim below is dated by. The gift is due after only 23
    // hours, because midnight has passed.
    EXPECT_EQ(answer(world), 1);
    nowValue = check + 3600;
    world.applyCurrentDailyReward();
    EXPECT_EQ(world.user->dailyRewardLastDate, check);
    EXPECT_EQ(world.user->dailyRewardIndex, 2);

    // A fresh launch reads the claim back, so both index and date were written.
    WorldManager& again = launch();
    EXPECT_EQ(again.user->dailyRewardIndex, 2);
    EXPECT_EQ(again.user->dailyRewardLastDate, check);
}

// The table is not built by the launch; until createDailyRewards() runs, any index asked for gives
// null. Indexes start at 0 and days at 1, so index 2 is day 3 and index 29 the last.
TEST_F(DailyGiftTest, RewardTableIsEmptyUntilBuilt) {
    WorldManager& world = launch();
    EXPECT_EQ(world.dailyRewardAtIndex(0), nullptr);
    world.createDailyRewards();
    ASSERT_EQ(world.dailyRewards.size(), 30u);
    DailyRewardDescriptor* third = world.dailyRewardAtIndex(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->day, 3);
    EXPECT_EQ(third->type, 2);
    EXPECT_EQ(third->characterKey, "killer_girl");
    EXPECT_EQ(world.dailyRewardAtIndex(8)->extraValue, 2);
    EXPECT_EQ(world.dailyRewardAtIndex(29)->characterKey, "killer_skull");
    EXPECT_EQ(world.dailyRewardAtIndex(29)->day, 30);
    EXPECT_EQ(world.dailyRewardAtIndex(13)->amount, 1500);
    EXPECT_EQ(world.dailyRewardAtIndex(30), nullptr);
    EXPECT_EQ(world.dailyRewardAtIndex(-1), nullptr);
}

// No server date arrives here: the callback is not run and the date reads 0, which stands for
// unknown.
TEST_F(DailyGiftTest, ServerDateStaysUnknown) {
    WorldManager& world = launch();
    bool called = false;
    world.updateLastServerDate([&](bool) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(world.currentDateBasedOnServerDate(), 0);
    // Were one known, it would run on from when it was taken.
    world.serverDate = 1'000'000;
    // Taken 30 seconds ago, so the date has moved from 1000000 to 1000030.
    world.serverDateTakenAt = nowValue - 30;
    EXPECT_EQ(world.currentDateBasedOnServerDate(), 1'000'030);
}

// --- Experience ladder ---

class LadderTest : public LaunchFixture {
  protected:
    Rows userUnlockRow() {
        return rows(
            "SELECT next_unlockable_cost, next_unlockable_count, next_unlockable_index, next_unlockable_type "
            "FROM Users");
    }
};

TEST_F(LadderTest, CostsFollowTheLadderAndStayAtItsTop) {
    WorldManager& world = launch();
    std::vector<int> costs;
    std::vector<int> counts;
    // Reads the row from the database rather than the user record, so each step must also have
    // been written.
    auto stored = [&] {
        Rows row = rows("SELECT next_unlockable_cost, next_unlockable_count FROM Users");
        ASSERT_EQ(row.size(), 1u);
        costs.push_back(std::stoi(row[0][0]));
        counts.push_back(std::stoi(row[0][1]));
    };
    stored();  // the launch priced the first
    for (int i = 0; i < 11; ++i) {
        world.updateNextAvailableUnlockable();
        stored();
    }
    // The price depends on the count: 300 for the first, 500 for the next three, then 600 and 700
    // for three each. From the eleventh on it stays at 800 while the count still rises.
    EXPECT_EQ(costs, (std::vector<int>{300, 500, 500, 500, 600, 600, 600, 700, 700, 700, 800, 800}));
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

// If the kind were drawn first, with even odds, swords would come up about 200 times in 400.
// Drawing among all four candidates gives about 100.
TEST_F(LadderTest, EachCandidateHasTheSameChanceOfDecidingTheKind) {
    WorldManager& world = launch();
    // Three candidate characters and one sword.
    std::vector<int> characterIds;
    // Characters without a lock are open from the start and no candidates. The first three locked
    // ones are kept, the rest opened silently.
    for (CharacterDescriptor* character : world.characters) {
        if (!character->lock) continue;
        if (characterIds.size() < 3)
            characterIds.push_back(character->lock->referenceID);
        else
            character->lock->forceUnlocked(false);
    }
    // Starts at 2 to leave swords[1] as the single sword to win.
    for (size_t i = 2; i < world.swords.size(); ++i) world.swords[i]->lock->forceUnlocked(false);
    const int swordId = world.swords[1]->lock->referenceID;

    // A fixed seed gives the same draws in each run, so the limits below cannot fail by chance.
    eng::SharedRandom::seed(7);
    const int draws = 400;
    int swordsDrawn = 0;
    for (int i = 0; i < draws; ++i) {
        // No current offer, so every candidate stays in.
        world.user->nextUnlockableIndex = -1;
        world.updateNextAvailableUnlockable();
        if (world.user->nextUnlockableType == 1) {
            ++swordsDrawn;
            EXPECT_EQ(world.user->nextUnlockableIndex, swordId);
        } else {
            EXPECT_NE(std::find(characterIds.begin(), characterIds.end(), world.user->nextUnlockableIndex),
                      characterIds.end());
        }
    }
    // 1/4 of 400 is 100; the binomial spread is about 9.
    EXPECT_GT(swordsDrawn, 70);
    // The limits lie 30 from the mean, more than three spreads, and still far from 200.
    EXPECT_LT(swordsDrawn, 130);
}

// With all characters open, only swords remain, whose lock ids start at 20001.
TEST_F(LadderTest, OnlyOneKindLeftDecidesTheKind) {
    WorldManager& world = launch();
    for (CharacterDescriptor* character : world.characters)
        if (character->lock) character->lock->forceUnlocked(false);
    world.updateNextAvailableUnlockable();
    EXPECT_EQ(world.user->nextUnlockableType, 1);
    EXPECT_GE(world.user->nextUnlockableIndex, 20001);

    // The offered sword is no candidate: with one other sword left it is always that one.
    for (size_t i = 3; i < world.swords.size(); ++i) world.swords[i]->lock->forceUnlocked(false);
    world.user->nextUnlockableIndex = 20001;
    world.updateNextAvailableUnlockable();
    EXPECT_EQ(world.user->nextUnlockableIndex, 20002);
}

// Type 8 locks are the ones that can be offered; with all of them open the call must leave both
// the record and the row alone.
TEST_F(LadderTest, NothingLeftToBuyWritesNothing) {
    WorldManager& world = launch();
    for (ContentLockedDescriptor* lock : world.contentLocks)
        if (lock->unlockType == 8) lock->forceUnlocked(false);
    Rows before = userUnlockRow();
    const int cost = world.user->nextUnlockableCost;
    const int count = world.user->nextUnlockableCount;
    const int index = world.user->nextUnlockableIndex;
    world.user->coins = 5;  // would be written by any user write
    world.updateNextAvailableUnlockable();
    EXPECT_EQ(world.user->nextUnlockableCost, cost);
    EXPECT_EQ(world.user->nextUnlockableCount, count);
    EXPECT_EQ(world.user->nextUnlockableIndex, index);
    EXPECT_EQ(userUnlockRow(), before);
    // The row still has the 100 coins from the launch, so the 5 set in memory was not written
    // along.
    EXPECT_EQ(rows("SELECT coins FROM Users"), (Rows{{"100"}}));
}

}  // namespace
