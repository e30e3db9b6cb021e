/*
 * Checks the ad manager's behaviour where no mediation is bound: a request waits until the ready
 * flag is set, then either fails or is logged and left open, and showing answers false. Most tests
 * work on a fresh manager from create, so the flags they set stay off the process-wide shared
 * instances. cacheInternal looks at readiness first and at the disabled flag second, and its
 * failures go through the inherited report methods, which need cacheState 1.
 */
#include "engine/platform/SettingsStore.h"
#include "services/ads/MaxAdsManager.h"
#include "tests/services/ads/AdsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ads_test::Posted;

class MaxAds : public ads_test::Ads {
  protected:
    void SetUp() override {
        Ads::SetUp();
        manager_ = MaxAdsManager::create();
    }
    MaxAdsManager& manager() { return *manager_; }

    eng::RefPtr<MaxAdsManager> manager_;
};

TEST_F(MaxAds, SharedInstancesLiveForTheProcess) {
    MaxAdsManager* interstitial = MaxAdsManager::sharedInstance();
    MaxAdsManager* rewarded = MaxAdsManager::sharedInstanceRewarded();
    ASSERT_NE(interstitial, nullptr);
    ASSERT_NE(rewarded, nullptr);
    EXPECT_NE(interstitial, rewarded);
    step(2);  // past the autorelease pool's drain
    EXPECT_EQ(MaxAdsManager::sharedInstance(), interstitial);
    EXPECT_EQ(MaxAdsManager::sharedInstanceRewarded(), rewarded);
    // The pool has given up its reference by now, so the one left belongs to the shared instance's
    // permanent holder.
    EXPECT_EQ(interstitial->referenceCount(), 1u);
    EXPECT_FALSE(interstitial->rewarded);
    EXPECT_TRUE(rewarded->rewarded);
    for (MaxAdsManager* m : {interstitial, rewarded}) {
        EXPECT_EQ(m->cacheState, 0);
        EXPECT_EQ(m->rewardedState, 0);
        EXPECT_DOUBLE_EQ(m->retryDelay, 3.0);
        EXPECT_FALSE(m->retryOnFailure);
        EXPECT_FALSE(m->ready);
        EXPECT_FALSE(m->consentNotRequired);
        EXPECT_EQ(m->readyOwner, nullptr);
        EXPECT_EQ(m->initializationDelegate, nullptr);
        EXPECT_EQ(m->adUnit, "");
    }
    interstitial->initialize("unit-a");
    EXPECT_EQ(interstitial->adUnit, "unit-a");
    // A second call replaces the ad unit, and the extra argument does not change that.
    interstitial->initialize("unit-b", true);
    EXPECT_EQ(interstitial->adUnit, "unit-b");
}

TEST_F(MaxAds, CacheWaitsForTheMediation) {
    // Not ready: cache again after 3.0 s, and so on every 3.0 s.
    manager().cacheInternal();
    EXPECT_TRUE(pending(&manager(), "cache"));
    wait(3.0 - 1.0 / 60);
    EXPECT_EQ(manager().cacheState, 0);
    wait(1.0 / 60);
    // cacheInternal was called directly and left the state at 0. It becomes 1 here because the
    // timer goes through cache(), which finds the mediation still not ready and arms the wait
    // again.
    EXPECT_EQ(manager().cacheState, 1);
    EXPECT_TRUE(pending(&manager(), "cache"));
    EXPECT_TRUE(posted().empty());
}

TEST_F(MaxAds, ReadyAndDisabledFailsTheCache) {
    manager().ready = true;
    manager().disabled = true;
    manager().retryOnFailure = true;
    // Without this the failure report would be ignored, as reports count in state 1 alone.
    manager().cacheState = 1;
    manager().cacheInternal();
    EXPECT_EQ(manager().cacheState, 0);
    EXPECT_EQ(posted(), (std::vector<Posted>{{"interstitial_manager_did_fail_to_cache_notification",
                                              static_cast<InterstitialManager*>(&manager())}}));
    // The retry finds it disabled and stays idle.
    EXPECT_TRUE(pending(&manager(), "cache"));
    wait(3.0);
    EXPECT_EQ(manager().cacheState, 0);
}

// With the mediation ready and the manager enabled, the request ends in a log line. No report and
// no retry follow, so the state stays at 1 until something outside reports.
TEST_F(MaxAds, ReadyAndEnabledWaitsForTheBinding) {
    manager().ready = true;
    manager().initialize("unit-a");
    manager().cache();
    EXPECT_EQ(manager().cacheState, 1);
    EXPECT_FALSE(pending(&manager(), "cache"));
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(logs().count("no ad mediation on this platform; no interstitial ad requested"), 1u);
    EXPECT_FALSE(logs().contains("unit-a"));  // ad units are secrets
}

TEST_F(MaxAds, TheRewardedInstanceReadsItsOwnersReadyFlag) {
    eng::RefPtr<MaxAdsManager> owner = MaxAdsManager::create();
    manager().readyOwner = owner.get();
    // Makes the two readings easy to tell apart: not ready arms the "cache" timer and keeps state
    // 1, while ready goes on to the disabled check and fails the cache.
    manager().disabled = true;
    manager().cacheState = 1;

    // The manager's own flag is set opposite to the owner's in both halves, so the outcome shows
    // which one is read.
    manager().ready = true;
    owner->ready = false;
    manager().cacheInternal();
    EXPECT_TRUE(pending(&manager(), "cache"));
    EXPECT_EQ(manager().cacheState, 1);

    manager().ready = false;
    owner->ready = true;
    manager().cacheInternal();
    EXPECT_EQ(manager().cacheState, 0);
    // Covers both halves: the not-ready call posted nothing and the ready one posted its failure.
    EXPECT_EQ(posted().size(), 1u);
}

// A cached ad (state 2) gives true in the base manager but false here. The side effect is kept: an
// enabled idle manager still goes from 0 to 1.
TEST_F(MaxAds, ShowAlwaysAnswersFalse) {
    struct Case {
        bool disabled;
        int32_t state;
        int32_t stateAfter;
    };
    for (const Case& c : {Case{false, 2, 2}, Case{false, 0, 1}, Case{true, 0, 0}}) {
        SCOPED_TRACE("disabled " + std::to_string(c.disabled) + ", state " + std::to_string(c.state));
        manager().disabled = c.disabled;
        manager().cacheState = c.state;
        EXPECT_FALSE(manager().showInterstitial());
        EXPECT_EQ(manager().cacheState, c.stateAfter);
    }
}

TEST_F(MaxAds, BothConsentOperationsRecordThatTheChoiceWasPassedOn) {
    tempDir();  // the shared store opens in the test's writable folder
    eng::SettingsStore& store = eng::SettingsStore::shared();
    const char* key = "MAX_DID_UPDATE_PRIVACY_SETTINGS_KEY";
    // Both operations write true to the same key, so the stored value says that a choice was
    // passed on and not which one. Deleting the key first keeps the second round from passing on
    // the first one's value.
    for (void (*operation)() : {&MaxAdsManager::grandConsent, &MaxAdsManager::revokeConsent}) {
        store.deleteKey(key);
        EXPECT_FALSE(store.getBool(key, false));
        operation();
        EXPECT_TRUE(store.getBool(key, false));
    }
}

}  // namespace
