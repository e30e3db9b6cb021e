/*
 * Checks the list that decides, request by request, whether content may be displayed, and the
 * version numbers compared alongside it. A list steps through conditions made of a request
 * counter, a delay in seconds or both; shouldDisplayContent counts a request and tests the current
 * condition, and nextCondition moves on and restarts the count and the waiting time. Conditions
 * come from code or from a JSON entry, whose values are clamped or read as empty when they do not
 * fit. The tests run on the real clock, so they move nextDate or expirationDate back instead of
 * waiting.
 */
#include "core/utils/ApplicationUtils.h"
#include "engine/base/Log.h"
#include "services/conditions/ContentManagerAppVersion.h"
#include "services/conditions/ContentManagerConditionList.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace {

using Condition = ContentManagerCondition;
using List = ContentManagerConditionList;

// The second may change between the list's reading of the clock and the test's. Lower bounds
// therefore allow one second, such as now() + 29 for a delay of 30.
int64_t now() {
    return ApplicationUtils::getCurrentTime();
}

// A list with one condition; `elapsed` seconds pass (the waiting time is moved back) after the restart.
List listWith(std::shared_ptr<Condition> condition, int64_t elapsed = 0) {
    List list;
    list.setConditions(List::Conditions{condition}, 3600);
    // Moving the end of the wait back has the same effect as time passing. With a delay of 30, an
    // elapsed 30 puts nextDate at the set-up time and the wait is over; an elapsed 20 leaves 10 s
    // to go.
    list.nextDate -= elapsed;
    return list;
}

// Asking changes the list, since each call adds to requestCount. Entry i of the result is the
// answer to request i + 1.
std::vector<bool> answers(List& list, int requests) {
    std::vector<bool> result;
    for (int i = 0; i < requests; ++i) result.push_back(list.shouldDisplayContent());
    return result;
}

TEST(ConditionList, KindsTable) {
    struct Case {
        const char* name;
        std::shared_ptr<Condition> condition;
        int64_t elapsed;
        std::vector<bool> expected;
    };
    // The request is counted before it is tested, so counter 3 refuses two requests and allows the
    // third and later ones. With "2 and 60 s" after the wait, the first request still fails on the
    // count (1 of 2). With "2 or 60 s" after the wait, the first passes on time alone. Kind 7
    // matches no rule and refuses even after 100 s.
    const Case cases[] = {
        {"counter 3", Condition::createWithCounter(3), 0, {false, false, true, true}},
        {"counter 0 is met at once", Condition::createWithCounter(0), 0, {true, true}},
        {"delay 30, just restarted", Condition::createWithDelay(30), 0, {false, false, false}},
        {"delay 30, 30 s later", Condition::createWithDelay(30), 30, {true, true}},
        {"delay 30, 20 s later", Condition::createWithDelay(30), 20, {false}},
        {"2 and 60 s, in time", Condition::createWithCounterAndDelay(2, 60), 0, {false, false, false}},
        {"2 and 60 s, later", Condition::createWithCounterAndDelay(2, 60), 60, {false, true, true}},
        {"2 or 60 s, in time", Condition::createWithCounterOrDelay(2, 60), 0, {false, true, true}},
        {"2 or 60 s, later", Condition::createWithCounterOrDelay(2, 60), 60, {true, true}},
        {"unknown kind", Condition::create(7, 0, 0), 100, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List list = listWith(c.condition, c.elapsed);
        EXPECT_EQ(answers(list, static_cast<int>(c.expected.size())), c.expected);
        // Refused requests count too, and counting goes on after the condition is met.
        EXPECT_EQ(list.requestCount, static_cast<int32_t>(c.expected.size()));
    }
}

TEST(ConditionList, LaunchPlacements) {
    const int64_t before = now();
    List complete;
    complete.setConditions({Condition::createWithDelay(30)}, 3600);
    List gameOver;
    gameOver.setConditions({Condition::createWithCounterOrDelay(2, 60)}, 3600);
    List reset;
    // The third argument disables the list from the start.
    reset.setConditions({Condition::createWithDelay(30)}, 3600, true);

    // The waiting time starts at set-up; the expiry delay is stored but never armed.
    for (List* list : {&complete, &gameOver, &reset}) {
        EXPECT_EQ(list->expirationDelay, 3600);
        EXPECT_EQ(list->expirationDate, 0);
    }
    // The set-up read the clock somewhere between `before` and now, so the date must lie between
    // those two readings plus 30.
    EXPECT_GE(complete.nextDate, before + 30);
    EXPECT_LE(complete.nextDate, now() + 30);

    EXPECT_FALSE(complete.shouldDisplayContent());
    complete.nextDate -= 30;
    EXPECT_TRUE(complete.shouldDisplayContent());

    EXPECT_EQ(answers(gameOver, 3), (std::vector<bool>{false, true, true}));
    gameOver.nextCondition();  // an ad was shown: the same (last) condition restarts
    EXPECT_EQ(gameOver.requestCount, 0);
    // The count began again at 0, so two requests are needed once more. The new 60 s wait has not
    // passed, so the count alone decides.
    EXPECT_EQ(answers(gameOver, 2), (std::vector<bool>{false, true}));

    // Disabled: never an ad, nothing counted, even long after the delay.
    reset.nextDate -= 100000;
    EXPECT_EQ(answers(reset, 5), std::vector<bool>(5, false));
    EXPECT_EQ(reset.requestCount, 0);
    EXPECT_EQ(reset.currentCondition(), nullptr);
}

// With no condition to meet the answer is false, but requests are still counted. A restart clears
// the count and, having no delay to add, leaves nextDate at 0.
TEST(ConditionList, EmptyListCountsButNeverAllows) {
    List list;
    EXPECT_EQ(answers(list, 3), std::vector<bool>(3, false));
    EXPECT_EQ(list.requestCount, 3);
    list.resetCurrentCondition();
    EXPECT_EQ(list.requestCount, 0);
    EXPECT_EQ(list.nextDate, 0);
}

TEST(ConditionList, Stepping) {
    // Each condition has its own counter value, so the counter read back tells which one is
    // current.
    const List::Conditions three = {Condition::createWithCounter(1), Condition::createWithCounter(2),
                                    Condition::createWithCounter(3)};
    struct Case {
        int32_t loopMode;
        int steps;
        int32_t expectedCounter;
    };
    // Columns are loop mode, steps, expected counter. Mode 1 wraps: 3 steps give 3 mod 3 = 0, the
    // first condition, and 7 steps give 7 mod 3 = 1, the second. Mode 0 holds the last one, so 3
    // and 10 steps both give counter 3.
    const Case cases[] = {
        {1, 0, 1}, {1, 1, 2}, {1, 2, 3}, {1, 3, 1}, {1, 7, 2}, {0, 2, 3}, {0, 3, 3}, {0, 10, 3}, {2, 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("loop " + std::to_string(c.loopMode) + " steps " + std::to_string(c.steps));
        List list;
        list.loopMode = c.loopMode;
        list.setConditions(three);
        for (int i = 0; i < c.steps; ++i) list.nextCondition();
        // The index keeps growing past the end and is not wrapped when stored. It is mapped to a
        // condition when one is asked for, so it must not be used directly to index the
        // conditions.
        EXPECT_EQ(list.currentIndex, c.steps);
        ASSERT_NE(list.currentCondition(), nullptr);
        EXPECT_EQ(list.currentCondition()->counter, c.expectedCounter);
    }
}

TEST(ConditionList, RestartsKeepOrMoveTheIndex) {
    List list;
    list.setConditions({Condition::createWithCounter(1), Condition::createWithDelay(30)});
    list.nextCondition();
    list.shouldDisplayContent();
    list.shouldDisplayContent();
    // A date far in the past, so that the restart below is visible as a new one.
    list.nextDate = 0;

    // Restarts the condition in progress: the count and the 30 s wait begin again while the index
    // stays. reset() below also goes back to the first condition.
    list.resetCurrentCondition();
    EXPECT_EQ(list.currentIndex, 1);
    EXPECT_EQ(list.requestCount, 0);
    EXPECT_GE(list.nextDate, now() + 29);

    list.reset();
    EXPECT_EQ(list.currentIndex, 0);
    // The counter condition has no delay: its waiting time ends now.
    EXPECT_LE(list.nextDate, now());
}

TEST(ConditionList, SetConditionsForms) {
    const List::Conditions one = {Condition::createWithDelay(10)};
    const List::Conditions other = {Condition::createWithDelay(20), Condition::createWithDelay(40)};

    // Re-enabling a disabled list: the restart runs while it is still disabled, so the old date stays.
    List list;
    list.setConditions(one, 0, true);
    // A marker value that a restart of the waiting time would overwrite.
    list.nextDate = 5;
    list.setConditions(other, 100);
    EXPECT_FALSE(list.disabled);
    EXPECT_EQ(list.nextDate, 5);
    EXPECT_EQ(list.expirationDelay, 100);

    // By reference: delay and flag untouched.
    list.setConditions(one);
    EXPECT_EQ(list.expirationDelay, 100);
    EXPECT_GE(list.nextDate, now() + 9);

    // With restart flag: an index in progress stays unless asked to restart.
    List stepped;
    stepped.setConditions(other);
    stepped.nextCondition();
    // The type of the second argument picks the form: false is the restart flag here, while the
    // 100 above is an expiry delay. Writing 0 for false would not mean the same.
    stepped.setConditions(other, false);
    EXPECT_EQ(stepped.currentIndex, 1);
    stepped.setConditions(other, true);
    EXPECT_EQ(stepped.currentIndex, 0);
    List fresh;
    fresh.setConditions(other, false);  // was empty: restarts anyway
    EXPECT_GE(fresh.nextDate, now() + 19);
    // An empty sequence never restarts.
    stepped.nextCondition();
    stepped.setConditions(List::Conditions{});
    EXPECT_EQ(stepped.currentIndex, 1);
}

TEST(ConditionList, Expiry) {
    List list;
    list.setConditions({Condition::createWithCounter(1), Condition::createWithCounter(5)}, 3600);
    list.nextCondition();
    list.resetIfExpired();  // never armed
    EXPECT_EQ(list.currentIndex, 1);

    // Stores the delay and arms the date, which setConditions with its 3600 did not do. Until a
    // date is armed, resetIfExpired leaves the list alone.
    list.setExpirationDelay(100);
    EXPECT_GE(list.expirationDate, now() + 99);
    list.resetIfExpired();  // not yet passed
    EXPECT_EQ(list.currentIndex, 1);

    list.expirationDate = now() - 1;
    // Counts a request, so that the zero checked below has something to clear.
    list.shouldDisplayContent();
    list.resetIfExpired();
    EXPECT_EQ(list.currentIndex, 0);
    EXPECT_EQ(list.requestCount, 0);
    // The expiry arms itself again with the same 100 s, so the list keeps going back to its start
    // at that interval.
    EXPECT_GE(list.expirationDate, now() + 99);
}

rapidjson::Document json(const char* text) {
    rapidjson::Document document;
    document.Parse(text);
    // Records a failure but does not stop the test. The document is handed back by move, as
    // rapidjson documents cannot be copied.
    EXPECT_FALSE(document.HasParseError()) << text;
    return document;
}

TEST(ConditionList, RemoteEntry) {
    List list;
    // Moves the index off 0, so that the 0 checked below shows that the entry restarted the list.
    list.nextCondition();
    // "d" has two meanings: in the entry it is the disabled flag, in a member of "cds" it is the
    // delay. Seconds lose their fraction, so 120.9 becomes 120 and 45.7 becomes 45. The bare 5 is
    // not an object and leaves three conditions.
    list.updateWithDictionary(json(R"({"v": 4, "ed": 120.9, "lt": 1,
        "cds": [{"t": 0, "c": 3, "d": 99}, {"t": 1, "c": 7, "d": 45.7}, {"t": 3, "c": 2, "d": 60}, 5]})"));
    EXPECT_EQ(list.version, 4);
    EXPECT_FALSE(list.disabled);
    EXPECT_EQ(list.expirationDelay, 120);
    // Unlike setConditions, an entry with "ed" also arms the expiry date.
    EXPECT_GE(list.expirationDate, now() + 119);
    EXPECT_EQ(list.loopMode, 1);
    EXPECT_EQ(list.currentIndex, 0);
    ASSERT_EQ(list.conditions.size(), 3u);
    // A counter ignores "d", a delay ignores "c"; non-object members are skipped.
    const int32_t expected[3][3] = {{0, 3, 0}, {1, 0, 45}, {3, 2, 60}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list.conditions[i]->kind, expected[i][0]) << i;
        EXPECT_EQ(list.conditions[i]->counter, expected[i][1]) << i;
        EXPECT_EQ(list.conditions[i]->delay, expected[i][2]) << i;
    }

    // Disabled: the conditions stay, nothing more is read.
    list.nextCondition();
    // A disabling entry still sets the version and puts the index back to 0. Its "lt" and "cds"
    // are passed over, so the loop mode stays 1 and the three conditions remain.
    list.updateWithDictionary(json(R"({"v": 5, "d": true, "lt": 0, "cds": []})"));
    EXPECT_TRUE(list.disabled);
    EXPECT_EQ(list.version, 5);
    EXPECT_EQ(list.loopMode, 1);
    EXPECT_EQ(list.conditions.size(), 3u);
    EXPECT_EQ(list.currentIndex, 0);
    EXPECT_FALSE(list.shouldDisplayContent());

    // Mistyped members read as empty; a missing "cds" empties the list.
    list.updateWithDictionary(json(R"({"v": "6", "d": 1, "lt": "x"})"));
    EXPECT_EQ(list.version, 0);
    // The number 1 is not a JSON boolean, so it reads as false and the list is enabled again.
    EXPECT_FALSE(list.disabled);
    EXPECT_EQ(list.loopMode, 0);
    EXPECT_TRUE(list.conditions.empty());

    // Not an object: ignored.
    list.version = 9;
    list.updateWithDictionary(json("[1, 2]"));
    EXPECT_EQ(list.version, 9);
}

// Remote values at and past the 32-bit range are clamped; a value of the wrong type reads as empty
// with one line naming the member.
TEST(ConditionList, RemoteValuesAtTheirLimits) {
    struct Case {
        std::string entry;  // members of the entry, besides "cds": [{"t": 2, "c": .., "d": ..}]
        std::string condition;
        int32_t version, loopMode, expirationDelay, counter, delay;
        std::vector<std::string> lines;
    };
    // "ed" and the conditions' "d" pass through single precision. 2147483520 is the largest such
    // value below 2^31 and survives, while 2147483647 rounds up to 2^31 and is clamped. 16777217
    // is 2^24 + 1, which single precision cannot hold, so it becomes 16777216. 1e40 lies beyond
    // that range and ends at the upper limit.
    const Case cases[] = {
        {R"("v": 2147483647, "lt": -2147483648, "ed": 2147483520)", R"("c": 2147483647, "d": -2147483648)",
         INT32_MAX, INT32_MIN, 2147483520, INT32_MAX, INT32_MIN, {}},
        {R"("v": 2147483648, "lt": -2147483649, "ed": 2147483647)", R"("c": 1e300, "d": 4294967296)",
         INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, {}},
        {R"("v": 18446744073709551615, "lt": -9223372036854775808, "ed": -1e308)", R"("c": -1e300, "d": 1e40)",
         INT32_MAX, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MAX, {}},
        // Fractions are truncated toward zero; seconds pass through single precision first.
        {R"("v": 4.9, "lt": -1.5, "ed": 16777217)", R"("c": 2.5, "d": -0.5)", 4, -1, 16777216, 2, 0, {}},
        {R"("v": "6", "lt": null, "ed": "60", "d": 1)", R"("c": [3], "d": {"s": 1})", 0, 0, 0, 0, 0,
         {R"(placement "P": "v" is not a number (read as 0))", R"(placement "P": "d" is not true or false (read as false))",
          R"(placement "P": "ed" is not a number (read as 0))", R"(placement "P": "lt" is not a number (read as 0))",
          R"(placement "P": "c" is not a number (read as 0))", R"(placement "P": "d" is not a number (read as 0))"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry + " " + c.condition);
        // A new capture for each row, so the lines compared below come from that row's entry
        // alone.
        eng::LogCapture log;
        List list;
        list.placementName = "P";
        // Kind 2 reads both "c" and "d", so a single condition covers the limits of both.
        list.updateWithDictionary(json(("{" + c.entry + R"(, "cds": [{"t": 2, )" + c.condition + "}]}").c_str()));
        EXPECT_EQ(list.version, c.version);
        EXPECT_EQ(list.loopMode, c.loopMode);
        EXPECT_EQ(list.expirationDelay, c.expirationDelay);
        ASSERT_EQ(list.conditions.size(), 1u);
        EXPECT_EQ(list.conditions[0]->counter, c.counter);
        EXPECT_EQ(list.conditions[0]->delay, c.delay);
        std::vector<std::string> expected;
        for (const std::string& line : c.lines) expected.push_back("ContentManagerConditionList: " + line);
        // The comparison includes the order, so the lines also fix the reading order: "v", "d",
        // "ed", "lt", then the members of the condition.
        EXPECT_EQ(log.lines(), expected);
    }

    eng::LogCapture log;
    List list;
    list.placementName = "P";
    list.updateWithDictionary(json(R"({"cds": [5, {"t": 0, "c": 1}]})"));
    EXPECT_EQ(list.conditions.size(), 1u);
    // An object in place of the array empties the list, dropping the condition read just before,
    // whereas a bad member inside an array is skipped and the rest is kept.
    list.updateWithDictionary(json(R"({"cds": {"t": 0}})"));
    EXPECT_TRUE(list.conditions.empty());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               R"(ContentManagerConditionList: placement "P": a member of "cds" is not an object (skipped))",
                               R"(ContentManagerConditionList: placement "P": "cds" is not an array (read as empty))"}));
}

TEST(AppVersion, NumbersAndComparisons) {
    auto v = ContentManagerAppVersion::create("1.10.x");
    EXPECT_EQ(v->text, "1.10.x");
    // Parts are split at the dots and read as numbers; "x" has no digits and gives 0.
    EXPECT_EQ(v->numbers, (std::vector<int32_t>{1, 10, 0}));
    EXPECT_EQ(v->numberWithIndex(1), 10);
    // An index past the end or below zero gives 0, which lets versions of different lengths be
    // compared as if padded with zeros.
    EXPECT_EQ(v->numberWithIndex(3), 0);
    EXPECT_EQ(v->numberWithIndex(-1), 0);

    struct Case {
        const char* a;
        const char* b;
        bool higher;
        bool equal;
    };
    // Versions are compared number by number, so 1.10 is higher than 1.9 because 10 > 9, where a
    // text comparison would say the opposite. "2" equals "2.0.0" through the padding. "-1" keeps
    // its sign and is lower than "0", so both answers are false.
    const Case cases[] = {
        {"2", "2.0.0", false, true},    {"2.0.0", "2", false, true},  {"2.1", "2.0.9", true, false},
        {"2.0.9", "2.1", false, false}, {"1.10", "1.9", true, false}, {"1.2", "1.2", false, true},
        {"1.2.1", "1.2", true, false},  {"-1", "0", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        auto a = ContentManagerAppVersion::create(c.a);
        auto b = ContentManagerAppVersion::create(c.b);
        EXPECT_EQ(a->isHigherThanVersion(*b), c.higher);
        EXPECT_EQ(a->isEqualToVersion(*b), c.equal);
    }
}

}  // namespace
