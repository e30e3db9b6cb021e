/*
 * Checks that a finished ad restarts the waiting conditions of the ad placements and gives the
 * music back. An ad manager posts a notification on the engine's dispatcher, the settings manager
 * reacts to it, and the lookup installed by connectAdPlacements leads it to the content manager's
 * condition lists. The first fixture builds its own managers over one store, while the second
 * works on the shared instances. In both, the connection is made before the first ad finishes.
 */
#include "core/localization/LocalizationManager.h"
#include "core/settings/MonetizationManager.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/SoundManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/SettingsStore.h"
#include "services/ads/MaxAdsBannerManager.h"
#include "services/ads/MaxAdsManager.h"
#include "services/conditions/AdPlacementConnection.h"
#include "services/conditions/ContentManager.h"
#include "tests/services/ads/AdsFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Condition = ContentManagerCondition;
using List = std::shared_ptr<ContentManagerConditionList>;

// Does nothing for each switch, so the settings manager has a monetization object to call without
// any ad manager being changed.
struct QuietAdSwitches : MonetizationManager {
    void setDisableBanner(bool) override {}
    void setDisableInterstitials(bool) override {}
    void setDisableRewarded(bool) override {}
    void setDisableCrossPromo(bool) override {}
};

// The launch's three placements, as the launch gives them their conditions.
void setLaunchConditions(ContentManager& content) {
    content.conditionListForPlacement("COMPLETE_PLACEMENT")
        ->setConditions({Condition::createWithDelay(30)}, 3600);
    // Met by the second request or after 60 seconds, whichever comes first.
    content.conditionListForPlacement("GAMEOVER_PLACEMENT")
        ->setConditions({Condition::createWithCounterOrDelay(2, 60)}, 3600);
    // The last argument leaves this list disabled, so a request on it is not counted:
    // requestOnEveryList expects its count to stay 0 where the other two reach 1.
    content.conditionListForPlacement("RESET_PLACEMENT")
        ->setConditions({Condition::createWithDelay(30)}, 3600, true);
}

void installRecordingAudio() {
    auto backend = std::make_unique<eng::RecordingAudioBackend>();
    backend->addSound("Soundtrack17.ogg", 100.0f);
    // Ownership passes to the engine here, so the sound has to be added before this line.
    eng::AudioEngine::useBackend(std::move(backend));
}

// A settings manager over a store in the test's folder, the engine's dispatcher (where the ad
// managers post) and the recording sound back end, joined to a content manager over the same store.
class Placements : public ads_test::Ads {
  protected:
    void SetUp() override {
        Ads::SetUp();
        store_ = std::make_unique<eng::SettingsStore>(tempPath("settings.sqlite"));
        installRecordingAudio();
        sounds_ = std::make_unique<SoundManager>();
        localization_ = std::make_unique<LocalizationManager>("", "");
        settings_ = std::make_unique<SettingsManager>(*store_, *eng::EventDispatcher::instance(), *sounds_,
                                                      *localization_);
        // The settings manager gets a plain pointer to a fixture member. TearDown destroys the
        // manager while switches_ still exists.
        settings_->monetization = &switches_;
        content_ = std::make_unique<ContentManager>(*store_);
        // Connected while the content manager has no placements yet; the lists are looked up by
        // name later, so the order of these two steps does not tie the connection to particular
        // lists.
        connectAdPlacements(*settings_, *content_);
        setLaunchConditions(*content_);
        settings_->initialize();
        complete_ = content_->conditionListForPlacement("COMPLETE_PLACEMENT");
        gameOver_ = content_->conditionListForPlacement("GAMEOVER_PLACEMENT");
        reset_ = content_->conditionListForPlacement("RESET_PLACEMENT");
    }
    void TearDown() override {
        // Goes before the sound manager, because the settings manager was built on a reference to
        // it. The audio engine ends last, after both of its users are gone.
        settings_.reset();
        sounds_.reset();
        eng::AudioEngine::end();
        Ads::TearDown();
    }
    // Fresh launch lists and one request on each; the two enabled ones count it and their next
    // dates are moved away.
    void requestOnEveryList() {
        setLaunchConditions(*content_);
        for (const List& list : {complete_, gameOver_, reset_}) list->shouldDisplayContent();
        EXPECT_EQ(complete_->requestCount, 1);
        EXPECT_EQ(gameOver_->requestCount, 1);
        EXPECT_EQ(reset_->requestCount, 0);
        // With the date at 0, a later value near the current time can only come from the restart,
        // not from the request made above.
        complete_->nextDate = 0;
        gameOver_->nextDate = 0;
    }

    // Declared first so that it is destroyed last: the content manager, which works over this
    // store, goes before it.
    std::unique_ptr<eng::SettingsStore> store_;
    std::unique_ptr<SoundManager> sounds_;
    std::unique_ptr<LocalizationManager> localization_;
    QuietAdSwitches switches_;
    std::unique_ptr<SettingsManager> settings_;
    std::unique_ptr<ContentManager> content_;
    List complete_, gameOver_, reset_;
};

// Closing and clicking both count as finishing, so each must reset all three lists and unmute the
// music.
TEST_F(Placements, FinishedInterstitialRestartsEveryPlacement) {
    struct Case {
        const char* name;
        std::function<void(InterstitialManager&)> finish;
    };
    const Case cases[] = {{"closed", [](InterstitialManager& m) { m.notifyClose(); }},
                          {"clicked", [](InterstitialManager& m) { m.notifyClick(); }}};
    // This manager is never handed to the settings or content manager, so what it reports can
    // reach them only through the dispatcher.
    eng::RefPtr<MaxAdsManager> manager = MaxAdsManager::create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requestOnEveryList();
        // Mutes the music as a starting ad would, so that the checks at the end of the case see a
        // real change back.
        settings_->temporaryMusicDisabledFromAd();
        EXPECT_TRUE(sounds_->musicMuted);

        // The clock is read on both sides of the restart because the second may change in between.
        // If the readings are 100 and 101, the 30-second list must land on 130 or 131 and the
        // 60-second list on 160 or 161.
        const int64_t before = ApplicationUtils::getCurrentTime();
        c.finish(*manager);
        const int64_t after = ApplicationUtils::getCurrentTime();

        for (const List& list : {complete_, gameOver_, reset_})
            EXPECT_EQ(list->requestCount, 0) << list->placementName;
        EXPECT_GE(complete_->nextDate, before + 30);
        EXPECT_LE(complete_->nextDate, after + 30);
        EXPECT_GE(gameOver_->nextDate, before + 60);
        EXPECT_LE(gameOver_->nextDate, after + 60);
        // The game-over list counts afresh: its second request after the restart meets it again.
        EXPECT_FALSE(gameOver_->shouldDisplayContent());
        // The new date is still about 60 seconds away, so it is the count of 2 that meets the
        // condition here, not the delay.
        EXPECT_TRUE(gameOver_->shouldDisplayContent());
        EXPECT_FALSE(settings_->adMusicMuted);
        EXPECT_FALSE(sounds_->musicMuted);
    }
    EXPECT_FALSE(logs().contains("ad placements not connected"));
    // The restart worked on the existing lists and added no placement of its own.
    EXPECT_EQ(content_->placements.size(), 3u);
}

// Presenting a banner sets both the shown flag and the music mute in the settings; hiding it takes
// both back.
TEST_F(Placements, BannerNotificationsReachTheSettings) {
    eng::RefPtr<MaxAdsBannerManager> banner = MaxAdsBannerManager::create();
    banner->notifyPresentAd();
    EXPECT_TRUE(settings_->bannerShown);
    EXPECT_TRUE(settings_->adMusicMuted);
    banner->notifyHideAd();
    EXPECT_FALSE(settings_->bannerShown);
    EXPECT_FALSE(settings_->adMusicMuted);
}

TEST_F(Placements, ConnectingAgainChangesNothing) {
    connectAdPlacements(*settings_, *content_);
    EXPECT_EQ(content_->placements.size(), 3u);
    for (const List& list : {complete_, gameOver_, reset_}) {
        // Compares the pointers: the lookup must still return the very lists the content manager
        // holds, not copies.
        EXPECT_EQ(settings_->placementConditions(list->placementName), list) << list->placementName;
    }
    requestOnEveryList();
    MaxAdsManager::create()->notifyClose();
    EXPECT_EQ(gameOver_->requestCount, 0);
    // The clock is read after the close, so one second of slack is allowed. A close at 100 sets
    // 130, and a reading of 101 then asks for at least 130.
    EXPECT_GE(complete_->nextDate, ApplicationUtils::getCurrentTime() + 29);
}

class SharedPlacements : public ads_test::Ads {};

TEST_F(SharedPlacements, TheLaunchJoinsTheSharedManagers) {
    tempDir();  // the shared store opens in the test's writable folder
    installRecordingAudio();
    SettingsManager* settings = SettingsManager::sharedInstance();
    ContentManager* content = ContentManager::sharedInstance();
    // The lookup is an empty function until connectAdPlacements fills it.
    EXPECT_FALSE(settings->placementConditions);
    // Making the ad managers connects nothing.
    MaxAdsManager::sharedInstance();
    MaxAdsManager::sharedInstanceRewarded();
    MaxAdsBannerManager::sharedInstance();
    EXPECT_FALSE(settings->placementConditions);

    connectAdPlacements(*settings, *content);
    ASSERT_TRUE(settings->placementConditions);
    // Connecting alone creates no lists. They appear once a placement is asked for by name, and
    // both ways of asking must give the same one.
    EXPECT_TRUE(content->placements.empty());
    for (const char* name : {"RESET_PLACEMENT", "COMPLETE_PLACEMENT", "GAMEOVER_PLACEMENT"}) {
        EXPECT_EQ(settings->placementConditions(name), content->conditionListForPlacement(name)) << name;
    }
    setLaunchConditions(*content);
    List gameOver = content->conditionListForPlacement("GAMEOVER_PLACEMENT");
    // Raises the count first, so that the 0 expected after the close comes from the restart.
    gameOver->shouldDisplayContent();
    MaxAdsManager::sharedInstance()->notifyClose();
    EXPECT_EQ(gameOver->requestCount, 0);
    EXPECT_FALSE(logs().contains("ad placements not connected"));
}

}  // namespace
