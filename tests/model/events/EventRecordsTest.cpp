/*
 * Checks how the event records read their JSON, what they fall back to when a key is missing or
 * has the wrong type, and what claiming a reward changes. The reading tests parse a short text,
 * build a record from it and compare the fields and the captured log lines; they need no database.
 * The claim tests build rewards directly from numbers and a name, call `claim()`, and look at the
 * world manager in memory and at the saved rows.
 */
#include "EventFixture.h"

#include "core/utils/ApplicationUtils.h"
#include "model/events/AchievementDescriptor.h"
#include "model/events/EventJson.h"
#include "model/events/GashaponRewardDescriptor.h"
#include "model/events/LocalizationDescriptor.h"
#include "model/events/RewardDescriptor.h"

#include <climits>
#include <cmath>
#include <limits>

namespace {

// Tests often pass the returned document straight into a constructor, and it is gone at the end of
// that statement. The records therefore have to copy the texts they keep.
rapidjson::Document parse(const std::string& text) {
    rapidjson::Document document = ApplicationUtils::documentFromJsonString(text);
    EXPECT_FALSE(document.HasParseError()) << text;
    return document;
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    // The search goes on one character after each match, so overlapping matches count: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(EventRecordsTest, AnAchievementOfAnEmptyObjectIsAFreeRankRewardOfOnePowerUp) {
    eng::LogCapture logs;
    AchievementDescriptor achievement(parse("{}"));
    EXPECT_EQ(achievement.rewardType, RewardDescriptorTypePowerUp);
    EXPECT_EQ(achievement.amount, 1);
    EXPECT_EQ(achievement.name, "");
    EXPECT_EQ(achievement.category, AchievementDescriptorCategoryFree);
    EXPECT_EQ(achievement.type, AchievementDescriptorTypeRank);
    EXPECT_EQ(achievement.target, 0);

    const eng::ValueMap dictionary = achievement.dnaEventDictionary();
    // Four entries and not five: the name is left out when it is empty, as the last count on the
    // dictionary confirms.
    EXPECT_EQ(dictionary.size(), 4u);
    EXPECT_EQ(dictionary.at("operation_reward_item").asString(), "power_up");
    EXPECT_EQ(dictionary.at("operation_reward_qty").getType(), eng::Value::Type::INTEGER);
    EXPECT_EQ(dictionary.at("operation_reward_qty").asInt(), 1);
    EXPECT_EQ(dictionary.at("operation_reward_category").asString(), "free");
    EXPECT_EQ(dictionary.at("operation_reward_type").asString(), "rank");
    EXPECT_EQ(dictionary.count("operation_reward_name"), 0u);
    EXPECT_TRUE(logs.lines().empty());
}

TEST(EventRecordsTest, EveryKeyIsReadFromTheOneObject) {
    // The "w" belongs to the gashapon record and the "t" further down to this one; a key meant for
    // another record must not disturb the reading.
    AchievementDescriptor achievement(
        parse(R"({"r_c":4,"r_n":"killer_robot","r_a":3,"c_c":2,"t_c":3,"t":12,"w":9})"));
    EXPECT_EQ(achievement.rewardType, RewardDescriptorTypeSuit);
    EXPECT_EQ(achievement.name, "killer_robot");
    EXPECT_EQ(achievement.amount, 3);
    EXPECT_EQ(achievement.category, AchievementDescriptorCategoryIAP);
    EXPECT_EQ(achievement.type, AchievementDescriptorTypeProgression);
    EXPECT_EQ(achievement.target, 12);
    const eng::ValueMap dictionary = achievement.dnaEventDictionary();
    EXPECT_EQ(dictionary.at("operation_reward_name").asString(), "killer_robot");
    EXPECT_EQ(dictionary.at("operation_reward_item").asString(), "suit");
    EXPECT_EQ(dictionary.at("operation_reward_qty").asInt(), 3);
    EXPECT_EQ(dictionary.at("operation_reward_category").asString(), "iap");
    EXPECT_EQ(dictionary.at("operation_reward_type").asString(), "progression");

    GashaponRewardDescriptor gashapon(parse(R"({"r_c":2,"r_a":500,"r_n":"coins","w":0.5,"t":4})"));
    EXPECT_EQ(gashapon.rewardType, RewardDescriptorTypeCash);
    EXPECT_EQ(gashapon.amount, 500);
    EXPECT_EQ(gashapon.name, "coins");
    EXPECT_FLOAT_EQ(gashapon.weight, 0.5f);
}

TEST(EventRecordsTest, AValueThatIsNoObjectKeepsEveryDefault) {
    for (const char* text : {"[1,2]", "\"r_a\"", "7", "null", "true"}) {
        SCOPED_TRACE(text);
        // A new capture for each text, so the count of three below covers just the three records
        // built in this round.
        eng::LogCapture logs;
        rapidjson::Document json = parse(text);
        RewardDescriptor reward(json);
        EXPECT_EQ(reward.rewardType, 1);
        EXPECT_EQ(reward.amount, 1);
        EXPECT_EQ(reward.name, "");
        AchievementDescriptor achievement(json);
        EXPECT_EQ(achievement.category, 1);
        EXPECT_EQ(achievement.target, 0);
        GashaponRewardDescriptor gashapon(json);
        EXPECT_EQ(gashapon.weight, 0.0f);
        // Each record read on its own says so in one line.
        EXPECT_EQ(logs.count("not an object"), 3u);
    }
}

TEST(EventRecordsTest, TheWeightTakesAnyJsonNumberAsAFloat) {
    struct Case {
        const char* json;
        float weight;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    // The larger numbers show the rounding. A float has 24 significant bits, so 4294967295 becomes
    // 4294967296 and the largest unsigned 64-bit number becomes 2 to the power of 64. The value
    // 1e300 fits a double but not a float and reads as infinity.
    const Case cases[] = {
        {R"({"w":3})", 3.0f},
        {R"({"w":0.25})", 0.25f},
        {R"({"w":-2})", -2.0f},
        {R"({"w":4294967295})", 4294967296.0f},
        {R"({"w":18446744073709551615})", 18446744073709551616.0f},
        {R"({"w":-9223372036854775808})", -9223372036854775808.0f},
        {R"({"w":1e300})", infinity},
        {R"({"w":-1e300})", -infinity},
        {R"({})", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        eng::LogCapture logs;
        GashaponRewardDescriptor reward(parse(c.json));
        EXPECT_EQ(reward.weight, c.weight);
        EXPECT_TRUE(logs.lines().empty());
    }
}

TEST(EventRecordsTest, KindsOutsideTheTablesReadUndefined) {
    struct Case {
        int32_t value;
        const char* reward;
        const char* category;
        const char* type;
    };
    // The three tables do not line up: 0 is a type (rank) but neither a reward nor a category, and
    // 2 is a reward and a category but not a type. A number valid for one must not be taken as
    // valid for another.
    const Case cases[] = {
        {0, "undefined", "undefined", "rank"},      {1, "power_up", "free", "stars"},
        {2, "cash", "iap", "undefined"},            {3, "ticket", "undefined", "progression"},
        {4, "suit", "undefined", "undefined"},      {9, "undefined", "undefined", "undefined"},
        {-1, "undefined", "undefined", "undefined"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The same number goes in as category, type and reward kind, so each row of the cases
        // tests all three tables at once.
        AchievementDescriptor achievement(c.value, c.value, 0, c.value, 1, "");
        EXPECT_EQ(achievement.rewardTypeToString(), c.reward);
        EXPECT_EQ(achievement.categoryToString(), c.category);
        EXPECT_EQ(achievement.typeToString(), c.type);
        EXPECT_EQ(achievement.dnaEventDictionary().at("operation_reward_item").asString(), c.reward);
        EXPECT_EQ(achievement.dnaEventDictionary().at("operation_reward_type").asString(), c.type);
    }
}

TEST(EventRecordsTest, TheFirstOfARepeatedKeyWins) {
    // Both values of each pair are valid, so the results 5, 1 and "a" show the choice of the first
    // and not the rejection of the second.
    AchievementDescriptor achievement(parse(R"({"r_a":5,"r_a":7,"t":1,"t":2,"r_n":"a","r_n":"b"})"));
    EXPECT_EQ(achievement.amount, 5);
    EXPECT_EQ(achievement.target, 1);
    EXPECT_EQ(achievement.name, "a");
}

TEST(EventRecordsTest, AKeyOfAnotherTypeCountsAsAbsentWithOneLogLine) {
    struct Case {
        const char* json;
        int32_t amount;
        int32_t target;
        const char* name;
        size_t faults;
    };
    // The first number past the 32-bit range, 2147483648, is a fault, while -2147483648 still fits
    // and is kept. The value 2.0 is a fault too, because it is written as a decimal. A null counts
    // as a fault, unlike a key that is missing.
    const Case cases[] = {
        {R"({"r_a":"2","t":1.5})", 1, 0, "", 2},
        {R"({"r_a":2147483648,"t":-2147483648})", 1, INT_MIN, "", 1},
        {R"({"r_a":2.0,"t":2147483647})", 1, INT_MAX, "", 1},
        {R"({"r_n":3,"r_a":null,"t":[1]})", 1, 0, "", 3},
        {R"({"r_n":{"a":1},"c_c":true,"t_c":"1","r_c":false})", 1, 0, "", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        eng::LogCapture logs;
        AchievementDescriptor achievement(parse(c.json));
        EXPECT_EQ(achievement.amount, c.amount);
        EXPECT_EQ(achievement.target, c.target);
        EXPECT_EQ(achievement.name, c.name);
        // None of the cases holds a usable kind, so these three keep their defaults throughout.
        EXPECT_EQ(achievement.rewardType, 1);
        EXPECT_EQ(achievement.category, 1);
        EXPECT_EQ(achievement.type, 0);
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_TRUE(logs.contains("AchievementDescriptor JSON, read as absent"));
        // Every fault of the record is named in its one line.
        EXPECT_EQ(occurrences(logs.lines()[0], " is not "), c.faults);
    }

    // Faults given a list are not logged by the record.
    eng::LogCapture logs;
    // With a list passed in, the record adds its faults there and leaves the logging to the
    // caller, who can put several records into one line.
    EventJsonFaults faults;
    RewardDescriptor reward(parse(R"({"r_a":"2","r_c":1.0})"), &faults);
    EXPECT_EQ(faults.count(), 2u);
    EXPECT_TRUE(logs.lines().empty());
}

TEST(EventRecordsTest, ALocalizationReadsItsTexts) {
    eng::LogCapture logs;
    LocalizationDescriptor full(parse(R"({"t":"Cup","l":"en","d":"Three days"})"));
    EXPECT_EQ(full.title, "Cup");
    EXPECT_EQ(full.languageCode, "en");
    EXPECT_EQ(full.description, "Three days");
    LocalizationDescriptor noDescription(parse(R"({"t":"Cup","l":"zh-CN"})"));
    EXPECT_EQ(noDescription.languageCode, "zh-CN");
    EXPECT_EQ(noDescription.description, "");
    EXPECT_TRUE(logs.lines().empty());

    // Texts keep zero bytes.
    LocalizationDescriptor zero(parse(R"({"t":"a\u0000b","l":"en"})"));
    // The length is given because a string made from the bare literal would stop at the zero byte
    // and hold just "a".
    EXPECT_EQ(zero.title, std::string("a\0b", 3));

    // Empty texts are enough: what counts is that both keys are there and hold strings.
    EXPECT_TRUE(LocalizationDescriptor::hasRequiredKeys(parse(R"({"t":"","l":""})")));
    // Each text fails for one reason: no title, no language, a number for a title, null for a
    // language, and no object at all.
    for (const char* json : {R"({"l":"en"})", R"({"t":"Cup"})", R"({"t":1,"l":"en"})", R"({"t":"x","l":null})", "[]"}) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(LocalizationDescriptor::hasRequiredKeys(parse(json)));
        // Cleared after the key check, so the single line counted below comes from the
        // constructor, which still builds a record from an incomplete object.
        logs.clear();
        LocalizationDescriptor partial(parse(json));
        EXPECT_EQ(logs.lines().size(), 1u);
    }
}

// Claims go through the shared world manager of a real launch on the test's own database.
class ClaimTest : public EventFixture {
  protected:
    void SetUp() override {
        EventFixture::SetUp();
        // The base fixture has opened a world manager without loading it. It has to be closed
        // before `launch()` starts the one that claims will reach.
        closeManager();
        launch();
    }
    // (type, count) of every PowerUps row.
    std::vector<std::vector<std::string>> powerUpRows() { return rows("SELECT type, count FROM PowerUps ORDER BY type"); }
    std::vector<int> powerUpCounts() {
        std::vector<int> counts;
        for (PowerUpDescriptor* powerUp : manager->powerUps) counts.push_back(powerUp->count);
        return counts;
    }
};

TEST_F(ClaimTest, APowerUpRewardRaisesTheTypeItsNameStartsWithAndSavesIt) {
    const std::vector<int> before = powerUpCounts();
    const auto rowsBefore = powerUpRows();
    PowerUpDescriptor* three = manager->powerUpForType(3);
    ASSERT_NE(three, nullptr);

    AchievementDescriptor(1, 0, 0, RewardDescriptorTypePowerUp, 2, "3").claim();
    EXPECT_EQ(three->count, before[3] + 2);  // the catalogue order is 4, 2, 1, 3, 5, 6
    // No save is asked for after the claim, so finding the new count here shows that `claim()`
    // writes the row itself.
    const auto saved = rows("SELECT count FROM PowerUps WHERE type=3");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0][0], std::to_string(before[3] + 2));

    // As atoi reads it: blanks and a sign before the digits, anything after them.
    AchievementDescriptor(1, 0, 0, RewardDescriptorTypePowerUp, 1, " +3x").claim();
    EXPECT_EQ(three->count, before[3] + 3);

    // No leading digits (type 0), an unknown type, a number past 32 bits: nothing changes.
    const std::vector<int> now = powerUpCounts();
    const auto rowsNow = powerUpRows();
    // The last two names are too large for a 32-bit type and must not be cut down to some other
    // number that happens to be a valid one.
    for (const char* name : {"x3", "", "77", "99999999999", "-99999999999"}) {
        SCOPED_TRACE(name);
        AchievementDescriptor(1, 0, 0, RewardDescriptorTypePowerUp, 5, name).claim();
        EXPECT_EQ(powerUpCounts(), now);
        EXPECT_EQ(powerUpRows(), rowsNow);
    }
    // Shows that the query does notice a claim: the two valid ones above changed the rows, so the
    // equal rows in the loop mean something.
    EXPECT_NE(rowsBefore, rowsNow);
}

TEST_F(ClaimTest, CoinsTicketsAndSkinsGoToTheUserAndTheCatalogue) {
    UserDescriptor* user = manager->user;
    ASSERT_NE(user, nullptr);
    const int coins = user->coins;
    const int tickets = user->tickets;
    listen(UserDescriptor::kCoinEvent);
    AchievementDescriptor(1, 0, 0, RewardDescriptorTypeCash, 40, "cash").claim();
    AchievementDescriptor(1, 0, 0, RewardDescriptorTypeTicket, 3, "").claim();
    EXPECT_EQ(user->coins, coins + 40);
    EXPECT_EQ(user->tickets, tickets + 3);
    // One event for two claims: the coins raise it and the tickets do not.
    EXPECT_EQ(heardOf(UserDescriptor::kCoinEvent).size(), 1u);

    CharacterDescriptor* robot = manager->characterForType("killer_robot");
    ASSERT_NE(robot, nullptr);
    // The skin has to be locked at the start, or the check after the claim would pass without the
    // claim doing anything.
    ASSERT_TRUE(robot->lock && robot->lock->locked());
    AchievementDescriptor(1, 0, 0, RewardDescriptorTypeSuit, 1, "killer_robot").claim();
    EXPECT_FALSE(robot->lock->locked());
    // The opened lock is also saved, as one row under the lock's referenceID.
    EXPECT_EQ(rows("SELECT count(*) FROM ContentLocks WHERE reference_id=" +
                   std::to_string(robot->lock->referenceID))[0][0],
              "1");
}

TEST_F(ClaimTest, UnknownKindsAndSkinsChangeNothing) {
    UserDescriptor* user = manager->user;
    const int coins = user->coins;
    const int tickets = user->tickets;
    const std::vector<int> counts = powerUpCounts();
    std::vector<bool> locked;
    // A character may have no lock at all; it counts as not locked, both here and in the second
    // list.
    for (CharacterDescriptor* character : manager->characters) locked.push_back(character->lock && character->lock->locked());
    const auto locks = rows("SELECT * FROM ContentLocks");

    // The name "3" is a valid power-up type, so an unknown kind wrongly handled as a power-up
    // would show in the counts.
    for (RewardDescriptorType type : {9, 0, -1}) AchievementDescriptor(1, 0, 0, type, 5, "3").claim();
    // An unknown key: the catalogue's first skin stands in for it, and it must not open.
    AchievementDescriptor(1, 0, 0, RewardDescriptorTypeSuit, 1, "killer_nobody").claim();

    EXPECT_EQ(user->coins, coins);
    EXPECT_EQ(user->tickets, tickets);
    EXPECT_EQ(powerUpCounts(), counts);
    std::vector<bool> after;
    for (CharacterDescriptor* character : manager->characters) after.push_back(character->lock && character->lock->locked());
    EXPECT_EQ(after, locked);
    EXPECT_EQ(rows("SELECT * FROM ContentLocks"), locks);
}

TEST_F(ClaimTest, ClaimedTotalsStayWithin32Bits) {
    UserDescriptor* user = manager->user;
    // One step from the limit, so that adding 5 would overflow; the total has to stop at INT_MAX.
    // The tickets do the same at the lower end, where taking 5 from INT_MIN + 1 stops at INT_MIN.
    user->coins = INT_MAX - 1;
    user->tickets = INT_MIN + 1;
    AchievementDescriptor(1, 0, 0, RewardDescriptorTypeCash, 5, "").claim();
    AchievementDescriptor(1, 0, 0, RewardDescriptorTypeTicket, -5, "").claim();
    EXPECT_EQ(user->coins, INT_MAX);
    EXPECT_EQ(user->tickets, INT_MIN);

    PowerUpDescriptor* three = manager->powerUpForType(3);
    three->count = INT_MAX - 1;
    AchievementDescriptor(1, 0, 0, RewardDescriptorTypePowerUp, INT_MAX, "3").claim();
    EXPECT_EQ(three->count, INT_MAX);
    // The exact sum is INT_MAX + INT_MIN = -1, which fits in 32 bits, yet the result is 0: a
    // power-up count stops at zero, while the tickets above may go negative.
    AchievementDescriptor(1, 0, 0, RewardDescriptorTypePowerUp, INT_MIN, "3").claim();
    EXPECT_EQ(three->count, 0);
}

}  // namespace
