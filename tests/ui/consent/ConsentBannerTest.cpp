/*
 * Checks the banner that appears at the top of the screen once a consent has been refused: its
 * place, when it shows or hides, and what a tap on it does. The consent flags live in the shared
 * GDPRManager, from which the banner takes its state when it is added and again when the settings
 * notification arrives. Each test sets the flags, adds the banner through addBanner() and then
 * looks at the node, at the pixels or at the log.
 */
#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "engine/core/Scene.h"
#include "engine/event/EventDispatcher.h"
#include "engine/testkit/EngineFixture.h"
#include "services/consent/ConsentSettingsPresenter.h"
#include "services/consent/GDPRManager.h"
#include "services/publisher/VaroManager.h"
#include "ui/consent/GDPRManagerBanner.h"
#include "ui/views/ViewUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The shared consent manager with chosen flags; restored after each test.
class ConsentBanner : public eng::testkit::EngineFixture {
  protected:
    ConsentBanner() : EngineFixture(360, 640) {}
    void SetUp() override {
        EngineFixture::SetUp();
        // The same size as the fixture's screen, because the expected positions are worked out
        // from 360 x 640.
        DeviceInfo::getInstance()->init(eng::Size(360, 640));
        ScreenManager::sharedInstance()->initialize();
        GDPRManager* m = GDPRManager::sharedInstance();
        // Taken before the lines below overwrite the values. The order must match the fields of
        // saved_, as this is plain aggregate initialisation.
        saved_ = {m->analyticsEnabled, m->advertisingEnabled, m->consentNotRequired, m->bannerHeight};
        m->analyticsEnabled = m->advertisingEnabled = true;
        m->consentNotRequired = false;
        // Starting at 0 lets a test see that adding the banner fills the height in.
        m->bannerHeight = 0;
    }
    void TearDown() override {
        GDPRManager* m = GDPRManager::sharedInstance();
        m->analyticsEnabled = saved_.analytics;
        m->advertisingEnabled = saved_.advertising;
        m->consentNotRequired = saved_.notRequired;
        m->bannerHeight = saved_.height;
        EngineFixture::TearDown();
    }
    // Adds the banner and then looks for it among the scene's children, as the call's result is
    // not used. Answers null when there is none, so callers assert first.
    GDPRManagerBanner* addBanner() {
        GDPRManagerBanner::addNotGrantedBannerToScene(*GDPRManager::sharedInstance(), scene());
        GDPRManagerBanner* found = nullptr;
        for (eng::Node* child : scene()->children())
            if (auto* banner = dynamic_cast<GDPRManagerBanner*>(child)) found = banner;
        return found;
    }
    struct {
        bool analytics, advertising, notRequired;
        float height;
    } saved_{};
};

TEST_F(ConsentBanner, HiddenWhileConsentIsGranted) {
    GDPRManagerBanner* banner = addBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(banner->localZOrder(), 500);
    // The height is published even while the banner is hidden, yet the top padding below stays at
    // 1: only a visible banner adds to it.
    EXPECT_GT(GDPRManager::sharedInstance()->bannerHeight, 0);
    EXPECT_FLOAT_EQ(GDPRManager::sharedInstance()->bannerHeight, banner->contentSize().height);
    EXPECT_FLOAT_EQ(ViewUtils::completeTopPadding(), 1);
    step();
    // A point the banner would cover if it were drawn, so black proves it hidden.
    EXPECT_TRUE(pixelNear(180, 636, eng::Color4B(0, 0, 0, 255)));
}

TEST_F(ConsentBanner, ShownAfterARefusalAcrossTheTop) {
    // Set before the banner is added, so no notification is needed for it to show.
    GDPRManager::sharedInstance()->analyticsEnabled = false;
    GDPRManagerBanner* banner = addBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisible());
    const float height = banner->contentSize().height;
    EXPECT_FLOAT_EQ(banner->contentSize().width, 360);
    // The position is the middle of the top edge: 360 / 2 = 180 across, and 640 - 1 = 639 up.
    EXPECT_FLOAT_EQ(banner->position().x, 180);
    EXPECT_FLOAT_EQ(banner->position().y, 639);  // hangs from the top padding of 1
    EXPECT_FLOAT_EQ(ViewUtils::completeTopPadding(), 1 + height);
    step();
    dumpFrame("consent_banner");
    // Near the top left corner; the next check is near the bottom right one, so together they show
    // that the grey spans the full width and height.
    EXPECT_TRUE(pixelNear(3, 639 - 2, eng::Color4B(0xdd, 0xdd, 0xdd, 255)));
    EXPECT_TRUE(pixelNear(356, static_cast<int>(639 - height + 2), eng::Color4B(0xdd, 0xdd, 0xdd, 255)));
    // Three units below the lower edge, where the scene must still be black.
    EXPECT_TRUE(pixelNear(180, static_cast<int>(639 - height - 3), eng::Color4B(0, 0, 0, 255)));
}

// The setters change no banner on screen; only the popup's notification makes it look again.
TEST_F(ConsentBanner, VisibilityChangesOnlyOnTheNotification) {
    GDPRManagerBanner* banner = addBanner();
    ASSERT_NE(banner, nullptr);
    GDPRManager::sharedInstance()->setAdvertisingEnabled(false);
    EXPECT_FALSE(banner->isVisible());
    eng::EventDispatcher::instance()->dispatchCustomEvent(GDPRManager::DID_UPDATE_SETTINGS_NOTIFICATION);
    EXPECT_TRUE(banner->isVisible());
    GDPRManager::sharedInstance()->setAdvertisingEnabled(true);
    EXPECT_TRUE(banner->isVisible());
    eng::EventDispatcher::instance()->dispatchCustomEvent(GDPRManager::DID_UPDATE_SETTINGS_NOTIFICATION);
    EXPECT_FALSE(banner->isVisible());

    // A banner that is gone no longer listens.
    banner->removeFromParent();
    // A frame passes first, so that the removed banner can be released.
    step();
    // There is nothing to compare afterwards: a listener left behind would run on a banner that is
    // gone, and the test passes by getting through this call.
    eng::EventDispatcher::instance()->dispatchCustomEvent(GDPRManager::DID_UPDATE_SETTINGS_NOTIFICATION);
}

// What the consent popup's library sets at launch.
class CountingPresenter : public ConsentSettingsPresenter {
  public:
    GDPRManagerPopup* showConsentSettings(GDPRManagerPopupDelegate*) override {
        ++shown;
        // Only the call is counted, so no popup is made and the caller has to cope with null.
        return nullptr;
    }
    int shown = 0;
};

TEST_F(ConsentBanner, TapOpensTheSettingsThroughThePublisherBridge) {
    VaroManager::setSharedInstance(VaroManager::create());
    VaroManager* bridge = VaroManager::sharedInstance();
    GDPRManager* consent = GDPRManager::sharedInstance();
    // A refusal makes the banner visible, so that it is there to be tapped.
    consent->analyticsEnabled = false;
    GDPRManagerBanner* banner = addBanner();
    ASSERT_NE(banner, nullptr);
    step();
    // Half the banner's height below its top edge at 639, the middle of the banner.
    const float y = 639 - banner->contentSize().height / 2;
    auto tap = [y] {
        eng::EventDispatcher::instance()->touchBegan(eng::Vec2(180, y));
        eng::EventDispatcher::instance()->touchEnded(eng::Vec2(180, y));
    };
    // None set: nothing can open them, one line says so.
    ASSERT_EQ(bridge->consentSettingsPresenter, nullptr);
    tap();
    EXPECT_EQ(logs().count("VaroManager: the consent settings are not available"), 1u);

    CountingPresenter presenter;
    // The bridge is given the address of a local object, so it is withdrawn at the end, before the
    // presenter goes out of scope.
    bridge->consentSettingsPresenter = &presenter;
    tap();
    EXPECT_EQ(presenter.shown, 1);
    // Still the one line from the first tap: with a presenter set, the second tap adds no
    // complaint.
    EXPECT_EQ(logs().count("not available"), 1u);
    VaroManager::setSharedInstance(nullptr);
}

}  // namespace
