// The home scene's ad gateway: the rewarded-video road against the Java stand-ins, the three
// interstitial gates and the "ad_shown" report.
#include "app/home/MainScreenScene.h"
#include "engine/base/Log.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "services/ads/MaxAdsManager.h"
#include "services/conditions/ContentManager.h"
#include "services/porting/QuarixSdk.h"
#include "tests/app/popups/ShellPopups.h"

#include <optional>

namespace {

using shell_test::bridgeCall;
using shell_test::Calls;
using Texts = std::vector<std::optional<std::string>>;

// The Java call that reports a video as ready, in the text form `javaCalls` returns; the tests
// expect it between `isAdReady` and `openAd`.
const std::string kReadyEvent =
    bridgeCall("TJCustomEvent", "\"ad_video_ready\", HashMap{String \"ad_pos\"=String \"double_mfzs\"}");

class Gateway : public shell_test::ShellPopupsWithJava {
  protected:
    void SetUp() override {
        ShellPopupsWithJava::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so without
        // this test the lines below would run on a half-built fixture.
        if (IsSkipped() || HasFatalFailure()) return;
        receiveVideoResults();
        // Reading the recorded calls also empties the record, so those made during set-up do not
        // show up in a test's expectations.
        javaCalls();
    }
    void TearDown() override {
        // The SDK object is shared between tests and a waiting request holds callbacks that
        // capture this fixture, so requests must go before it does.
        QuarixSdk::sharedInstance()->clearVideoRequests();
        ShellPopupsWithJava::TearDown();
    }
    // Asks for the multiplier video, recording which callback ran with what.
    void request(const std::string& who, const void* requester = nullptr) {
        // The two callbacks leave different marks: a rewarded request by "a" gives "a first true",
        // then "a second true".
        MainScreenScene::showRewardedInterstitial(
            "double_mfzs", [this, who](bool ok) { ran.push_back(who + " first " + (ok ? "true" : "false")); },
            [this, who](bool ok) { ran.push_back(who + " second " + (ok ? "true" : "false")); }, "Multiplier",
            0, nullptr, requester);
    }
    std::vector<std::string> ran;
};

// Walks one request through each outcome. Only the result "#1" runs the callbacks; "#0" and "#-1"
// leave a log line and nothing else, and a video that is not ready is never opened.
TEST_F(Gateway, RewardedVideosCallBothCallbacksOnlyForAReward) {
    struct Case {
        const char* what;
        const char* ready;
        Texts answers;
        Calls calls;
        std::vector<std::string> ran;
        std::vector<std::string> logged;
    };
    // The full exchange for a ready video; when it is not ready only the first of these calls is
    // made.
    const Calls opened{bridgeCall("isAdReady", "\"double_mfzs\""), kReadyEvent,
                       bridgeCall("openAd", "\"double_mfzs\"")};
    const Case cases[] = {
        {"not ready", "false", {}, {bridgeCall("isAdReady", "\"double_mfzs\"")}, {}, {}},
        {"rewarded",
         "true",
         {std::string("double_mfzs#1")},
         opened,
         {"a first true", "a second true"},
         {"adlog 1"}},
        {"not rewarded", "true", {std::string("double_mfzs#0")}, opened, {}, {"adlog 0"}},
        {"closed early", "true", {std::string("double_mfzs#-1")}, opened, {}, {"adlog -1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ran.clear();
        standin::answer("isAdReady:double_mfzs", std::string(c.ready));
        if (!c.answers.empty()) standin::videoResults("double_mfzs", c.answers);
        request("a");
        // The result comes from a Java thread, so the test waits for it to be queued; otherwise
        // the queue could be run too early and find nothing.
        ASSERT_TRUE(standin::awaitJavaThreads());
        // Nothing runs before the call has returned and the main thread handles the answer.
        EXPECT_TRUE(ran.empty());
        // Capturing starts only now, so lines logged by the request itself are left out.
        eng::LogCapture log;
        eng::MainThreadQueue::shared().runPending();
        EXPECT_EQ(ran, c.ran);
        std::vector<std::string> adlog;
        // Keeps only lines that begin with "adlog", so other log output cannot break the
        // comparison.
        for (const std::string& line : log.lines())
            if (line.rfind("adlog", 0) == 0) adlog.push_back(line);
        EXPECT_EQ(adlog, c.logged);
        EXPECT_EQ(javaCalls(), c.calls);
        // No outcome may leave a request behind, or the next case's request would be dropped as a
        // second one.
        EXPECT_FALSE(QuarixSdk::sharedInstance()->isVideoWaiting("double_mfzs"));
    }
}

TEST_F(Gateway, ASecondRequestWhileOneWaitsIsDroppedAndTheAnswerGoesToTheFirst) {
    standin::answer("isAdReady:double_mfzs", std::string("true"));
    request("first");
    request("second");
    // No video result was set up, so nothing may have run by now; the answer is given by hand on
    // the next lines.
    deliver();
    EXPECT_TRUE(ran.empty());
    // Handled within this call, which is why the callbacks are checked without another `deliver`.
    QuarixSdk::sharedInstance()->Jni_AdVideoResult("double_mfzs#1");
    EXPECT_EQ(ran, (std::vector<std::string>{"first first true", "first second true"}));
    // Both asked the Java side; only one request was kept.
    EXPECT_EQ(javaCalls(),
              (Calls{bridgeCall("isAdReady", "\"double_mfzs\""), kReadyEvent,
                     bridgeCall("openAd", "\"double_mfzs\""), bridgeCall("isAdReady", "\"double_mfzs\""),
                     kReadyEvent, bridgeCall("openAd", "\"double_mfzs\"")}));
}

TEST_F(Gateway, AWithdrawnRequesterIsNeverCalledAndANewRequestIsTaken) {
    standin::answer("isAdReady:double_mfzs", std::string("true"));
    // Only the address matters: it is the identity under which the request is made and withdrawn.
    const int screen = 0;
    standin::videoResults("double_mfzs", {std::string("double_mfzs#1")});
    request("gone", &screen);
    // Withdrawn before delivery, so the reward that is already set up meets no waiting request.
    QuarixSdk::sharedInstance()->withdrawVideos(&screen);
    deliver();
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(QuarixSdk::sharedInstance()->isVideoWaiting("double_mfzs"));

    standin::videoResults("double_mfzs", {std::string("double_mfzs#1")});
    // The same requester asks again: withdrawing removes its waiting request but does not bar it
    // from later ones.
    request("next", &screen);
    EXPECT_TRUE(QuarixSdk::sharedInstance()->isVideoWaiting("double_mfzs"));
    deliver();
    EXPECT_EQ(ran, (std::vector<std::string>{"next first true", "next second true"}));
}

// An interstitial manager that shows what it is asked to.
class ShowingInterstitials : public MaxAdsManager {
  public:
    bool showInterstitial() override {
        ++shown;
        return true;
    }
    int shown = 0;
};

class Gates : public shell_test::ShellPopups {
  protected:
    void SetUp() override {
        ShellPopups::SetUp();
        ContentManager* content = ContentManager::sharedInstance();
        reset = content->conditionListForPlacement("RESET_PLACEMENT");
        complete = content->conditionListForPlacement("COMPLETE_PLACEMENT");
        // The launch configuration: resets after 30 s but switched off, level completes after 30 s.
        reset->setConditions({ContentManagerCondition::createWithDelay(30)}, 3600, true);
        complete->setConditions({ContentManagerCondition::createWithDelay(30)}, 3600);
        // Positions count from 0 while the report counts from 1: world position 1 is reported as 2
        // and level position 6 as 7.
        world.setPosition(1);
        level.world = &world;
        level.setPosition(6);
    }
    void TearDown() override {
        // The bridge outlives the test, but the interstitial manager set in it is held by the test
        // body, so the pointer must not stay behind.
        VaroManager::sharedInstance()->interstitialManager = nullptr;
        ShellPopups::TearDown();
    }
    // A remote override whose condition is met at once, and a bridge whose interstitial shows.
    std::shared_ptr<ContentManagerConditionList> metOverride() {
        auto list = std::make_shared<ContentManagerConditionList>();
        list->placementName = "RESET_PLACEMENT";
        // One request meets the first condition; once its ad has shown, the list moves on to the
        // second, which needs three.
        list->setConditions(
            {ContentManagerCondition::createWithCounter(1), ContentManagerCondition::createWithCounter(3)},
            3600);
        return list;
    }

    std::shared_ptr<ContentManagerConditionList> reset;
    std::shared_ptr<ContentManagerConditionList> complete;
    WorldDescriptor world;
    LevelDescriptor level;
};

// Takes the gate through its obstacles one at a time: a list switched off, no interstitial
// manager, a rewarded video just watched, and at last an ad that shows.
TEST_F(Gates, TheResetGateAnswersTrueOnlyWhenAnInterstitialShowed) {
    // The launch configuration: the list is off, so the gate says no and counts nothing.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(MainScreenScene::showResetAd(&level));
    EXPECT_EQ(reset->requestCount, 0);

    // A met override without an interstitial manager, and with one that shows.
    auto override = metOverride();
    settings->resetTestConditionList = override;
    // The condition is met and the request counted, yet with nobody to show an ad the gate answers
    // false and reports nothing.
    EXPECT_FALSE(MainScreenScene::showResetAd(&level));
    EXPECT_EQ(override->requestCount, 1);
    EXPECT_TRUE(sink->eventsNamed("ad_shown").empty());

    // Puts the count back to 0, so that a single request can meet the first condition again.
    override->reset();
    eng::RefPtr<ShowingInterstitials> interstitials = eng::createAutoreleased<ShowingInterstitials>();
    ASSERT_TRUE(interstitials);
    VaroManager::sharedInstance()->interstitialManager = interstitials.get();
    settings->rewardedJustWatched = true;
    EXPECT_FALSE(MainScreenScene::showResetAd(&level));  // a rewarded video was just watched
    // The count is still 0: the rewarded-video flag stops the gate before the list is asked, so
    // the request is not used up.
    EXPECT_EQ(override->requestCount, 0);
    EXPECT_EQ(interstitials->shown, 0);

    settings->rewardedJustWatched = false;
    // With the music on, showing the ad is expected to set `adMusicMuted`.
    settings->musicDisabled = false;
    EXPECT_TRUE(MainScreenScene::showResetAd(&level));
    EXPECT_EQ(interstitials->shown, 1);
    EXPECT_TRUE(settings->adMusicMuted);
    EXPECT_FALSE(settings->rewardedJustWatched);
    EXPECT_EQ(override->currentIndex, 1);
    // An assertion, not an expectation: the next line reads the first report and must not run on
    // an empty list.
    ASSERT_EQ(sink->eventsNamed("ad_shown").size(), 1u);
    EXPECT_EQ(sink->eventsNamed("ad_shown")[0].parameter("ad_placement")->asString(), "RESET_PLACEMENT");
    // The next condition wants three requests.
    EXPECT_FALSE(MainScreenScene::showResetAd(&level));
    EXPECT_EQ(interstitials->shown, 1);
    settings->resetTestConditionList = nullptr;
}

TEST_F(Gates, TheLevelCompleteGateCountsOneRequestUnlessSkippedAndTheGameOverGateSaysNo) {
    // The first argument skips the gate, so no request is counted.
    EXPECT_FALSE(MainScreenScene::showGameAd(true, &level));
    EXPECT_EQ(complete->requestCount, 0);
    EXPECT_FALSE(MainScreenScene::showGameAd(false, &level));
    EXPECT_EQ(complete->requestCount, 1);
    // A met override is counted instead, and the gate still says no.
    auto override = metOverride();
    settings->completeTestConditionList = override;
    // A missing level does not keep the request from being counted.
    EXPECT_FALSE(MainScreenScene::showGameAd(false, nullptr));
    EXPECT_EQ(override->requestCount, 1);
    // Still 1 from the earlier call: the override stands in for the placement's own list and is
    // not counted along with it.
    EXPECT_EQ(complete->requestCount, 1);
    settings->completeTestConditionList = nullptr;
    EXPECT_FALSE(MainScreenScene::showGameOverAd(&level));
    EXPECT_FALSE(MainScreenScene::showGameOverAd(nullptr));
}

// The report is dropped without a level; with one, the first argument picks the ad type, true for
// a rewarded video and false for an interstitial, and the last becomes `is_ad_view_fail`.
TEST_F(Gates, TheAdShownReportNeedsALevel) {
    MainScreenScene::trackAdShowEvent(true, "double_mfzs", nullptr, "Multiplier", 0, false);
    EXPECT_TRUE(sink->eventsNamed("ad_shown").empty());

    MainScreenScene::trackAdShowEvent(true, "double_mfzs", &level, "Multiplier", 3, true);
    MainScreenScene::trackAdShowEvent(false, "RESET_PLACEMENT", &level, "", 0, false);
    const auto reports = sink->eventsNamed("ad_shown");
    // Stops the test unless both reports are there, since the lines below index them directly.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].flags, 5u);
    EXPECT_EQ(reports[0].parameter("ad_type")->asString(), "Rewarded Video");
    EXPECT_EQ(reports[1].parameter("ad_type")->asString(), "Interstitials");
    EXPECT_EQ(reports[0].parameter("ad_placement")->asString(), "double_mfzs");
    EXPECT_EQ(reports[0].parameter("levelID")->asInt(), 7);
    EXPECT_EQ(reports[0].parameter("worldID")->asInt(), 2);
    EXPECT_EQ(reports[0].parameter("resource_name")->asString(), "Multiplier");
    EXPECT_EQ(reports[0].parameter("resource_quantity")->asInt(), 3);
    EXPECT_TRUE(reports[0].parameter("is_ad_view_fail")->asBool());
    EXPECT_FALSE(reports[1].parameter("is_ad_view_fail")->asBool());
}

}  // namespace
