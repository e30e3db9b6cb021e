/*
 * Exercises the publisher bridge on a real settings file, with ad managers made on request and
 * consent calls counted. Tests call its lifecycle functions, switches and notification handlers
 * directly, then check its public state and the stored values, often through a second reader of
 * the same file. The bridge reads time from the fixture's `now`, so time passes for it only when a
 * test moves that field. Ad managers do not exist until the bridge first asks for them, so tests
 * that use one first make a call that does.
 */
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/event/EventListener.h"
#include "services/consent/ConsentSettingsPresenter.h"
#include "services/publisher/VaroManagerMaxInitializationDelegate.h"
#include "tests/services/publisher/BridgeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using bridge_test::Bridge;

// The stored 4 does not show in launchCount until the first return to the foreground, which takes
// it from the store, adds one, writes 5 back and posts one notification.
TEST_F(Bridge, OpeningsAreCountedOnlyOnReturnsToTheForeground) {
    store->setInt("LAUNCH_COUNT_KEY", 4);
    int* posts = count("VaroManager_did_update_launch_count");
    EXPECT_EQ(bridge->launchCount(), 0);
    bridge->applicationWillEnterForeground();
    EXPECT_EQ(bridge->launchCount(), 5);
    EXPECT_EQ(reopenedStore()->getInt("LAUNCH_COUNT_KEY", 0), 5);
    EXPECT_EQ(*posts, 1);
    bridge->applicationWillEnterForeground();
    EXPECT_EQ(bridge->launchCount(), 6);
    EXPECT_EQ(*posts, 2);
}

// The argument itself is the key of the stored flag. The first call sets it, and a later call that
// finds it set leaves the file as it is.
TEST_F(Bridge, AMilestoneFlagIsStoredOnceAndOnlyWithAnalyticsConsent) {
    bridge->trackAdjustEventOnce("level_achieved_5");
    EXPECT_TRUE(reopenedStore()->getBool("level_achieved_5", false));
    const std::string written = storeBytes();
    bridge->trackAdjustEventOnce("level_achieved_5");
    EXPECT_EQ(storeBytes(), written);  // the second call writes nothing

    consent->setAnalyticsEnabled(false);
    bridge->trackAdjustEventOnce("level_achieved_10");
    bridge->trackAdjustEventOnce("level_achieved_10");
    EXPECT_TRUE(absent("level_achieved_10"));
    // `written` was taken before consent was refused, so this also expects setAnalyticsEnabled to
    // have written nothing.
    EXPECT_EQ(storeBytes(), written);
}

// Only the change from off to on asks for the interstitial instance; switching on what is on, or
// switching off, does not.
TEST_F(Bridge, SwitchingBannersBackOnAsksForTheMediation) {
    bridge->setDisableBanner(false);  // already on: nothing
    EXPECT_EQ(interstitialRequests, 0);
    EXPECT_FALSE(bridge->bannerDisabled);
    bridge->setDisableBanner(true);
    EXPECT_TRUE(bridge->bannerDisabled);
    EXPECT_EQ(interstitialRequests, 0);
    bridge->setDisableBanner(false);
    EXPECT_FALSE(bridge->bannerDisabled);
    EXPECT_EQ(interstitialRequests, 1);
    EXPECT_NE(interstitial.get(), nullptr);
}

// The switch asks for the interstitial instance only: the rewarded one is not made, and no timer
// named "cache" is left on the scheduler.
TEST_F(Bridge, SwitchingInterstitialsOnAtLaunchMakesTheMediationButCachesNothing) {
    bridge->setDisableInterstitials(false);
    ASSERT_NE(interstitial.get(), nullptr);
    EXPECT_EQ(interstitial->cacheState, 0);
    EXPECT_EQ(rewarded.get(), nullptr);
    EXPECT_FALSE(eng::Director::instance()->scheduler()->isScheduled(interstitial.get(), "cache"));
    // Lets the engine run on, so that caching begun late by a timer would show up too.
    step(240);
    EXPECT_EQ(interstitial->cacheState, 0);
}

// After initialize each switch is passed on to its own manager, and turning one back on leaves the
// other as it was. For cross promotion only the bridge's own flag is checked.
TEST_F(Bridge, TheSwitchesReachTheManagersOnceSetUp) {
    bridge->interstitialAdUnit = "test-interstitial";
    bridge->rewardedAdUnit = "test-rewarded";
    bridge->initialize();
    bridge->setDisableInterstitials(true);
    bridge->setDisableRewarded(true);
    EXPECT_TRUE(interstitial->disabled);
    EXPECT_TRUE(rewarded->disabled);
    bridge->setDisableRewarded(false);
    EXPECT_FALSE(rewarded->disabled);
    EXPECT_TRUE(bridge->interstitialsDisabled);
    EXPECT_FALSE(bridge->rewardedDisabled);
    bridge->setDisableCrossPromo(true);
    EXPECT_TRUE(bridge->crossPromoDisabled);
}

// Caching needs the mediation ready, the consent step done and no first-run popup on screen; each
// manager then caches unless switched off.
TEST_F(Bridge, CachingWaitsForTheMediationAndTheConsentStep) {
    struct Case {
        bool ready, consentHandled, popupShowing, interstitialsOff, rewardedOff;
        int interstitialState, rewardedState;
    };
    // The first row meets all conditions and caches both kinds. The next three break one condition
    // each and cache neither, and the last two switch off one kind, which leaves the other
    // caching: with interstitials off the states are 0 and 1.
    const Case cases[] = {
        {true, true, false, false, false, 1, 1},  {false, true, false, false, false, 0, 0},
        {true, false, false, false, false, 0, 0}, {true, true, true, false, false, 0, 0},
        {true, true, false, true, false, 0, 1},   {true, true, false, false, true, 1, 0},
    };
    bridge->interstitialAdUnit = "test-interstitial";
    bridge->rewardedAdUnit = "test-rewarded";
    bridge->initialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ready " << c.ready << ", consent step " << c.consentHandled
                                          << ", popup " << c.popupShowing << ", off " << c.interstitialsOff
                                          << c.rewardedOff);
        // The cache state stays on the managers between rounds, so without the reset a 1 from an
        // earlier row would be read again.
        interstitial->resetState();
        rewarded->resetState();
        // Set on the interstitial instance alone; the rewarded one takes its readiness from there.
        interstitial->ready = c.ready;
        bridge->consentHandled = c.consentHandled;
        bridge->consentPopupShowing = c.popupShowing;
        // Written as plain fields to go round the setters, which can act on the managers
        // themselves; that leaves cacheAds as the call under test.
        bridge->interstitialsDisabled = c.interstitialsOff;
        bridge->rewardedDisabled = c.rewardedOff;
        EXPECT_EQ(bridge->loadingContentAllowed(), c.ready && c.consentHandled && !c.popupShowing);
        bridge->cacheAds();
        EXPECT_EQ(interstitial->cacheState, c.interstitialState);
        EXPECT_EQ(rewarded->cacheState, c.rewardedState);
    }
}

// Each named setting and the empty key give an empty text, so a caller that needs a number has to
// bring its own default.
TEST_F(Bridge, RemoteConfigurationAnswersEmptyTextsAndConsentRulesNeverApply) {
    for (const char* key : {"ab_experiment_name", "ad_reset_start", "ad_reset_frequency_seconds",
                            "ad_reset_frequency_count", "ad_complete_start", "ad_complete_frequency_seconds",
                            "ad_complete_frequency_count", ""}) {
        EXPECT_EQ(bridge->configurationVariableForKey(key), "") << key;
    }
    EXPECT_FALSE(bridge->isGDPRApplicable());
}

// Puts both callbacks into one list, so a single comparison checks which came, how often and in
// what order.
class RecordingDelegate : public VaroManagerMaxInitializationDelegate {
  public:
    void varoManagerMaxDidInitialize(bool flag) override { calls.push_back(flag ? "initialize true" : "initialize false"); }
    void varoManagerMaxDidFinishGDPR() override { calls.push_back("finish GDPR"); }
    std::vector<std::string> calls;
};

// Finishing and hiding are separate steps: finishing stores GDPR_SHOWN_ONCE and sends the
// advertising choice as one grant or one revoke, while hiding forgets the popup and tells the
// delegate.
TEST_F(Bridge, FinishingTheConsentPopupPassesTheAdvertisingChoiceToTheMediation) {
    auto* popup = reinterpret_cast<GDPRManagerPopup*>(0x1);  // recognised by address only
    for (bool advertising : {true, false}) {
        SCOPED_TRACE(advertising ? "advertising on" : "advertising off");
        // Without this the second round would find the flag of the first and could not show that
        // finishing stores it.
        store->deleteKey("GDPR_SHOWN_ONCE");
        grants = revokes = 0;
        consent->advertisingEnabled = advertising;
        // The bridge compares the finishing popup with the ones it remembers. Held as the settings
        // popup, it does not complete the consent step.
        bridge->settingsConsentPopup = popup;
        bridge->varoGDPRManagerPopupDidFinish(popup);
        EXPECT_EQ(grants, advertising ? 1 : 0);
        EXPECT_EQ(revokes, advertising ? 0 : 1);
        EXPECT_TRUE(reopenedStore()->getBool("GDPR_SHOWN_ONCE", false));
        // The settings popup changes nothing more.
        EXPECT_FALSE(bridge->consentHandled);
        EXPECT_EQ(bridge->settingsConsentPopup, popup);
    }
    // Set only after the finish calls, so the recorded "finish GDPR" comes from hiding the popup.
    RecordingDelegate delegate;
    bridge->delegate = &delegate;
    bridge->varoGDPRManagerPopupDidHide(popup);
    EXPECT_EQ(bridge->settingsConsentPopup, nullptr);
    EXPECT_EQ(bridge->firstRunConsentPopup, nullptr);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"finish GDPR"});
}

// The same finish call with the popup held as the first-run one also clears the showing flag,
// which blocks caching while it is set, and goes on to ask for the ad instances.
TEST_F(Bridge, AFirstRunPopupCompletesTheConsentStepWhenItFinishes) {
    auto* popup = reinterpret_cast<GDPRManagerPopup*>(0x2);
    bridge->firstRunConsentPopup = popup;
    bridge->consentPopupShowing = true;
    bridge->varoGDPRManagerPopupDidFinish(popup);
    EXPECT_FALSE(bridge->consentPopupShowing);
    EXPECT_EQ(interstitialRequests, 2);  // the caching step, then the banner's instance
}

TEST_F(Bridge, TheMediationsInitialisationCompletesTheConsentStep) {
    RecordingDelegate delegate;
    bridge->delegate = &delegate;
    int* posts = count("VaroManager_did_receive_configuration_notification");
    // Both choices start as refused, so the first call can be seen to leave them alone and the
    // second to turn them on.
    consent->analyticsEnabled = consent->advertisingEnabled = false;
    bridge->maxAdsDidInitialize();  // consent required: the choices stay
    EXPECT_TRUE(bridge->consentHandled);
    EXPECT_FALSE(consent->consentNotRequired);
    EXPECT_FALSE(consent->analyticsEnabled);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"initialize false"});
    EXPECT_EQ(*posts, 1);

    // The instance exists by now because the first call asked for it. With this flag the next call
    // turns on both choices, in memory and in the store, since no consent is needed.
    interstitial->consentNotRequired = true;
    bridge->maxAdsDidInitialize();
    EXPECT_TRUE(consent->consentNotRequired);
    EXPECT_TRUE(consent->analyticsEnabled);
    EXPECT_TRUE(consent->advertisingEnabled);
    EXPECT_TRUE(reopenedStore()->getBool("ANALYTICS_ENABLED_KEY", false));
    EXPECT_TRUE(reopenedStore()->getBool("ADVERTISING_ENABLED_KEY", false));
    // The notification is posted on each initialisation, not just the first.
    EXPECT_EQ(*posts, 2);
}

// Stands for a presenter that could show nothing as long as `answer` is null, and keeps the
// delegate it was given on each call.
class CountingPresenter : public ConsentSettingsPresenter {
  public:
    GDPRManagerPopup* showConsentSettings(GDPRManagerPopupDelegate* delegate) override {
        delegates.push_back(delegate);
        return answer;
    }
    std::vector<GDPRManagerPopupDelegate*> delegates;
    GDPRManagerPopup* answer = nullptr;
};

TEST_F(Bridge, TheConsentSettingsOpenThroughThePresenterSetAtLaunch) {
    bridge->showGDPRSettings();
    EXPECT_EQ(logs().count("VaroManager: the consent settings are not available"), 1u);

    CountingPresenter presenter;
    bridge->consentSettingsPresenter = &presenter;
    bridge->showGDPRSettings();  // nothing could be shown: nothing is remembered
    EXPECT_EQ(bridge->settingsConsentPopup, nullptr);
    presenter.answer = reinterpret_cast<GDPRManagerPopup*>(0x3);
    bridge->showGDPRSettings();
    EXPECT_EQ(bridge->settingsConsentPopup, presenter.answer);
    // Two entries for three calls: the first was made before there was a presenter and ended with
    // the log line.
    ASSERT_EQ(presenter.delegates.size(), 2u);
    // The cast picks the bridge's popup delegate part, the pointer the presenter receives, whose
    // address can differ from that of the bridge.
    EXPECT_EQ(presenter.delegates[1], static_cast<GDPRManagerPopupDelegate*>(bridge.get()));
    // Still one: a presenter that returns null does not cause the message again.
    EXPECT_EQ(logs().count("not available"), 1u);
}

TEST_F(Bridge, PlayingTimeAddsUpAndSetsTheFlagsItReaches) {
    const std::string before = storeBytes();
    // A stop without a start has no period to add, so it must not even create the total.
    bridge->trackStopPlaying();  // no period started
    EXPECT_EQ(storeBytes(), before);
    EXPECT_TRUE(absent("PLAYING_TIME_KEY"));

    struct Case {
        double stored;
        int64_t played;
        std::vector<std::string> flags;
    };
    const std::vector<std::string> all = {"Played 5 minutes", "Played 30 minutes", "Played 60 minutes",
                                          "Played 180 minutes"};
    // The limits are 300, 1800, 3600 and 10800 s, and reaching one exactly is enough: 3000 + 600 =
    // 3600 sets the 60 minute flag, while 3599 and 299 each fall one second short of the next.
    // 10799.5 + 1 passes the last limit only if the stored half second is kept.
    const Case cases[] = {
        {0, 3599, {"Played 5 minutes", "Played 30 minutes"}},
        {0, 299, {}},
        {3000, 600, {"Played 5 minutes", "Played 30 minutes", "Played 60 minutes"}},
        {10799.5, 1, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stored << " s stored, " << c.played << " s played");
        // Flags stay set once reached, so those of an earlier case have to go first.
        for (const std::string& flag : all) store->deleteKey(flag);
        store->setDouble("PLAYING_TIME_KEY", c.stored);
        bridge->trackStartPlaying();
        EXPECT_EQ(bridge->playingStartTime, now);
        now += c.played;
        bridge->trackStopPlaying();
        // Zero means that no period is running, the state in which a further stop adds nothing.
        EXPECT_EQ(bridge->playingStartTime, 0);
        // The default of -1 cannot equal an expected total, so a missing entry fails here.
        EXPECT_DOUBLE_EQ(reopenedStore()->getDouble("PLAYING_TIME_KEY", -1), c.stored + c.played);
        for (const std::string& flag : all) {
            const bool expected = std::find(c.flags.begin(), c.flags.end(), flag) != c.flags.end();
            EXPECT_EQ(store->getBool(flag, false), expected) << flag;
        }
    }
}

TEST_F(Bridge, AdViewsAndClicksCountPerKindAndSetTheirMilestones) {
    bridge->interstitialAdUnit = "test-interstitial";
    bridge->rewardedAdUnit = "test-rewarded";
    bridge->initialize();
    eng::EventCustom fromInterstitial{"", static_cast<InterstitialManager*>(interstitial.get())};
    eng::EventCustom fromRewarded{"", static_cast<InterstitialManager*>(rewarded.get())};

    // One short of a milestone: the next view makes it 20 and sets watch_inter_20, and the one
    // after makes it 21, which has no flag.
    store->setInt("AD_WATCH_INTER", 19);
    bridge->didViewAdNotification(&fromInterstitial);
    EXPECT_EQ(store->getInt("AD_WATCH_INTER"), 20);
    EXPECT_TRUE(store->getBool("watch_inter_20", false));
    bridge->didViewAdNotification(&fromInterstitial);
    EXPECT_EQ(store->getInt("AD_WATCH_INTER"), 21);
    EXPECT_TRUE(absent("watch_inter_21"));

    // Anything that is not the interstitial manager counts as rewarded.
    for (int i = 0; i < 5; ++i) bridge->didViewAdNotification(&fromRewarded);
    eng::EventCustom fromNobody{"", nullptr};
    bridge->didViewAdNotification(&fromNobody);
    // Five views from the rewarded manager and one without a sender; the interstitial count stays
    // at 21.
    EXPECT_EQ(store->getInt("AD_WATCH_REWARDED"), 6);
    EXPECT_TRUE(store->getBool("watch_rewarded_5", false));
    EXPECT_EQ(store->getInt("AD_WATCH_INTER"), 21);

    bridge->didClickAdNotification(&fromInterstitial);
    EXPECT_TRUE(store->getBool("click_inter_1", false));
    // Passes 1, 2 and 3, where only the first and third clicks have a flag.
    for (int i = 0; i < 3; ++i) bridge->didClickAdNotification(&fromRewarded);
    EXPECT_EQ(store->getInt("AD_CLICK_REWARDED"), 3);
    EXPECT_TRUE(store->getBool("click_rewarded_1", false));
    EXPECT_TRUE(store->getBool("click_rewarded_3", false));
    EXPECT_TRUE(absent("click_rewarded_2"));

    // Without analytics consent no counter moves.
    consent->setAnalyticsEnabled(false);
    // Taken after consent is withdrawn, so only the two notifications below could change the
    // bytes.
    const std::string before = storeBytes();
    bridge->didViewAdNotification(&fromInterstitial);
    bridge->didClickAdNotification(&fromRewarded);
    EXPECT_EQ(storeBytes(), before);
}

// Stored counts come from a file the player's device keeps: one at the largest value stays there.
TEST_F(Bridge, CountsAtTheirLimitsHoldInsteadOfOverflowing) {
    bridge->interstitialAdUnit = "test-interstitial";
    bridge->initialize();
    eng::EventCustom fromInterstitial{"", static_cast<InterstitialManager*>(interstitial.get())};
    // The null sender is enough here: whatever is not the interstitial manager is counted as
    // rewarded.
    eng::EventCustom fromRewarded{"", nullptr};
    // Pairs each stored counter with the call that raises it by one, so all five go through the
    // same limits.
    const std::vector<std::pair<const char*, std::function<void()>>> counters = {
        {"LAUNCH_COUNT_KEY", [&] { bridge->applicationWillEnterForeground(); }},
        {"AD_WATCH_INTER", [&] { bridge->didViewAdNotification(&fromInterstitial); }},
        {"AD_WATCH_REWARDED", [&] { bridge->didViewAdNotification(&fromRewarded); }},
        {"AD_CLICK_INTER", [&] { bridge->didClickAdNotification(&fromInterstitial); }},
        {"AD_CLICK_REWARDED", [&] { bridge->didClickAdNotification(&fromRewarded); }},
    };
    // Value before and after one count. Only the upper end is special: INT32_MAX - 1 still rises,
    // INT32_MAX stays, and negative counts go up by one like the rest, from -1 to 0.
    const std::pair<int32_t, int32_t> stored[] = {
        {INT32_MAX - 1, INT32_MAX}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN + 1}, {-1, 0}};
    for (const auto& [key, count] : counters) {
        for (const auto& [before, after] : stored) {
            SCOPED_TRACE(std::string(key) + " at " + std::to_string(before));
            // Written straight to the store, so each call has to start from the stored count and
            // not from one remembered in the bridge.
            store->setInt(key, before);
            count();
            EXPECT_EQ(store->getInt(key), after);
        }
    }
}

// The day count starts at the local midnight of the install day; `TZ` is fixed so that days are
// 86400 s long.
TEST_F(Bridge, RetentionFlagsFollowTheDaysSinceTheInstallDay) {
    const char* savedTz = std::getenv("TZ");
    // Copied because the setenv call below may invalidate the text that getenv returned.
    const std::string saved = savedTz ? savedTz : "";
    setenv("TZ", "UTC0", 1);
    // Makes the C library's local time functions take up the changed TZ.
    tzset();
    const std::vector<std::string> flags = {"d1_retained", "d3_retained", "d7_retained", "d14_retained"};
    struct Case {
        int64_t daysBack;
        size_t flagsSet;
    };
    // Flags are due at 1, 3, 7 and 14 days, and `flagsSet` is how many of those limits the day
    // count has reached: 2 days give 1 flag, 20 days give all 4.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{3, 2}, Case{7, 3}, Case{14, 4}, Case{2, 1}, Case{20, 4}}) {
        SCOPED_TRACE(::testing::Message() << c.daysBack << " days back");
        for (const std::string& flag : flags) store->deleteKey(flag);
        // Installed at 23:00, asked at 00:13: days of the calendar count, not 24-hour periods.
        const int64_t midnight = 1'699'920'000;  // 2023-11-14 00:00 UTC
        now = midnight + 800;
        // With one day back the install lies at midnight - 3600, only 4400 s before `now`, yet it
        // counts as a full day. With 0 days back it lies later than `now` on the same day and has
        // to give no flag.
        store->setDouble("INITIAL_INSTALL_DATE_KEY", static_cast<double>(midnight - c.daysBack * 86400 + 23 * 3600));
        // Runs after the date is stored, so the bridge takes up this install date before the
        // activation works out the days.
        bridge->initialize();
        bridge->applicationDidBecomeActive();
        // The flags are listed from the smallest limit up, so the first `flagsSet` of them must be
        // set and the rest must not.
        for (size_t i = 0; i < flags.size(); ++i) EXPECT_EQ(store->getBool(flags[i], false), i < c.flagsSet) << flags[i];
    }
    if (savedTz) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

// Only the first activation counts. A second one without a return through
// applicationWillEnterForeground adds nothing, because `firstActivation` has been cleared.
TEST_F(Bridge, TheFirstActivationOfARunCountsAnOpening) {
    int* posts = count("VaroManager_did_update_launch_count");
    bridge->initialize();
    bridge->applicationDidBecomeActive();
    bridge->applicationDidBecomeActive();
    EXPECT_EQ(bridge->launchCount(), 1);
    EXPECT_EQ(*posts, 1);
    EXPECT_FALSE(bridge->firstActivation);
}

TEST_F(Bridge, SetUpWiresBothMediationInstances) {
    // Set before any manager exists, to see that initialize hands the switch on to the new
    // interstitial instance.
    bridge->interstitialsDisabled = true;
    bridge->initialize();  // no unit identifiers: nothing is wired
    EXPECT_EQ(bridge->interstitialManager.get(), nullptr);
    EXPECT_EQ(bridge->rewardedManager.get(), nullptr);
    EXPECT_EQ(interstitialRequests, 0);
    // The install date is taken now, once.
    EXPECT_EQ(bridge->initialInstallDate, now);
    EXPECT_DOUBLE_EQ(reopenedStore()->getDouble("INITIAL_INSTALL_DATE_KEY", 0), static_cast<double>(now));

    // Moves the clock so that an install date taken a second time would differ from the stored
    // one.
    now += 1000;
    // Both are set so that the second initialize can be seen to clear them, which makes the
    // consent step start over.
    bridge->consentHandled = bridge->consentPopupShowing = true;
    bridge->interstitialAdUnit = "0123456789abcdef";
    bridge->rewardedAdUnit = "fedcba9876543210";
    bridge->initialize();
    EXPECT_EQ(bridge->initialInstallDate, now - 1000);
    EXPECT_FALSE(bridge->consentHandled);
    EXPECT_FALSE(bridge->consentPopupShowing);
    ASSERT_NE(interstitial.get(), nullptr);
    ASSERT_NE(rewarded.get(), nullptr);
    EXPECT_EQ(bridge->interstitialManager.get(), interstitial.get());
    EXPECT_EQ(bridge->rewardedManager.get(), rewarded.get());
    // Only the interstitial instance reports its initialisation to the bridge; the rewarded one
    // has no delegate and looks to the interstitial one for readiness through `readyOwner`.
    EXPECT_EQ(interstitial->initializationDelegate, static_cast<MaxAdsManagerInitializationDelegate*>(bridge.get()));
    EXPECT_EQ(rewarded->initializationDelegate, nullptr);
    EXPECT_EQ(rewarded->readyOwner, interstitial.get());
    EXPECT_EQ(interstitial->readyOwner, nullptr);
    EXPECT_TRUE(interstitial->disabled);
    EXPECT_FALSE(rewarded->disabled);
    EXPECT_TRUE(interstitial->retryOnFailure);
    EXPECT_TRUE(rewarded->retryOnFailure);
    EXPECT_EQ(interstitial->adUnit, "0123456789abcdef");
    EXPECT_EQ(rewarded->adUnit, "fedcba9876543210");
    // The rewarded instance caches once the interstitial instance is ready.
    EXPECT_FALSE(rewarded->isMediationReady());
    // Changing only the interstitial instance is enough to turn the rewarded one's answer to
    // ready.
    interstitial->ready = true;
    EXPECT_TRUE(rewarded->isMediationReady());
}

}  // namespace
