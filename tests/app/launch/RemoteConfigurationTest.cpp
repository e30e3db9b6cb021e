/*
 * Runs the home scene's reading of the remote keys against scripted answers and checks what it
 * leaves in the SettingsManager singleton. Each test hands read() a map of texts; read() installs
 * a function answering from it and lets a new scene do its reading, after which the test looks at
 * the settings, the keys asked for or the recorded analytics. Start positions and override lists
 * stay in the singleton from one read() to the next, so a test either presets them before reading
 * or checks just that carrying over.
 */
#include "tests/app/launch/LaunchedGame.h"

#include "services/analytics/RecordingAnalyticsSink.h"
#include "services/conditions/ContentManagerCondition.h"
#include "services/conditions/ContentManagerConditionList.h"
#include "services/consent/GDPRManager.h"

#include <climits>
#include <map>
#include <optional>

namespace launch_test {
namespace {

// The remote keys through a bridge that answers chosen texts (every other key empty), read by a
// home scene that is never shown (the reading uses no state of the scene).
class RemoteConfiguration : public LaunchedGame {
  protected:
    // The installed function owns a copy of the texts, so it does not depend on the caller's
    // temporary map. It appends to asked, which is never cleared: after two reads the keys of both
    // stand there in order.
    void read(const std::map<std::string, std::string>& texts) {
        VaroManager::sharedInstance()->remoteConfiguration = [texts, this](const std::string& key) {
            asked.push_back(key);
            auto found = texts.find(key);
            return found == texts.end() ? std::string() : found->second;
        };
        auto* scene = new MainScreenScene();
        scene->checkVaroConfiguration();
        scene->release();
    }
    // Gives null for an empty slot and also for a list of another type, so callers check the
    // result before looking inside.
    static ContentManagerConditionList* list(const std::shared_ptr<AdConditionList>& slot) {
        return dynamic_cast<ContentManagerConditionList*>(slot.get());
    }
    std::vector<std::string> asked;
};

// What an override list holds: its one condition (kind, counter, delay) or none, the disabled mark.
struct Expected {
    // False means that the slot stays null and the other fields are not compared. True without a
    // kind means that a list exists but holds no condition.
    bool present;
    std::optional<int> kind;
    int counter = 0, delay = 0;
    bool disabled = false;
};

// A failing ASSERT leaves this helper and not the calling test, so the caller still goes on to its
// other slot.
void expectList(ContentManagerConditionList* list, const Expected& e, const char* name) {
    if (!e.present) {
        EXPECT_EQ(list, nullptr);
        return;
    }
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->placementName, name);
    EXPECT_EQ(list->disabled, e.disabled);
    // A list without conditions must refuse to display, whether or not it carries the disabled
    // mark. Its expiration delay is not compared.
    if (!e.kind) {
        EXPECT_TRUE(list->conditions.empty());
        EXPECT_FALSE(list->shouldDisplayContent());
        return;
    }
    ASSERT_EQ(list->conditions.size(), 1u);
    EXPECT_EQ(list->conditions[0]->kind, *e.kind);
    EXPECT_EQ(list->conditions[0]->counter, e.counter);
    EXPECT_EQ(list->conditions[0]->delay, e.delay);
    EXPECT_EQ(list->expirationDelay, 3600);
}

TEST_F(RemoteConfiguration, TheSevenKeysInOrderWithNothingSetChangeNothing) {
    GDPRManager::sharedInstance()->analyticsEnabled = true;
    RecordingAnalyticsSink sink(VaroManager::sharedInstance());
    read({});
    // Compared before the second read(), which would append its own keys. Comparing whole vectors
    // fixes the number of requests as well as their order.
    EXPECT_EQ(asked, std::vector<std::string>({"ab_experiment_name", "ad_reset_start", "ad_reset_frequency_seconds",
                                               "ad_reset_frequency_count", "ad_complete_start",
                                               "ad_complete_frequency_seconds", "ad_complete_frequency_count"}));
    SettingsManager* settings = SettingsManager::sharedInstance();
    EXPECT_EQ(settings->lastLevelWithoutResetAd, 5);
    EXPECT_EQ(settings->lastLevelWithoutCompleteAd, 5);
    EXPECT_EQ(settings->resetTestConditionList, nullptr);
    EXPECT_EQ(settings->completeTestConditionList, nullptr);
    EXPECT_TRUE(sink.eventsNamed("ab_cohort").empty());

    read({{"ab_experiment_name", "fast_ads"}});
    // The sink has been listening since before the first read, so a total of one event means that
    // the named experiment was reported once and the empty name not at all.
    const auto reports = sink.eventsNamed("ab_cohort");
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_NE(reports[0].parameter("value"), nullptr);
    EXPECT_EQ(reports[0].parameter("value")->asString(), "fast_ads");
}

TEST_F(RemoteConfiguration, StartPositionsKeepTheFirstKLevelsFree) {
    struct Case {
        const char* text;
        int start;
    };
    // A usable number k leaves k - 1 levels free, and digits before other text count: "12 levels"
    // gives 12 - 1 = 11. A text without a number, a zero and a negative leave the preset 5. A
    // number too large for an int ends at INT_MAX - 1 instead of wrapping round.
    for (const Case& c : {Case{"1", 0}, Case{"7", 6}, Case{"12 levels", 11}, Case{"levels", 5}, Case{"0", 5},
                          Case{"-4", 5}, Case{"99999999999999999999", INT_MAX - 1}}) {
        SCOPED_TRACE(c.text);
        SettingsManager* settings = SettingsManager::sharedInstance();
        // The singleton still holds the previous row's result. Without this preset, "levels" would
        // find the 11 left by "12 levels" and not the 5 it expects.
        settings->lastLevelWithoutResetAd = 5;
        settings->lastLevelWithoutCompleteAd = 5;
        read({{"ad_reset_start", c.text}, {"ad_complete_start", c.text}});
        EXPECT_EQ(settings->lastLevelWithoutResetAd, c.start);
        EXPECT_EQ(settings->lastLevelWithoutCompleteAd, c.start);
    }
}

TEST_F(RemoteConfiguration, FrequencyKeysMakeTheOverrideLists) {
    struct Case {
        const char* seconds;
        const char* count;
        Expected list;
    };
    using K = ContentManagerCondition;
    // Two positive numbers share one condition: "45" and "3" give counter 3 with delay 45. One
    // positive number alone gives the kind of its own key. Zero in both keys marks the list
    // disabled, while zero in one and nothing in the other gives an empty list without the mark.
    // Too many seconds are capped at INT_MAX.
    const Case cases[] = {
        {"", "", {false}},
        {"0", "0", {true, std::nullopt, 0, 0, true}},
        {"45", "3", {true, K::CounterOrDelay, 3, 45}},
        {"30", "", {true, K::Delay, 0, 30}},
        {"", "3", {true, K::Counter, 3, 0}},
        {"0", "", {true, std::nullopt}},
        {"", "0", {true, std::nullopt}},
        {"99999999999999", "", {true, K::Delay, 0, INT_MAX}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("seconds \"") + c.seconds + "\", count \"" + c.count + "\"");
        SettingsManager* settings = SettingsManager::sharedInstance();
        // Emptied for each row, because a read with empty keys keeps an earlier list, which could
        // then pass for one made by this row.
        settings->resetTestConditionList.reset();
        settings->completeTestConditionList.reset();
        read({{"ad_reset_frequency_seconds", c.seconds},
              {"ad_reset_frequency_count", c.count},
              {"ad_complete_frequency_seconds", c.seconds},
              {"ad_complete_frequency_count", c.count}});
        expectList(list(settings->resetTestConditionList), c.list, "testResetCondition");
        expectList(list(settings->completeTestConditionList), c.list, "testCompleteCondition");
    }
}

TEST_F(RemoteConfiguration, ASecondReadReplacesTheListsAndAnEmptyOneKeepsTheEarlierOne) {
    read({{"ad_reset_frequency_seconds", "30"}, {"ad_complete_frequency_count", "2"}});
    SettingsManager* settings = SettingsManager::sharedInstance();
    // This shared pointer keeps the first list alive, so the new list cannot reuse its address and
    // the inequality below really shows a replacement.
    auto firstReset = settings->resetTestConditionList;
    ASSERT_NE(list(firstReset), nullptr);
    read({{"ad_reset_frequency_count", "4"}});
    ASSERT_NE(list(settings->resetTestConditionList), nullptr);
    EXPECT_NE(settings->resetTestConditionList, firstReset);
    ASSERT_EQ(list(settings->resetTestConditionList)->conditions.size(), 1u);
    // The new list has the count alone; the 30 second delay of the first read is not merged into
    // it.
    EXPECT_EQ(list(settings->resetTestConditionList)->conditions[0]->kind, ContentManagerCondition::Counter);
    EXPECT_EQ(list(settings->resetTestConditionList)->conditions[0]->counter, 4);
    // The complete keys were empty the second time: the earlier list stays, named again.
    ASSERT_NE(list(settings->completeTestConditionList), nullptr);
    EXPECT_EQ(list(settings->completeTestConditionList)->conditions[0]->counter, 2);
    EXPECT_EQ(list(settings->completeTestConditionList)->placementName, "testCompleteCondition");
}

}  // namespace
}  // namespace launch_test
