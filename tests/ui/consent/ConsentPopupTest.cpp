/*
 * Drives the consent popup as a player would, by taps and waiting, and checks what follows. The
 * popup keeps a stack of pages of which the last is shown; buttons push a page, pop one or close
 * the popup, while a switch stores its consent at once. Closing posts one update notification,
 * tells the delegate, if there is one, to grant or revoke, and slides the panel out before the
 * popup leaves the scene. The tests share the consent managers, the settings store and the
 * fixture's records of notifications, sounds and calls, whose counts add up within a test.
 */
#include "engine/core/Director.h"
#include "engine/draw2d/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "tests/ui/consent/ConsentFixture.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/consent/GDPRManagerBanner.h"
#include "ui/consent/GDPRManagerPopupSwitch.h"
#include "ui/views/BackgroundColorView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using consent_test::Consent;
using consent_test::LinkRecordingApplication;
using Types = std::vector<GDPRManagerPopupPageType>;

// Lists the stack from the bottom page to the top one, so the last entry is the page the player
// sees.
Types typesOf(const GDPRManagerPopup* popup) {
    Types types;
    for (const GDPRManagerPopupPage* page : popup->pages) types.push_back(page->pageType);
    return types;
}

// Uses the same order as typesOf(), so the two results can be read side by side.
std::vector<bool> visibilityOf(const GDPRManagerPopup* popup) {
    std::vector<bool> visible;
    for (const GDPRManagerPopupPage* page : popup->pages) visible.push_back(page->isVisible());
    return visible;
}

class ConsentPopup : public Consent {
  protected:
    // Opened from the settings and slid in.
    GDPRManagerPopup* openAndWait() {
        GDPRManagerPopup* popup = openSettings();
        // The wait is needed before any button is tapped, because the buttons ignore taps until
        // the slide has ended.
        wait(GDPRManagerPopup::SLIDE_SECONDS);
        return popup;
    }
};

TEST_F(ConsentPopup, OpenedFromTheSettingsItShowsTheSettingsPageAboveTheExplanation) {
    GDPRManagerPopup* popup = openAndWait();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->localZOrder(), 10000);
    EXPECT_TRUE(popup->openedFromSettings);
    // The cast gives both sides the delegate's pointer type, which makes this a comparison of the
    // same base part of the manager.
    EXPECT_EQ(popup->popupDelegate, static_cast<GDPRManagerPopupDelegate*>(VaroManager::sharedInstance()));
    EXPECT_EQ(VaroManager::sharedInstance()->settingsConsentPopup, popup);
    EXPECT_EQ(posted["varo_GDPR_did_open_settings_notification"], 1);
    EXPECT_EQ(played("Poum-3.ogg"), 1u);
    EXPECT_EQ(typesOf(popup), (Types{GDPRManagerPopupPageTypeExplanation, GDPRManagerPopupPageTypeSettings}));
    // Just the top page is visible; the explanation waits hidden below it, ready for Back.
    EXPECT_EQ(visibilityOf(popup), (std::vector<bool>{false, true}));

    // Back from the settings reveals the explanation page.
    tap(top(popup)->secondaryButton);
    EXPECT_EQ(typesOf(popup), (Types{GDPRManagerPopupPageTypeExplanation}));
    EXPECT_EQ(visibilityOf(popup), (std::vector<bool>{true}));
    step();  // the popped page goes with the frame

    // Its secondary button shows a new settings page with the switches as last stored.
    GDPRManager::sharedInstance()->advertisingEnabled = false;
    tap(top(popup)->secondaryButton);
    ASSERT_EQ(typesOf(popup), (Types{GDPRManagerPopupPageTypeExplanation, GDPRManagerPopupPageTypeSettings}));
    // This is a newly built page. The earlier settings page was popped and released, so its
    // pointer must not be used any more.
    GDPRManagerPopupPage* settings = top(popup);
    EXPECT_EQ(visibilityOf(popup), (std::vector<bool>{false, true}));
    ASSERT_NE(settings->analyticsSwitch, nullptr);
    EXPECT_TRUE(settings->analyticsSwitch->isOn);
    EXPECT_FALSE(settings->advertisingSwitch->isOn);
    EXPECT_EQ(settings->analyticsSwitch->switchDelegate, settings);
}

TEST_F(ConsentPopup, TurningAnalyticsOffIsStoredAtOnceAndGoingBackKeepsIt) {
    GDPRManagerPopup* popup = openAndWait();
    GDPRManagerPopupPage* settings = top(popup);
    tap(settings->analyticsSwitch);
    EXPECT_FALSE(settings->analyticsSwitch->isOn);
    EXPECT_FALSE(settings->analyticsSwitch->onSprite->isVisible());
    EXPECT_TRUE(settings->analyticsSwitch->offSprite->isVisible());
    EXPECT_EQ(played("DT8_29c.ogg"), 1u);  // the off sound
    EXPECT_FALSE(GDPRManager::sharedInstance()->analyticsEnabled);
    EXPECT_TRUE(GDPRManager::sharedInstance()->advertisingEnabled);
    EXPECT_FALSE(storedFlag("ANALYTICS_ENABLED_KEY"));
    // The other consent keeps its stored value: a switch changes its own flag alone.
    EXPECT_TRUE(storedFlag("ADVERTISING_ENABLED_KEY"));
    EXPECT_EQ(posted["varo_GDPR_did_update_settings_notifcation"], 0);  // nothing until it closes
    step();
    dumpFrame("consent_popup_analytics_off");

    tap(settings->secondaryButton);
    EXPECT_FALSE(GDPRManager::sharedInstance()->analyticsEnabled);
    EXPECT_FALSE(storedFlag("ANALYTICS_ENABLED_KEY"));
    // The popped page still exists until the next step(), so this tap has to come before it;
    // afterwards the pointer would dangle.
    tap(settings->analyticsSwitch);  // a page no longer shown hears nothing
    step();
    tap(top(popup)->secondaryButton);
    // The rebuilt page shows the switch off, so it starts from the stored choice and not from a
    // default.
    EXPECT_FALSE(top(popup)->analyticsSwitch->isOn);
    tap(top(popup)->analyticsSwitch);
    EXPECT_EQ(played("DT8_30c.ogg"), 1u);  // the on sound
    EXPECT_TRUE(storedFlag("ANALYTICS_ENABLED_KEY"));
}

// Walks the longer way out: with one consent off, the primary button leads to the warning instead
// of closing, and only the warning's secondary button ends the popup.
TEST_F(ConsentPopup, ConfirmingARefusalWarnsFirstAndThenKeepsIt) {
    GDPRManagerPopup* popup = openAndWait();
    GDPRManagerBanner::addNotGrantedBannerToScene(*GDPRManager::sharedInstance(), scene());
    GDPRManagerBanner* banner = nullptr;
    for (eng::Node* child : scene()->children())
        if (auto* found = dynamic_cast<GDPRManagerBanner*>(child)) banner = found;
    ASSERT_NE(banner, nullptr);
    // Both consents are still on, so the banner is in the scene but hidden.
    EXPECT_FALSE(banner->isVisible());

    GDPRManagerPopupPage* settings = top(popup);
    tap(settings->advertisingSwitch);
    tap(settings->primaryButton);
    ASSERT_EQ(typesOf(popup), (Types{GDPRManagerPopupPageTypeExplanation, GDPRManagerPopupPageTypeSettings,
                                     GDPRManagerPopupPageTypeWarning}));
    EXPECT_EQ(visibilityOf(popup), (std::vector<bool>{false, false, true}));

    // Back returns to the same settings page, its switches unchanged.
    tap(top(popup)->primaryButton);
    // The very same object is on top again, which is why the switches keep their state without
    // being read anew.
    EXPECT_EQ(top(popup), settings);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_TRUE(settings->analyticsSwitch->isOn);
    EXPECT_FALSE(settings->advertisingSwitch->isOn);
    step();

    tap(settings->primaryButton);
    tap(top(popup)->secondaryButton);  // confirm the refusal: the popup closes
    EXPECT_EQ(posted["varo_GDPR_did_update_settings_notifcation"], 1);
    EXPECT_EQ(mediationCalls, std::vector<std::string>{"revoke"});
    // Notification, revoke call and banner all come at the moment of the tap, before the slide out
    // has run.
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(played("Poum-2.ogg"), 1u);
    wait(GDPRManagerPopup::SLIDE_SECONDS);
    EXPECT_EQ(shownPopup(), nullptr);
    EXPECT_EQ(VaroManager::sharedInstance()->settingsConsentPopup, nullptr);
    // Each slide holds a block on input, so a count above zero here would leave the game deaf to
    // touches.
    EXPECT_EQ(blocks(), 0);
    EXPECT_FALSE(GDPRManager::sharedInstance()->advertisingEnabled);
    EXPECT_FALSE(storedFlag("ADVERTISING_ENABLED_KEY"));
    EXPECT_TRUE(storedFlag("ANALYTICS_ENABLED_KEY"));
    // A separate store on the same path has to find the mark, which shows that it was written out
    // and not just held by the shared store. The false default makes an unwritten mark fail.
    eng::SettingsStore reader(eng::SettingsStore::shared().path());
    EXPECT_TRUE(reader.getBool("GDPR_SHOWN_ONCE", false));
}

// Both consents are first turned off and seen stored as off, so the true values at the end can
// come only from accepting everything.
TEST_F(ConsentPopup, TheExplanationsPrimaryButtonAcceptsEverything) {
    GDPRManagerPopup* popup = openAndWait();
    tap(top(popup)->analyticsSwitch);
    tap(top(popup)->advertisingSwitch);
    EXPECT_FALSE(storedFlag("ANALYTICS_ENABLED_KEY"));
    EXPECT_FALSE(storedFlag("ADVERTISING_ENABLED_KEY"));
    tap(top(popup)->secondaryButton);
    tap(top(popup)->primaryButton);
    EXPECT_TRUE(GDPRManager::sharedInstance()->analyticsEnabled);
    EXPECT_TRUE(GDPRManager::sharedInstance()->advertisingEnabled);
    EXPECT_TRUE(storedFlag("ANALYTICS_ENABLED_KEY"));
    EXPECT_TRUE(storedFlag("ADVERTISING_ENABLED_KEY"));
    EXPECT_EQ(posted["varo_GDPR_did_update_settings_notifcation"], 1);
    EXPECT_EQ(mediationCalls, std::vector<std::string>{"grant"});
    wait(GDPRManagerPopup::SLIDE_SECONDS);
    EXPECT_EQ(shownPopup(), nullptr);
}

TEST_F(ConsentPopup, EveryCloseNotifiesOnceAlsoWhenNothingChanged) {
    GDPRManagerPopup* popup = openAndWait();
    tap(top(popup)->primaryButton);  // both consents on: saved and closed
    EXPECT_EQ(posted["varo_GDPR_did_update_settings_notifcation"], 1);
    // The popup is still in the scene during the slide, so the pointer is valid and the guard
    // against a second close is what gets tested.
    popup->notifyAndHide();  // a second close while sliding out does nothing
    tap(top(popup)->primaryButton);
    // Well beyond the 0.3 seconds of the slide, so a late second notification would be counted
    // too.
    wait(1.0);
    EXPECT_EQ(posted["varo_GDPR_did_update_settings_notifcation"], 1);
    EXPECT_EQ(mediationCalls, std::vector<std::string>{"grant"});

    popup = openAndWait();
    ASSERT_NE(popup, nullptr);
    tap(top(popup)->primaryButton);
    wait(1.0);
    // The count runs on from the first popup: one close each makes two.
    EXPECT_EQ(posted["varo_GDPR_did_update_settings_notifcation"], 2);
}

// Covers both slides. The buttons act on the page stack and are held back, while the switches and
// address lines must go on working in the middle of the movement.
TEST_F(ConsentPopup, ButtonsIgnoreTapsWhileItSlidesButTheSwitchesAndLinksDoNot) {
    LinkRecordingApplication application;
    GDPRManagerPopup* popup = openSettings();
    // A third of the slide's 0.3 seconds, so the panel is surely still moving.
    wait(0.1);
    EXPECT_EQ(blocks(), 1);
    GDPRManagerPopupPage* settings = top(popup);
    tap(settings->secondaryButton);
    tap(settings->primaryButton);
    // Back would have left one page, so a count of two shows that the tap was ignored.
    EXPECT_EQ(popup->pages.size(), 2u);
    tap(settings->analyticsSwitch);
    EXPECT_FALSE(GDPRManager::sharedInstance()->analyticsEnabled);
    // The address lines lie at the bottom of the content and are scrolled into view for the tap;
    // the page is scrolled back up for the switches tapped later.
    scrollToEnd(settings);
    tap(privacyLines(settings).at(2));
    EXPECT_EQ(application.opened, std::vector<std::string>{"https://privacy.example/applovin"});
    scrollToTop(settings);

    wait(GDPRManagerPopup::SLIDE_SECONDS);
    EXPECT_EQ(blocks(), 0);
    tap(settings->analyticsSwitch);  // on again
    tap(settings->primaryButton);    // both on: closes
    EXPECT_EQ(blocks(), 1);
    wait(0.1);
    tap(settings->advertisingSwitch);  // still heard while it slides out
    EXPECT_FALSE(GDPRManager::sharedInstance()->advertisingEnabled);
    tap(settings->secondaryButton);
    tap(settings->primaryButton);
    // With advertising now off, the primary button would push a warning and make three pages, and
    // Back would leave one. Two means neither was heard.
    EXPECT_EQ(popup->pages.size(), 2u);
    EXPECT_EQ(posted["varo_GDPR_did_update_settings_notifcation"], 1);
    wait(GDPRManagerPopup::SLIDE_SECONDS);
    EXPECT_EQ(blocks(), 0);
}

// Up in 0.3 s eased in with rate 2 (t²), down eased out with rate 2 (√t); the starting frame counts.
TEST_F(ConsentPopup, ThePanelSlidesUpAndDownInThreeTenthsOfASecond) {
    GDPRManagerPopup* popup = openSettings();
    ASSERT_NE(popup, nullptr);
    BackgroundColorView* panel = popup->container;
    EXPECT_FLOAT_EQ(panel->positionX(), 540);
    // The position is the panel's centre. At 1920 high and centred at -960 its top edge is at 0,
    // just below the screen.
    EXPECT_FLOAT_EQ(panel->positionY(), -960);
    wait(0.15);
    // Half the time gives 0.5 squared, 0.25 of the way: -960 + 480 = -480.
    EXPECT_NEAR(panel->positionY(), -960 + 1920 * 0.25, 0.5);
    EXPECT_EQ(blocks(), 1);
    wait(0.15);
    EXPECT_FLOAT_EQ(panel->positionY(), 960);
    EXPECT_EQ(blocks(), 0);
    dumpFrame("consent_popup_settings");

    popup->notifyAndHide();
    // Closing only starts the movement; the panel has not moved until time passes.
    EXPECT_FLOAT_EQ(panel->positionY(), 960);
    wait(0.15);
    // Half the time gives the root of 0.5, about 0.707 of the way: 960 - 1357.6 = -397.6.
    EXPECT_NEAR(panel->positionY(), 960 - 1920 * std::sqrt(0.5f), 0.5);
    EXPECT_EQ(shownPopup(), popup);
    wait(0.15);
    EXPECT_EQ(shownPopup(), nullptr);
    EXPECT_EQ(blocks(), 0);
}

// Shows the popup directly instead of through the settings, so it has no delegate. The reference
// keeps it alive for the checks made after it has left the scene.
TEST_F(ConsentPopup, WithoutTheSettingsMarkTheMainPageIsTheEntry) {
    eng::RefPtr<GDPRManagerPopup> popup = GDPRManagerPopup::create();
    ASSERT_TRUE(popup->show());
    EXPECT_FALSE(popup->show());  // once
    wait(GDPRManagerPopup::SLIDE_SECONDS);
    EXPECT_EQ(typesOf(popup.get()), (Types{GDPRManagerPopupPageTypeMain}));
    tap(top(popup.get())->secondaryButton);
    tap(top(popup.get())->secondaryButton);
    tap(top(popup.get())->analyticsSwitch);
    // Analytics was just turned off, so this tap leads to the warning as the fourth page and does
    // not close the popup.
    tap(top(popup.get())->primaryButton);
    EXPECT_EQ(typesOf(popup.get()), (Types{GDPRManagerPopupPageTypeMain, GDPRManagerPopupPageTypeExplanation,
                                           GDPRManagerPopupPageTypeSettings, GDPRManagerPopupPageTypeWarning}));
    EXPECT_EQ(visibilityOf(popup.get()), (std::vector<bool>{false, false, false, true}));
    tap(top(popup.get())->primaryButton);  // back to the settings, then back to the explanation
    tap(top(popup.get())->secondaryButton);
    step();
    EXPECT_EQ(typesOf(popup.get()), (Types{GDPRManagerPopupPageTypeMain, GDPRManagerPopupPageTypeExplanation}));
    EXPECT_EQ(visibilityOf(popup.get()), (std::vector<bool>{false, true}));
    tap(top(popup.get())->primaryButton);  // accept all, without a delegate
    EXPECT_TRUE(storedFlag("ANALYTICS_ENABLED_KEY"));
    EXPECT_EQ(posted["varo_GDPR_did_update_settings_notifcation"], 1);
    // The notification does not depend on a delegate, but the grant or revoke call does, so none
    // is recorded here.
    EXPECT_TRUE(mediationCalls.empty());
    wait(GDPRManagerPopup::SLIDE_SECONDS);
    EXPECT_EQ(popup->parent(), nullptr);

    // The main page's own primary button accepts everything too.
    eng::RefPtr<GDPRManagerPopup> again = GDPRManagerPopup::create();
    ASSERT_TRUE(again->show());
    wait(GDPRManagerPopup::SLIDE_SECONDS);
    // Turned off first, so that accepting has something to change; otherwise the checks below
    // would pass without it.
    GDPRManager::sharedInstance()->setAdvertisingEnabled(false);
    tap(top(again.get())->primaryButton);
    EXPECT_TRUE(GDPRManager::sharedInstance()->advertisingEnabled);
    EXPECT_TRUE(storedFlag("ADVERTISING_ENABLED_KEY"));
    EXPECT_EQ(posted["varo_GDPR_did_update_settings_notifcation"], 2);
}

TEST_F(ConsentPopup, APrivacyLineOpensItsOwnAddress) {
    LinkRecordingApplication application;
    GDPRManagerPopup* popup = openAndWait();
    GDPRManagerPopupPage* settings = top(popup);
    const std::vector<eng::Widget*> lines = privacyLines(settings);
    ASSERT_EQ(lines.size(), 3u);
    scrollToEnd(settings);
    // Tapped out of list order, so the recorded addresses show that each line opens its own entry
    // and not simply the next one.
    tap(lines[1]);
    tap(lines[0]);
    EXPECT_EQ(application.opened,
              (std::vector<std::string>{"https://privacy.example/adjust", "https://privacy.example/google"}));

    // A tag outside the list opens nothing, with one line, and reads nothing outside it.
    for (int tag : {3, -1, 1000}) {
        eng::RefPtr<eng::Widget> stray = eng::Widget::create();
        stray->setActionTag(tag);
        // The action tag is the index into the list of links. With three links, 3 is the first
        // index past the end, -1 lies before the start and 1000 far beyond.
        settings->OnLinkClicked(stray.get());
    }
    settings->OnLinkClicked(nullptr);
    GDPRManager::sharedInstance()->privacyLinks.resize(1);  // shorter than when it was laid out
    // The line still carries index 2 although one link is left, so the range has to be checked at
    // the tap and not when the page was laid out.
    tap(lines[2]);
    EXPECT_EQ(application.opened.size(), 2u);
    // Three stray tags, one null sender and one line whose link is gone: 3 + 1 + 1 = 5.
    EXPECT_EQ(logs().count("GDPRManagerPopupPage: no privacy link"), 5u);
}

// A slide cut short never reaches its own end, so the block on input has to be released when the
// popup goes away with its scene. Both directions are tried, the second in the scene that replaced
// the first.
TEST_F(ConsentPopup, ItsSceneReplacedMidSlideLeavesInputUnblocked) {
    for (bool slidingOut : {false, true}) {
        SCOPED_TRACE(slidingOut ? "sliding out" : "sliding in");
        eng::Scene* scene = eng::Director::instance()->runningScene();
        GDPRManagerPopup* popup = openSettings();
        ASSERT_NE(popup, nullptr);
        if (slidingOut) {
            wait(GDPRManagerPopup::SLIDE_SECONDS);
            // Both consents are on, so this closes the popup at once and starts the slide out.
            tap(top(popup)->primaryButton);
        }
        wait(0.1);
        EXPECT_EQ(blocks(), 1);
        eng::Director::instance()->replaceScene(eng::Scene::create());
        // The replacement takes effect as frames run. From here on the popup's pointer is no
        // longer used.
        step(3);
        EXPECT_NE(eng::Director::instance()->runningScene(), scene);
        EXPECT_EQ(blocks(), 0);
        wait(1.0);
        // By now the slide would have ended by itself. The count must still be zero, so the block
        // is not released a second time.
        EXPECT_EQ(blocks(), 0);
    }
}

TEST_F(ConsentPopup, TheBannersTapOpensThePopupOnItsSettingsPage) {
    // A refused consent is needed for the banner to be visible and take the touch.
    GDPRManager::sharedInstance()->analyticsEnabled = false;
    GDPRManagerBanner::addNotGrantedBannerToScene(*GDPRManager::sharedInstance(), scene());
    step();
    const float bannerHeight = GDPRManager::sharedInstance()->bannerHeight;
    // The touch goes through the dispatcher at the middle of the banner, which lies along the top
    // of the screen. A banner 100 high is touched at 1919 - 50 = 1869.
    eng::EventDispatcher::instance()->touchBegan(eng::Vec2(540, 1919 - bannerHeight / 2));
    eng::EventDispatcher::instance()->touchEnded(eng::Vec2(540, 1919 - bannerHeight / 2));
    GDPRManagerPopup* popup = shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(VaroManager::sharedInstance()->settingsConsentPopup, popup);
    ASSERT_NE(top(popup), nullptr);
    EXPECT_EQ(top(popup)->pageType, GDPRManagerPopupPageTypeSettings);
    EXPECT_FALSE(top(popup)->analyticsSwitch->isOn);
    EXPECT_FALSE(logs().contains("not available"));
}

}  // namespace
