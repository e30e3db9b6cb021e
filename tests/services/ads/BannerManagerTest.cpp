/*
 * Tests the banner's life cycle and what the MAX banner manager adds to it. The base class moves
 * between idle (0), loading (1) and displayed (2), driven by calls and display reports, with a
 * refresh timer that replaces the banner. A recording subclass shows which banners are cleared and
 * created at each step, and the manual clock of 60 frames per second pins the timers to an exact
 * frame. The later tests cover the wait for a ready ad manager and the notifications posted on the
 * dispatcher.
 */
#include "services/ads/BannerManager.h"
#include "services/ads/MaxAdsBannerManager.h"
#include "services/ads/MaxAdsManager.h"
#include "tests/services/ads/AdsFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ads_test::Posted;
using Calls = std::vector<std::string>;

// The banner as a platform binding would extend it: records the banners it creates and clears.
struct BoundBanner : BannerManager {
    void clearBanner() override { calls.push_back("clear"); }
    void createBanner(float) override { calls.push_back("create"); }
    // Hands over the calls recorded so far and empties the record, so each check sees only what
    // happened since the previous one.
    Calls take() {
        Calls result;
        result.swap(calls);
        return result;
    }
    Calls calls;
};

// An operation's effect from a state: the state after it and the banners created and cleared.
struct StateCase {
    const char* name;
    int32_t state;
    bool disabled;
    int32_t stateAfter;
    Calls calls;
};

class Banner : public ads_test::Ads {
  protected:
    void SetUp() override {
        Ads::SetUp();
        // The object is autoreleased, so the RefPtr is what keeps it alive over the frames a test
        // runs.
        banner_ = eng::createAutoreleased<BoundBanner>();
    }
    BoundBanner& banner() { return *banner_; }
    bool refreshPending() const { return pending(banner_.get(), "refresh"); }
    // A banner brought to `state` the way the binding's reports would.
    void bringTo(int32_t state) {
        // Expects an enabled, idle banner. State 2 has to pass through 1, because a display report
        // is ignored outside loading. Reaching 2 also starts the refresh timer with the current
        // refreshDelay, so tests that need a certain delay set it before this call.
        if (state >= 1) banner().createCurrentBanner();
        if (state >= 2) banner().didDisplay();
        banner().take();
    }

    eng::RefPtr<BoundBanner> banner_;
};

TEST_F(Banner, StartValues) {
    EXPECT_EQ(banner().state, 0);
    EXPECT_FALSE(banner().disabled);
    EXPECT_EQ(banner().refreshDelay, 0.0f);
    EXPECT_FALSE(refreshPending());
}

// Only an enabled, idle banner starts loading. In the other cases the call is ignored, so repeated
// calls do not stack up banners.
TEST_F(Banner, CreateCurrentBannerOnlyWhenEnabledAndIdle) {
    const StateCase cases[] = {{"idle", 0, false, 1, {"create"}},
                               {"loading", 1, false, 1, {}},
                               {"displayed", 2, false, 2, {}},
                               {"disabled", 0, true, 0, {}}};
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both fields are written directly, so a case does not depend on what the one before it
        // left behind.
        banner().state = c.state;
        banner().disabled = c.disabled;
        banner().createCurrentBanner();
        EXPECT_EQ(banner().state, c.stateAfter);
        EXPECT_EQ(banner().take(), c.calls);
    }
}

TEST_F(Banner, DisplayedBannerRefreshesAfterTheRefreshDelay) {
    banner().refreshDelay = 10.0f;
    bringTo(1);
    banner().didDisplay();
    EXPECT_EQ(banner().state, 2);
    EXPECT_TRUE(refreshPending());
    // One frame short of the delay: 10 seconds are 600 frames, so 599 run here and nothing may
    // happen. The single frame after it must trigger the refresh.
    wait(10.0 - 1.0 / 60);
    EXPECT_TRUE(banner().take().empty());
    wait(1.0 / 60);
    // The old banner is cleared before the new one is created. The state is then loading again,
    // and no new timer runs until that banner is reported as displayed.
    EXPECT_EQ(banner().take(), (Calls{"clear", "create"}));
    EXPECT_EQ(banner().state, 1);
    EXPECT_FALSE(refreshPending());
}

// A display report counts only while loading. When idle or already displayed, it neither changes
// the state nor starts a timer.
TEST_F(Banner, DidDisplayOutsideLoadingStartsNoTimer) {
    for (int32_t state : {0, 2}) {
        SCOPED_TRACE(state);
        banner().state = state;
        banner().didDisplay();
        EXPECT_EQ(banner().state, state);
        EXPECT_FALSE(refreshPending());
    }
}

// A refresh replaces the banner unless one is loading or banners are disabled. From idle it still
// clears first, although nothing is displayed.
TEST_F(Banner, Refresh) {
    const StateCase cases[] = {{"loading", 1, false, 1, {}},
                               {"displayed", 2, false, 1, {"clear", "create"}},
                               {"idle", 0, false, 1, {"clear", "create"}},
                               {"disabled", 2, true, 2, {}}};
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        banner().state = c.state;
        banner().disabled = c.disabled;
        // Asks for the one-minute timer first, so the check after the refresh shows that none is
        // left over, even in the cases where no banner is replaced.
        banner().resetRefreshDelay(false);
        banner().refresh();
        EXPECT_FALSE(refreshPending());
        EXPECT_EQ(banner().state, c.stateAfter);
        EXPECT_EQ(banner().take(), c.calls);
    }
}

// The retry takes the fixed minute and not refreshDelay, which is 0 here and would fire in the
// next frame. The banner is cleared twice: once by the failure and again by the refresh that
// retries.
TEST_F(Banner, FailureWhileLoadingRetriesAfterAMinute) {
    bringTo(1);
    banner().didFailToDisplay();
    EXPECT_EQ(banner().state, 0);
    EXPECT_EQ(banner().take(), Calls{"clear"});
    EXPECT_TRUE(refreshPending());
    // 3599 of the minute's 3600 frames.
    wait(60.0 - 1.0 / 60);
    EXPECT_TRUE(banner().take().empty());
    wait(1.0 / 60);
    EXPECT_EQ(banner().take(), (Calls{"clear", "create"}));
    EXPECT_EQ(banner().state, 1);
}

// Unlike a failure while loading, losing a displayed banner replaces it without waiting, and the
// timer of the lost banner is cancelled.
TEST_F(Banner, FailureWhileDisplayedRecreatesAtOnce) {
    banner().refreshDelay = 10.0f;
    bringTo(2);
    EXPECT_TRUE(refreshPending());
    banner().didFailToDisplay();
    EXPECT_EQ(banner().state, 1);
    EXPECT_EQ(banner().take(), (Calls{"clear", "create"}));
    EXPECT_FALSE(refreshPending());

    // Idle, a failure report changes nothing.
    banner().state = 0;
    banner().didFailToDisplay();
    EXPECT_EQ(banner().state, 0);
    EXPECT_TRUE(banner().take().empty());
    EXPECT_FALSE(refreshPending());
}

TEST_F(Banner, DisablingClearsAndHoldsIdle) {
    banner().refreshDelay = 10.0f;
    bringTo(2);
    banner().setDisableBanner(true);
    EXPECT_EQ(banner().state, 0);
    EXPECT_EQ(banner().take(), Calls{"clear"});
    EXPECT_FALSE(refreshPending());
    // Neither call may do anything while disabled, and the 20 seconds that follow are twice the
    // refresh delay, so a timer left running would show up as a recorded call.
    banner().createCurrentBanner();
    banner().refresh();
    wait(20.0);
    EXPECT_EQ(banner().state, 0);
    EXPECT_TRUE(banner().take().empty());

    // Enabling again only lifts the block. No banner comes back until createCurrentBanner is
    // called.
    banner().setDisableBanner(false);
    EXPECT_EQ(banner().state, 0);
    EXPECT_TRUE(banner().take().empty());
    banner().createCurrentBanner();
    EXPECT_EQ(banner().state, 1);
    EXPECT_EQ(banner().take(), Calls{"create"});
}

// clearRefreshDelay stops the timer and leaves the displayed banner alone, while resetState also
// clears the banner and returns to idle.
TEST_F(Banner, ResetStateAndClearRefreshDelayCancelTheRefresh) {
    banner().refreshDelay = 10.0f;
    bringTo(2);
    banner().clearRefreshDelay();
    EXPECT_FALSE(refreshPending());
    EXPECT_EQ(banner().state, 2);
    EXPECT_TRUE(banner().take().empty());

    // Starts the timer again, so that resetState has one to cancel.
    banner().resetRefreshDelay(true);
    banner().resetState();
    EXPECT_FALSE(refreshPending());
    EXPECT_EQ(banner().state, 0);
    EXPECT_EQ(banner().take(), Calls{"clear"});
}

TEST_F(Banner, ResetRefreshDelayUsesTheStoredDelayOrAMinute) {
    // The stored delay is 0 s when never set: the refresh runs in the next frame.
    banner().state = 2;
    banner().resetRefreshDelay(true);
    EXPECT_TRUE(refreshPending());
    step(1);
    EXPECT_EQ(banner().take(), (Calls{"clear", "create"}));
    EXPECT_EQ(banner().state, 1);

    // The refresh above left the banner loading, and a refresh does nothing in that state, so it
    // is set back to displayed for the second round.
    banner().state = 2;
    // With false the stored delay of 0 is passed over and the refresh comes after 60 seconds.
    banner().resetRefreshDelay(false);
    wait(60.0 - 1.0 / 60);
    EXPECT_TRUE(banner().take().empty());
    wait(1.0 / 60);
    EXPECT_EQ(banner().take(), (Calls{"clear", "create"}));
}

class MaxAdsBanner : public ads_test::Ads {
  protected:
    void SetUp() override {
        Ads::SetUp();
        banner_ = MaxAdsBannerManager::create();
    }
    MaxAdsBannerManager& banner() { return *banner_; }

    eng::RefPtr<MaxAdsBannerManager> banner_;
};

TEST_F(MaxAdsBanner, SharedInstanceAndConfiguration) {
    MaxAdsBannerManager* shared = MaxAdsBannerManager::sharedInstance();
    ASSERT_NE(shared, nullptr);
    // Running frames lets autoreleased references go. The instance must survive this with exactly
    // one reference left, the one that keeps it shared.
    step(2);
    EXPECT_EQ(MaxAdsBannerManager::sharedInstance(), shared);
    EXPECT_EQ(shared->referenceCount(), 1u);
    EXPECT_EQ(shared->manager, nullptr);
    EXPECT_EQ(shared->adUnit, "");
    EXPECT_FALSE(shared->flag);
    EXPECT_EQ(shared->backgroundColor, eng::Color4F());
    EXPECT_EQ(shared->state, 0);
    EXPECT_EQ(shared->refreshDelay, 0.0f);

    eng::RefPtr<MaxAdsManager> manager = MaxAdsManager::create();
    banner().initialize(manager.get());
    banner().configure("banner-unit", true, eng::Color4F(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(banner().manager, manager.get());
    EXPECT_EQ(banner().adUnit, "banner-unit");
    EXPECT_TRUE(banner().flag);
    EXPECT_EQ(banner().backgroundColor, eng::Color4F(0.1f, 0.2f, 0.3f, 0.4f));
}

// The state turns to loading at once, but the request itself is put off by a scheduled
// createBanner that repeats until the ad manager is ready.
TEST_F(MaxAdsBanner, CreateBannerWaitsForItsManager) {
    // No manager counts as not ready.
    banner().createCurrentBanner();
    EXPECT_EQ(banner().state, 1);
    EXPECT_TRUE(pending(&banner(), "createBanner"));
    wait(5.0);
    EXPECT_TRUE(pending(&banner(), "createBanner"));

    // A manager that is present but not yet ready must keep the retry going just as a missing one
    // does.
    eng::RefPtr<MaxAdsManager> manager = MaxAdsManager::create();
    banner().initialize(manager.get());
    banner().configure("banner-unit", false, eng::Color4F());
    wait(5.0 - 1.0 / 60);
    // Set one frame before the next attempt is due: 300 frames ran before and 299 since, so the
    // attempt falls on frame 600. Becoming ready triggers nothing by itself.
    manager->ready = true;
    EXPECT_TRUE(pending(&banner(), "createBanner"));
    EXPECT_FALSE(logs().contains("no banner requested"));
    // Disabling cancels the refresh, not this retry.
    banner().setDisableBanner(true);
    EXPECT_TRUE(pending(&banner(), "createBanner"));
    wait(1.0 / 60);
    // The attempt that finds the manager ready ends the retry, and the log count of 1 shows that
    // the earlier attempts did not get that far.
    EXPECT_FALSE(pending(&banner(), "createBanner"));
    EXPECT_EQ(logs().count("no ad mediation on this platform; no banner requested"), 1u);
    EXPECT_FALSE(logs().contains("banner-unit"));  // ad units are secrets
}

TEST_F(MaxAdsBanner, NotificationsCarryTheManager) {
    struct Case {
        const char* name;
        std::function<void(MaxAdsBannerManager&)> call;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"present",
         [](MaxAdsBannerManager& b) { b.notifyPresentAd(); },
         {"banner_manager_will_present_ad_notification"}},
        {"hide",
         [](MaxAdsBannerManager& b) { b.notifyHideAd(); },
         {"banner_manager_did_hide_ad_notification"}},
        {"expand",
         [](MaxAdsBannerManager& b) { b.callbackDidExpandAd(); },
         {"banner_manager_will_present_ad_notification"}},
        {"collapse",
         [](MaxAdsBannerManager& b) { b.callbackDidCollapseAd(); },
         {"banner_manager_did_hide_ad_notification"}},
        {"load",
         [](MaxAdsBannerManager& b) { b.callbackDidLoadAd(); },
         {"MaxAds_Manager_did_request_banner", "MaxAds_Manager_did_view_banner"}},
        {"click",
         [](MaxAdsBannerManager& b) { b.callbackDidClickAd(); },
         {"MaxAds_Manager_did_click_banner"}},
        {"others",
         [](MaxAdsBannerManager& b) {
             // None of these four reports posts a notification, which the empty list of names
             // below expects.
             b.callbackDidFailToLoadAd(3);
             b.callbackDidDisplayAd();
             b.callbackDidHideAd();
             b.callbackDidFailToDisplayAd(4);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.call(banner());
        std::vector<Posted> expected;
        // The user data is an untyped pointer, so the address must be that of the BannerManager
        // base, the type this test expects listeners to receive.
        for (const auto& name : c.names) expected.push_back({name, static_cast<BannerManager*>(&banner())});
        // Compares order as well as content, so a load must post the request before the view.
        // Reading the record empties it for the next case.
        EXPECT_EQ(posted(), expected);
        // The banner was idle from the start, and none of these calls may move it to another
        // state.
        EXPECT_EQ(banner().state, 0);
    }
}

}  // namespace
