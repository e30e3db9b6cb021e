/*
 * Drives an interstitial ad manager through caching, showing, dismissal and rewarded playback. The
 * tests play the ad network's part: they call report methods such as didCache, didFailToCache and
 * didDismiss by hand, and wait moves scheduler time on so that retries and timeouts fire at known
 * moments. In the values asserted here cacheState 0 is idle, 1 is caching and 2 is cached, while
 * rewardedState 0 means that no rewarded request is open. Tests on the Interstitial fixture share
 * its one manager; the parameterised Rewarded suite builds its own and sends different endings of
 * a request through one common body.
 */
#include "services/ads/InterstitialManager.h"
#include "services/ads/MaxAdsManager.h"
#include "tests/services/ads/AdsFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ads_test::Posted;
using Result = InterstitialManagerRewardedResult;

// These are compared as whole strings with what the manager posts, so a renamed notification has
// to be changed here as well.
const char kDidCache[] = "interstitial_manager_did_cache_notification";
const char kDidFail[] = "interstitial_manager_did_fail_to_cache_notification";

// The manager as a platform binding would extend it: counts its ad requests and says whether an ad
// is loaded.
struct BoundInterstitial : InterstitialManager {
    // Counts and reports nothing back, so after cache() the manager stays in state 1 until the
    // test calls didCache or didFailToCache itself.
    void cacheInternal(float) override { ++requests; }
    // Read by the delayed cache check, which turns the answer into a success or a failure report.
    bool cacheIsReady() override { return loaded; }
    int requests = 0;
    bool loaded = false;
};

class Interstitial : public ads_test::Ads {
  protected:
    void SetUp() override {
        Ads::SetUp();
        // GoogleTest builds a new fixture object for each test, so flags and states set in one
        // test do not reach the next.
        manager_ = eng::createAutoreleased<BoundInterstitial>();
    }
    BoundInterstitial& manager() { return *manager_; }
    // The cast names the sender by its base-class pointer, the type `this` has inside
    // InterstitialManager's own methods. In C++ a base and a derived pointer to one object may
    // hold different addresses, so the comparison should use the same form as the poster.
    Posted post(const char* name) { return {name, static_cast<InterstitialManager*>(manager_.get())}; }

    // A reference of the fixture's own. The object is created autoreleased, and without this it
    // could go when the pool drains during the frames that wait steps through.
    eng::RefPtr<BoundInterstitial> manager_;
};

TEST_F(Interstitial, StartValues) {
    EXPECT_EQ(manager().cacheState, 0);
    EXPECT_EQ(manager().rewardedState, 0);
    EXPECT_DOUBLE_EQ(manager().retryDelay, 3.0);
    EXPECT_FALSE(manager().retryOnFailure);
    EXPECT_FALSE(manager().disabled);
    EXPECT_FALSE(manager().rewarded);
    // True although nothing is cached yet (cacheState is 0): this asks whether ads are permitted,
    // not whether one is loaded.
    EXPECT_TRUE(manager().canShowInterstitial());
    manager().disabled = true;
    EXPECT_FALSE(manager().canShowInterstitial());
}

// cache() is guarded twice, by the disabled flag and by the state. The state guard keeps a second
// call from asking again while a request is running or an ad is already held.
TEST_F(Interstitial, CacheStartsOnlyWhenEnabledAndIdle) {
    struct Case {
        bool disabled;
        int32_t state;
        int32_t stateAfter;
        int requests;
    };
    // Columns are disabled, state before, state after, requests. The first row is the one that
    // asks: enabled and idle goes from 0 to 1 with one request. The disabled row stays at 0, so a
    // later cache() can still start once the flag is cleared.
    const Case cases[] = {{false, 0, 1, 1}, {true, 0, 0, 0}, {false, 1, 1, 0}, {false, 2, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("disabled " + std::to_string(c.disabled) + ", state " + std::to_string(c.state));
        manager().disabled = c.disabled;
        manager().cacheState = c.state;
        // The rows share one manager, so the count has to start again for each.
        manager().requests = 0;
        manager().cache();
        EXPECT_EQ(manager().cacheState, c.stateAfter);
        EXPECT_EQ(manager().requests, c.requests);
    }
    // doCache asks whatever the state, never when disabled.
    manager().requests = 0;
    manager().disabled = false;
    manager().cacheState = 2;
    manager().doCache();
    EXPECT_EQ(manager().requests, 1);
    // doCache leaves the state alone. A report that arrives in state 2 is ignored, so a caller
    // that wants the answer to count must have the state at 1.
    EXPECT_EQ(manager().cacheState, 2);
    manager().disabled = true;
    manager().doCache();
    EXPECT_EQ(manager().requests, 1);
}

// A report is accepted in state 1 alone. In states 0 and 2 it changes no state, posts nothing and
// arms no retry, which keeps late or repeated network answers from disturbing the manager.
TEST_F(Interstitial, CacheReportsCountOnlyWhileCaching) {
    // Switched on so that the missing retry below is due to the state guard and not to retries
    // being off.
    manager().retryOnFailure = true;
    for (int32_t state : {0, 2}) {
        SCOPED_TRACE(state);
        manager().cacheState = state;
        manager().didCache();
        manager().didFailToCache();
        EXPECT_EQ(manager().cacheState, state);
        EXPECT_TRUE(posted().empty());
        EXPECT_FALSE(pending(&manager(), "cache"));
    }
    manager().cacheState = 1;
    manager().didCache();
    EXPECT_EQ(manager().cacheState, 2);
    EXPECT_EQ(posted(), std::vector<Posted>{post(kDidCache)});

    manager().cacheState = 1;
    manager().didFailToCache();
    EXPECT_EQ(manager().cacheState, 0);
    // The list holds just the failure, without the success checked above: posted() hands over what
    // has come since it was last read.
    EXPECT_EQ(posted(), std::vector<Posted>{post(kDidFail)});
}

// A failure returns the state to 0 and arms a timer named "cache" for retryDelay, 3.0 s by
// default. The state has to be 0 by the time the timer fires, or cache() would refuse to ask.
TEST_F(Interstitial, FailedCacheRetriesAfterTheRetryDelay) {
    manager().retryOnFailure = true;
    manager().cache();
    manager().didFailToCache();
    EXPECT_TRUE(pending(&manager(), "cache"));
    // One frame short of the delay: at 60 frames a second 3.0 s is 180 frames, and this runs 179
    // of them. The remaining frame below fires the retry, which pins the delay to the frame.
    wait(3.0 - 1.0 / 60);
    EXPECT_EQ(manager().requests, 1);
    EXPECT_EQ(manager().cacheState, 0);
    wait(1.0 / 60);
    EXPECT_EQ(manager().requests, 2);
    EXPECT_EQ(manager().cacheState, 1);
    // The timer fires once. Another retry needs another failure report.
    EXPECT_FALSE(pending(&manager(), "cache"));
}

TEST_F(Interstitial, TwoFailuresWithinTheDelayGiveOneRetry) {
    manager().retryOnFailure = true;
    manager().cache();
    manager().didFailToCache();
    wait(1.0);
    // The state is idle again after the failure, so this asks at once although the first retry is
    // still waiting.
    manager().cache();
    manager().didFailToCache();
    EXPECT_EQ(manager().requests, 2);
    // The second failure re-armed the wait: nothing at 3 s after the first, one retry 3 s after it.
    wait(2.0);
    EXPECT_EQ(manager().requests, 2);
    // Counted from the first failure, the second came at 1 s and its retry is due at 1 + 3 = 4 s,
    // which is reached here.
    wait(1.0);
    EXPECT_EQ(manager().requests, 3);
    // The third request is left unanswered, so the state stays at 1 and nothing arms a further
    // retry.
    wait(10.0);
    EXPECT_EQ(manager().requests, 3);
}

// retryOnFailure is off by default, so a failure merely returns the manager to idle and the next
// request is up to the caller.
TEST_F(Interstitial, FailedCacheWithoutRetryStaysIdle) {
    manager().cache();
    manager().didFailToCache();
    EXPECT_FALSE(pending(&manager(), "cache"));
    wait(10.0);
    EXPECT_EQ(manager().requests, 1);
    EXPECT_EQ(manager().cacheState, 0);
}

// showInterstitial answers true when the manager is enabled and in state 2. When it is enabled and
// idle it answers false but starts a cache, so that a later call may find an ad.
TEST_F(Interstitial, ShowAnswersWhetherAnAdIsCached) {
    struct Case {
        bool disabled;
        int32_t state;
        bool shown;
        int32_t stateAfter;
        int requests;
    };
    // Columns are disabled, state, answer, state after, requests. The first row shows that the
    // disabled flag wins over a cached ad. The second leaves the state at 2, because the dismissal
    // or failed-show report is what sets off the next cache. The third goes from 0 to 1 with one
    // request.
    const Case cases[] = {
        {true, 2, false, 2, 0}, {false, 2, true, 2, 0}, {false, 0, false, 1, 1}, {false, 1, false, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("disabled " + std::to_string(c.disabled) + ", state " + std::to_string(c.state));
        manager().disabled = c.disabled;
        manager().cacheState = c.state;
        manager().requests = 0;
        EXPECT_EQ(manager().showInterstitial(), c.shown);
        EXPECT_EQ(manager().cacheState, c.stateAfter);
        EXPECT_EQ(manager().requests, c.requests);
    }
}

// A used or failed ad is replaced by a timer named "cacheAfterDismiss". It is armed when the state
// is 2 or, on a dismissal, when the manager is a rewarded one, whatever its state in these rows.
TEST_F(Interstitial, RecachesTwoSecondsAfterAFailedShowOrADismissal) {
    struct Case {
        const char* name;
        bool rewarded;
        int32_t state;
        std::function<void(InterstitialManager&)> report;
        bool recaches;
    };
    auto failToShow = [](InterstitialManager& m) { m.didFailToShow(); };
    auto dismiss = [](InterstitialManager& m) { m.didDismiss(); };
    const Case cases[] = {
        {"failed show, cached", false, 2, failToShow, true},
        {"failed show, idle", false, 0, failToShow, false},
        {"failed show, caching", false, 1, failToShow, false},
        {"dismissed, cached", false, 2, dismiss, true},
        {"dismissed, idle", false, 0, dismiss, false},
        {"dismissed rewarded, idle", true, 0, dismiss, true},
        {"dismissed rewarded, caching", true, 1, dismiss, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A manager for each row, so that a recache armed by one row cannot add to the count of
        // another.
        auto* other = eng::createAutoreleased<BoundInterstitial>();
        // Keeps the autoreleased manager alive through the two waits below.
        eng::RefPtr<BoundInterstitial> keep(other);
        other->rewarded = c.rewarded;
        other->cacheState = c.state;
        c.report(*other);
        EXPECT_EQ(pending(other, "cacheAfterDismiss"), c.recaches);
        wait(2.0 - 1.0 / 60);
        EXPECT_EQ(other->requests, 0);
        // The state is not touched at the report itself: a dismissed ad still reads as cached (2)
        // until the two seconds are over.
        EXPECT_EQ(other->cacheState, c.state);
        wait(1.0 / 60);
        EXPECT_EQ(other->requests, c.recaches ? 1 : 0);
        // The recache asks even when the state was 1, as in the last row, where a plain cache()
        // would do nothing.
        EXPECT_EQ(other->cacheState, c.recaches ? 1 : c.state);
    }
}

TEST_F(Interstitial, RecacheAfterDismissWhileDisabledGoesIdle) {
    manager().cacheState = 2;
    manager().didDismiss();
    // Set after the dismissal, so the timer is already armed and has to notice the flag when it
    // fires. It then still moves the state from 2 to 0, so the ad that was shown no longer counts
    // as cached, but sends no request.
    manager().disabled = true;
    wait(2.0);
    EXPECT_EQ(manager().cacheState, 0);
    EXPECT_EQ(manager().requests, 0);
}

// The callback is cleared when it runs, so it belongs to one dismissal; a later one finds it empty
// and calls nothing.
TEST_F(Interstitial, DismissCallbackRunsOnceAtTheDismissal) {
    int dismissed = 0;
    manager().dismissCallback = [&] { ++dismissed; };
    manager().didDismiss();
    manager().didDismiss();
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(manager().dismissCallback);
}

// startCacheTimeOut arms a one-off check. When the time is up it asks cacheIsReady and takes the
// same path as a network report: loaded gives state 2 and the success notification, not loaded
// gives state 0 and the failure one.
TEST_F(Interstitial, CacheCheckAnswersThroughCacheIsReady) {
    for (bool loaded : {true, false}) {
        SCOPED_TRACE(loaded ? "loaded" : "not loaded");
        manager().loaded = loaded;
        // The answer goes through the report methods, which are ignored outside state 1.
        manager().cacheState = 1;
        manager().startCacheTimeOut(1.0f);
        EXPECT_TRUE(manager().cacheCheckPending);
        wait(1.0 - 1.0 / 60);
        EXPECT_TRUE(posted().empty());
        wait(1.0 / 60);
        EXPECT_EQ(posted(), std::vector<Posted>{post(loaded ? kDidCache : kDidFail)});
        EXPECT_EQ(manager().cacheState, loaded ? 2 : 0);
        EXPECT_FALSE(manager().cacheCheckPending);
        EXPECT_FALSE(pending(&manager(), "checkCacheLater"));
    }
}

TEST_F(Interstitial, DisarmedCacheCheckDoesNothing) {
    manager().loaded = true;
    manager().cacheState = 1;
    manager().startCacheTimeOut(1.0f);
    // This clears the flag without touching the timer. The check has to consult cacheCheckPending
    // when it runs, which is why the state is still 1 after twice the delay.
    manager().cacheCheckPending = false;
    wait(2.0);
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(manager().cacheState, 1);

    // Answered early, the check cancels its timer and a second call finds it disarmed.
    manager().startCacheTimeOut(1.0f);
    manager().checkCacheLater();
    EXPECT_FALSE(pending(&manager(), "checkCacheLater"));
    EXPECT_EQ(posted(), std::vector<Posted>{post(kDidCache)});
    // Put back to caching so that a second report would be accepted and seen. Left at 2, the state
    // guard would hide it.
    manager().cacheState = 1;
    manager().checkCacheLater();
    wait(2.0);
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(manager().cacheState, 1);
}

TEST_F(Interstitial, ShowRewardedInterstitialCallsNeitherCallback) {
    int calls = 0;
    manager().showRewardedInterstitial(
        true, 5.0f, [&](Result) { ++calls; }, [&] { ++calls; });
    wait(10.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(manager().rewardedState, 0);
    EXPECT_EQ(manager().cacheState, 0);
    EXPECT_FALSE(manager().resultCallback);
    EXPECT_FALSE(manager().dismissCallback);
}

// A rewarded request, entered as a binding would: waiting for a cached ad (state 2) while caching,
// both callbacks set and the waiting timer armed for `kWaiting` seconds.
const float kWaiting = 5.0f;

struct RewardedCase {
    const char* name;
    // A MaxAdsManager (whose show answers false) instead of the base manager.
    bool maxAds;
    // The events that happen to the open request, called in order on the manager the test body has
    // prepared.
    std::function<void(InterstitialManager&)> reports;
    std::vector<Result> results;
    // Dismiss callback runs counted after the extra didDismiss that the test body adds. 1 means
    // that it ran during the reports or was kept for that call; 0 means that the end of the
    // request dropped it.
    int dismissed;
};

class Rewarded : public ads_test::Ads, public ::testing::WithParamInterface<RewardedCase> {};

// Whatever ends the request, the result callback runs once and is cleared, rewardedState returns
// to 0 and the waiting timer is removed. What differs is the result value and whether the dismiss
// callback survives.
TEST_P(Rewarded, EveryEndCallsTheResultOnce) {
    const RewardedCase& c = GetParam();
    eng::RefPtr<InterstitialManager> manager;
    if (c.maxAds) {
        manager = MaxAdsManager::create();
    } else {
        manager = eng::createAutoreleased<BoundInterstitial>();
    }
    std::vector<Result> results;
    int dismissed = 0;
    manager->cacheState = 1;
    manager->rewardedState = 2;
    manager->resultCallback = [&](Result result) { results.push_back(result); };
    manager->dismissCallback = [&] { ++dismissed; };
    // A bare pointer for the timer's lambda. `manager` holds the reference that keeps the object
    // alive until the last wait is over.
    InterstitialManager* m = manager.get();
    // The timer's name matters: the manager removes its waiting timer by this name, and the
    // pending check below looks for the same one.
    eng::Director::instance()->scheduler()->schedule(
        m, "cancelRewardedWaiting", [m](float dt) { m->cancelRewardedWaiting(dt); }, 0.0f, 0, kWaiting);

    c.reports(*manager);
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(manager->rewardedState, 0);
    EXPECT_FALSE(manager->resultCallback);
    EXPECT_FALSE(pending(m, "cancelRewardedWaiting"));
    // A dismissal after the end reaches the dismiss callback only if it was kept.
    manager->didDismiss();
    EXPECT_EQ(dismissed, c.dismissed);
    EXPECT_FALSE(manager->dismissCallback);
    // Runs to 6 s, past the 5 s of the waiting timer, so a timer left behind would show up as a
    // second result.
    wait(kWaiting + 1.0);
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(dismissed, c.dismissed);
}

// The result depends on how far the request got. A cancel, reset or dismissal before playback
// started gives Failed, and after it gives Dismissed; a reported success gives Rewarded. In the
// timeout case 5 s at 60 frames a second are 300 frames, stepped with no report at all.
const RewardedCase kRewardedCases[] = {
    {"DismissedWhilePlaying",
     false,
     [](InterstitialManager& m) {
         // With a rewarded request waiting, didCache goes straight on to show the ad. The base
         // manager's show answers true here and the request stays open; in FailedShow the
         // MaxAdsManager answers false and the same call ends it.
         m.didCache();
         m.didStartPlayingRewardedVideo();
         m.didDismiss();
     },
     {Result::Dismissed},
     1},
    {"DismissedBeforePlaying",
     false,
     [](InterstitialManager& m) {
         m.didCache();
         // Playback was never reported as started, so the result is Failed, yet an ad was
         // dismissed and the dismiss callback still runs.
         m.didDismiss();
     },
     {Result::Failed},
     1},
    {"PlayedToTheEnd",
     false,
     [](InterstitialManager& m) {
         m.didCache();
         m.didStartPlayingRewardedVideo();
         // Ends the request with Rewarded but keeps the dismiss callback, which then runs at the
         // dismissal the test body adds.
         m.didSuccessToPlayRewardedVideo();
     },
     {Result::Rewarded},
     1},
    {"FailedCache", false, [](InterstitialManager& m) { m.didFailToCache(); }, {Result::Failed}, 0},
    {"FailedShow", true, [](InterstitialManager& m) { m.didCache(); }, {Result::Failed}, 0},
    {"FailedStart",
     false,
     [](InterstitialManager& m) {
         m.didCache();
         // The ad never played, so the dismiss callback is dropped with the request and the later
         // dismissal finds nothing to call.
         m.didFailToPlayRewardedVideo();
     },
     {Result::Failed},
     0},
    {"WaitingTimeRanOut",
     false,
     [](InterstitialManager&) { eng::Director::instance()->stepFrames(static_cast<int>(kWaiting * 60)); },
     {Result::Failed},
     0},
    {"WaitingCancelledWhilePlaying",
     false,
     [](InterstitialManager& m) {
         m.didCache();
         m.didStartPlayingRewardedVideo();
         // The same call that the timer makes. Once playback has started it gives Dismissed and
         // keeps the dismiss callback, where during the wait it gives Failed and drops it.
         m.cancelRewardedWaiting();
     },
     {Result::Dismissed},
     1},
    {"ResetWhileWaiting", false, [](InterstitialManager& m) { m.resetRewardedState(); }, {Result::Failed}, 0},
    {"ResetWhilePlaying",
     false,
     [](InterstitialManager& m) {
         m.didCache();
         m.didStartPlayingRewardedVideo();
         m.resetRewardedState();
     },
     {Result::Dismissed},
     1},
    {"LateReportsAfterTheEnd",
     false,
     [](InterstitialManager& m) {
         m.didCache();
         m.didStartPlayingRewardedVideo();
         m.didSuccessToPlayRewardedVideo();
         // The request has already ended, with rewardedState 0 and no result callback left, so
         // this and the next two calls add nothing to the one Rewarded result.
         m.didSuccessToPlayRewardedVideo();
         m.didFailToPlayRewardedVideo();
         m.cancelRewardedWaiting();
     },
     {Result::Rewarded},
     1},
};

// GoogleTest builds the test names from these strings, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Paths, Rewarded, ::testing::ValuesIn(kRewardedCases),
                         [](const ::testing::TestParamInfo<RewardedCase>& info) { return info.param.name; });

TEST_F(Interstitial, WaitingTimerRunsOnlyUntilCancelled) {
    int results = 0;
    manager().cacheState = 1;
    manager().rewardedState = 2;
    manager().resultCallback = [&](Result) { ++results; };
    InterstitialManager* m = &manager();
    eng::Director::instance()->scheduler()->schedule(
        m, "cancelRewardedWaiting", [m](float dt) { m->cancelRewardedWaiting(dt); }, 0.0f, 0, kWaiting);
    // Removes the timer and nothing else: the request stays open in rewardedState 2 with its
    // result callback uncalled, so another report has to end it.
    manager().cancelRewardedTimout();
    wait(kWaiting + 1.0);
    EXPECT_EQ(results, 0);
    EXPECT_EQ(manager().rewardedState, 2);
}

// Fixes which method posts which name, as the names do not follow from the methods: notifyClick is
// the one that announces that the app will close. The expected list is in call order.
TEST_F(Interstitial, FinishNotificationsCarryTheManager) {
    manager().notifyClose();
    manager().notifyClick();
    manager().notifyCloseAndDidHide();
    EXPECT_EQ(posted(),
              (std::vector<Posted>{post("interstitial_manager_did_finish_notification"),
                                   post("interstitial_manager_did_finish_and_will_close_app_notification"),
                                   post("interstitial_manager_did_finish_and_close_ad_notification")}));
}

}  // namespace
