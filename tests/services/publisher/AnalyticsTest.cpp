/*
 * Checks what the publisher bridge hands to an analytics sink: plain events, economy reports and
 * level reports. The fixture attaches a recording sink once the bridge exists and detaches it
 * before the bridge is released; tests call the bridge's track functions or ad notifications and
 * read back what was recorded. Further tests cover the times when nothing may be recorded, which
 * are refused consent and no sink, and check that analytics calls change neither the store's files
 * nor the screen.
 */
#include "engine/core/ColorLayer.h"
#include "engine/core/Scene.h"
#include "engine/event/EventListener.h"
#include "services/analytics/PlayerBalanceProvider.h"
#include "services/analytics/RecordingAnalyticsSink.h"
#include "tests/services/publisher/BridgeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using bridge_test::Bridge;
using Keys = std::vector<std::string>;

// Answers with whatever its public fields hold at the moment of the call, so a test can change a
// balance between two reports without setting the provider again.
class FixedBalance : public PlayerBalanceProvider {
  public:
    int coinBalance() const override { return coins; }
    int ticketBalance() const override { return tickets; }
    int coins = 0;
    int tickets = 0;
};

class BridgeAnalytics : public Bridge {
  protected:
    void SetUp() override {
        Bridge::SetUp();
        // Has to follow the base SetUp, which makes the bridge.
        sink.attach(bridge.get());
    }
    void TearDown() override {
        // Has to come before the base TearDown, which resets the bridge pointer that the sink is
        // attached through.
        sink.detach();
        Bridge::TearDown();
    }
    RecordingAnalyticsSink sink;
};

TEST_F(BridgeAnalytics, EveryTrackEventFormReachesTheSink) {
    bridge->trackEvent("Skip Used");
    // A lone number after the name is recorded as the event's value, while a number after a
    // parameter map is recorded as its flags, as with the 4 and 5 below.
    bridge->trackEvent("counted", 7u);
    bridge->trackEvent("RESET_LEVEL", eng::ValueMap{{"world", 1}, {"level", 12}, {"cashBalance", 300}});
    bridge->trackEvent("levelStarted", eng::ValueMap{{"game_mode", "classic"}}, 4u);
    bridge->trackEvent("ad_shown", eng::ValueMap{}, 5u);
    // An ASSERT, because the checks below index five entries.
    ASSERT_EQ(sink.events().size(), 5u);
    const auto& e = sink.events();
    EXPECT_EQ(e[0].name, "Skip Used");
    EXPECT_TRUE(e[0].parameters.empty());
    EXPECT_FALSE(e[0].value.has_value());
    EXPECT_FALSE(e[0].flags.has_value());
    // `value` is an optional: comparing it directly with 7u also fails when it is empty.
    EXPECT_EQ(e[1].value, 7u);
    EXPECT_EQ(e[2].keys(), (Keys{"cashBalance", "level", "world"}));  // a map in its key order
    // Stops the test on a missing parameter before the next line reads through the pointer.
    ASSERT_NE(e[2].parameter("level"), nullptr);
    EXPECT_EQ(e[2].parameter("level")->asInt(), 12);
    EXPECT_EQ(e[2].parameter("stars"), nullptr);
    EXPECT_EQ(e[3].flags, 4u);
    EXPECT_EQ(e[3].parameter("game_mode")->asString(), "classic");
    EXPECT_EQ(e[4].flags, 5u);
    EXPECT_EQ(sink.eventsNamed("levelStarted").size(), 1u);
}

// Mode and submode are reported when they are not empty, and the three numbers when they are not
// negative. Zero is a real value: player level 0, operation 0 and 0 stars each appear in a report,
// while -1, -2 and -100 leave their key out.
TEST_F(BridgeAnalytics, TheEconomyReportHoldsItsKeysInOrderAndOnlyWhatTheCallerHas) {
    FixedBalance balance;
    balance.coins = 1200;
    balance.tickets = 3;
    bridge->setBalanceProvider(&balance);
    struct Case {
        const char* mode;
        const char* submode;
        int playerLevel, operation, stars;
        Keys extra;
    };
    // These six keys open each economy report; the optional ones follow in a fixed order, so the
    // expected list is this one with the case's extras appended.
    const Keys always = {"context", "transaction_type", "item_name", "item_quantity", "cash_balance", "ticket_balance"};
    const Case cases[] = {
        {"", "", -1, -1, -1, {}},
        {"", "", 0, -1, -1, {"player_level"}},
        {"minigame", "", -1, 0, -1, {"game_mode", "operation_id"}},
        {"operations", "duel", 4, 17, 250,
         {"game_mode", "game_submode", "player_level", "operation_id", "lifetime_stars"}},
        {"", "flip", -2, -100, 0, {"game_submode", "lifetime_stars"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode '" << c.mode << "', submode '" << c.submode << "', "
                                          << c.playerLevel << " " << c.operation << " " << c.stars);
        // Leaves this case's report as the only one, so that index 0 below is the right one.
        sink.clear();
        bridge->trackGameEconomyEvent("level_summary", "earned", "cash", 150, c.mode, c.submode, c.playerLevel,
                                      c.operation, c.stars);
        ASSERT_EQ(sink.events().size(), 1u);
        const AnalyticsEvent& report = sink.events()[0];
        EXPECT_EQ(report.name, "game_economy");
        Keys expected = always;
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(report.keys(), expected);
        EXPECT_EQ(report.parameter("context")->asString(), "level_summary");
        EXPECT_EQ(report.parameter("transaction_type")->asString(), "earned");
        EXPECT_EQ(report.parameter("item_name")->asString(), "cash");
        EXPECT_EQ(report.parameter("item_quantity")->asInt(), 150);
        EXPECT_EQ(report.parameter("cash_balance")->asInt(), 1200);
        EXPECT_EQ(report.parameter("ticket_balance")->asInt(), 3);
        // The key list above has already settled whether the level belongs in the report, so only
        // its value is left to compare when it is there.
        if (const eng::Value* level = report.parameter("player_level")) {
            EXPECT_EQ(level->asInt(), c.playerLevel);
        }
        if (const eng::Value* stars = report.parameter("lifetime_stars")) {
            EXPECT_EQ(stars->asInt(), c.stars);
        }
    }
    // Read when the report is made.
    balance.coins = 1350;
    sink.clear();
    // A spending is passed with a negative quantity, and the report carries that sign unchanged
    // next to "consumed".
    bridge->trackGameEconomyEvent("skip_level", "consumed", "cash", -1500, "", "", -1, -1, -1);
    EXPECT_EQ(sink.events().at(0).parameter("cash_balance")->asInt(), 1350);
    EXPECT_EQ(sink.events().at(0).parameter("item_quantity")->asInt(), -1500);

    // Without a provider both balances read 0.
    bridge->setBalanceProvider(nullptr);
    sink.clear();
    bridge->trackGameEconomyEvent("random_gift", "earned", "tickets", 1, "", "", -1, -1, -1);
    EXPECT_EQ(sink.events().at(0).parameter("cash_balance")->asInt(), 0);
    EXPECT_EQ(sink.events().at(0).parameter("ticket_balance")->asInt(), 0);
}

// The record is passed on as a bare pointer. The made-up address would not survive being read
// through, and the null one has to come out as null with its kind intact.
TEST_F(BridgeAnalytics, LevelReportsCarryTheirRecord) {
    auto* level = reinterpret_cast<LevelDescriptor*>(0x10);  // the model's record, known by address only
    bridge->trackOpenLevel(level);
    bridge->trackCompleteLevel(level);
    bridge->trackFailLevel(nullptr);
    ASSERT_EQ(sink.levelReports().size(), 3u);
    EXPECT_EQ(sink.levelReports()[0].kind, AnalyticsLevelEvent::Opened);
    EXPECT_EQ(sink.levelReports()[0].level, level);
    EXPECT_EQ(sink.levelReports()[1].kind, AnalyticsLevelEvent::Completed);
    EXPECT_EQ(sink.levelReports()[2].kind, AnalyticsLevelEvent::Failed);
    EXPECT_EQ(sink.levelReports()[2].level, nullptr);
}

TEST_F(BridgeAnalytics, AdViewsAndClicksAreReportedByName) {
    // The unit identifier has to be set before initialize, which otherwise wires no interstitial
    // manager for the bridge to recognise.
    bridge->interstitialAdUnit = "test-interstitial";
    bridge->initialize();
    // The cast picks the InterstitialManager part of the object, whose address can differ from
    // that of the whole object. The bridge tells the kinds apart by this sender, and another one,
    // even null, counts as rewarded.
    eng::EventCustom fromInterstitial{"", static_cast<InterstitialManager*>(interstitial.get())};
    eng::EventCustom fromOther{"", nullptr};
    bridge->didViewAdNotification(&fromInterstitial);
    bridge->didViewAdNotification(&fromOther);
    bridge->didClickAdNotification(&fromInterstitial);
    bridge->didClickAdNotification(&fromOther);
    std::vector<std::string> names;
    for (const AnalyticsEvent& event : sink.events()) names.push_back(event.name);
    EXPECT_EQ(names, (std::vector<std::string>{"View interstitial", "View rewarded", "Click interstitial",
                                               "Click rewarded"}));
}

// Refused analytics are not reported, not even to a sink.
TEST_F(BridgeAnalytics, NothingIsReportedWithoutAnalyticsConsent) {
    consent->setAnalyticsEnabled(false);
    bridge->trackEvent("Skip Used");
    bridge->trackEvent("levelCompleted", eng::ValueMap{{"stars", 3}}, 4u);
    bridge->trackGameEconomyEvent("level_summary", "earned", "cash", 150, "", "", -1, -1, -1);
    bridge->trackCompleteLevel(nullptr);
    EXPECT_TRUE(sink.events().empty());
    EXPECT_TRUE(sink.levelReports().empty());
    // Only the event sent after consent returns is counted, so refused events are dropped and not
    // held back for later.
    consent->setAnalyticsEnabled(true);
    bridge->trackEvent("Skip Used");
    EXPECT_EQ(sink.events().size(), 1u);
}

TEST_F(BridgeAnalytics, ASinkLeavesItsBridgeWhenItGoes) {
    {
        // Takes the place of the fixture's sink on the bridge. When it is destroyed the bridge is
        // left with none, as the earlier sink is not put back, which is why `sink` is attached
        // again below.
        RecordingAnalyticsSink other(bridge.get());
        EXPECT_EQ(bridge->analyticsSink(), &other);
    }
    EXPECT_EQ(bridge->analyticsSink(), nullptr);
    bridge->trackEvent("after the sink went");  // nowhere to go: nothing happens
    sink.attach(bridge.get());
    bridge->trackEvent("RV skip");
    // One event, the "RV skip": the one sent while no sink was attached is not delivered
    // afterwards.
    EXPECT_EQ(sink.events().size(), 1u);
}

// Each analytics operation, without a sink (as on this platform) and with one: the store's files
// and the screen stay as they were.
TEST_F(BridgeAnalytics, EveryOperationLeavesTheStoreAndTheScreenUnchanged) {
    // Gives the screen a known colour to compare; the pixel read below lies at half the layer's
    // 160 by 120 size.
    scene()->addChild(eng::ColorLayer::create({40, 90, 140, 255}, 160, 120));
    step();
    const eng::Color4B before = pixel(80, 60);
    const size_t children = scene()->childrenCount();
    // Taken after the scene is set up and before the first analytics call, so a later difference
    // comes from the calls in the loop.
    const std::string stored = storeBytes();
    eng::EventCustom event{"", nullptr};
    // The pass without a sink comes first, so the totals after the loop belong to the second pass
    // alone.
    for (bool withSink : {false, true}) {
        SCOPED_TRACE(withSink ? "with a sink" : "without a sink");
        if (withSink) {
            sink.attach(bridge.get());
        } else {
            sink.detach();
        }
        bridge->trackEvent("Skip Used");
        bridge->trackEvent("counted", 1u);
        bridge->trackEvent("UNLOCK_ITEM", eng::ValueMap{{"item", "killer_girl"}});
        bridge->trackEvent("options", eng::ValueMap{{"optionName", "sound"}, {"changeValue", 0}}, 4u);
        bridge->trackGameEconomyEvent("level_summary", "earned", "xp", 50, "classic", "", 3, -1, 120);
        bridge->trackOpenLevel(nullptr);
        bridge->trackCompleteLevel(nullptr);
        bridge->trackFailLevel(nullptr);
        bridge->didRequestAdNotification(&event);
        bridge->didRequestBannerNotification(&event);
        bridge->didViewBannerNotification(&event);
        bridge->didClickBannerNotification(&event);
        bridge->willRateNotification(&event);
        bridge->didPurchaseIAP(&event);
        bridge->didFailToPurchaseIAP(&event);
        // Lets a frame run, so that a change to the scene would reach the pixel and the child
        // count.
        step();
        EXPECT_EQ(storeBytes(), stored);
        EXPECT_EQ(scene()->childrenCount(), children);
        EXPECT_EQ(pixel(80, 60), before);
    }
    // Four trackEvent calls and one economy report. The ad request, banner, rating and purchase
    // notifications add no event.
    EXPECT_EQ(sink.events().size(), 5u);
    EXPECT_EQ(sink.levelReports().size(), 3u);
}

}  // namespace
