/*
 * Checks the player's settings from the stored switches through to the sound manager, the ad
 * switches and the popups. Each test gets a settings manager over a real store file, while audio
 * and ads go to recorders whose call lists are compared. Ad events arrive through a local
 * dispatcher, to which the manager listens from its construction on, so tests can post them
 * without calling initialize. Pacing of offers and popups is followed through the store, with the
 * manager rebuilt to stand for a new launch.
 */
#include "core/localization/LocalizationManager.h"
#include "core/settings/MonetizationManager.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Writes down the ad switches in the order they are set. The argument is a disabled flag, so false
// is recorded as on.
struct RecordingAdSwitches : MonetizationManager {
    void setDisableBanner(bool disabled) override {
        calls.push_back(std::string("banner ") + (disabled ? "off" : "on"));
    }
    void setDisableInterstitials(bool disabled) override {
        calls.push_back(std::string("interstitials ") + (disabled ? "off" : "on"));
    }
    // Recorded without its value: the tests expect no such call, and an entry here is enough to
    // make their comparison fail.
    void setDisableRewarded(bool) override { calls.push_back("rewarded"); }
    void setDisableCrossPromo(bool) override { calls.push_back("cross promo"); }
    std::vector<std::string> calls;
};

// Counts resets, so one list can answer for several placements and still show how often it was
// used.
struct RecordingConditionList : AdConditionList {
    void resetCurrentCondition() override { ++resets; }
    int resets = 0;
};

const char kOnSound[] = "DT8_30c.ogg";
const char kOffSound[] = "DT8_29c.ogg";

// Settings over a store in a temporary file, a local event dispatcher and a sound manager on the
// recording audio back end; the device locale is empty (Chinese).
class Settings : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = fs::temp_directory_path() /
                ("settings-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite");
        removeFiles();
        store_ = std::make_unique<eng::SettingsStore>(path_.string());
        // Runs what an earlier test left in the shared queue, so that it cannot act on this test's
        // audio.
        eng::MainThreadQueue::shared().runPending();
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        // Ownership moves to the audio engine below; this plain pointer is kept to read the
        // recorded calls.
        backend_ = backend.get();
        for (const char* file : {"Soundtrack17.ogg", kOnSound, kOffSound}) backend_->addSound(file, 100.0f);
        eng::AudioEngine::useBackend(std::move(backend));
        // Created after the back end is in place, so that its sounds go to the recorder.
        sounds_ = std::make_unique<SoundManager>();
        localization_ = std::make_unique<LocalizationManager>("", "");
        makeSettings();
    }
    void TearDown() override {
        // The settings manager goes first because it works on the store and the sound manager by
        // reference. The sound manager goes before the engine it plays through.
        settings_.reset();
        sounds_.reset();
        eng::AudioEngine::end();
        // Empties the shared queue again so that nothing queued during the shutdown reaches the
        // next test.
        eng::MainThreadQueue::shared().runPending();
        store_.reset();
        removeFiles();
    }
    void removeFiles() {
        // SQLite keeps its write-ahead log and shared memory beside the database under these
        // suffixes; a log left behind could bring old values back. Removing a file that does not
        // exist is no error.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path_.string() + suffix);
    }
    // A new settings manager, as at the next launch (the store reopened from its file).
    void makeSettings() {
        // The manager is dropped before the store it refers to, and the store is closed before the
        // same file is opened again.
        settings_.reset();
        store_.reset();
        store_ = std::make_unique<eng::SettingsStore>(path_.string());
        settings_ = std::make_unique<SettingsManager>(*store_, events_, *sounds_, *localization_);
        // The ad switches are connected by hand and not stored, so every new manager needs this
        // line before initialize.
        settings_->monetization = &ads_;
    }
    // Files of the sounds started since the last clear.
    std::vector<std::string> played() {
        // Reads and clears in one go: a second call returns only what started in between, and
        // tests also call it just to discard earlier sounds.
        std::vector<std::string> files;
        for (const auto& call : backend_->calls()) {
            // Effects start, the soundtrack streams as the music.
            if (call.rfind("start ", 0) != 0 && call.rfind("music ", 0) != 0) continue;
            // Both prefixes are six characters long, so the search from 6 finds the space after
            // the second word. In "start 3 DT8_30c.ogg loop=0" that space is at 7, the name begins
            // at 8 and ends before " loop=" at 19.
            size_t from = call.find(' ', 6) + 1;
            files.push_back(call.substr(from, call.find(" loop=") - from));
        }
        backend_->clearCalls();
        return files;
    }
    using Files = std::vector<std::string>;

    eng::LogCapture log_;
    fs::path path_;
    std::unique_ptr<eng::SettingsStore> store_;
    eng::EventDispatcher events_;
    eng::RecordingAudioBackend* backend_ = nullptr;
    std::unique_ptr<SoundManager> sounds_;
    std::unique_ptr<LocalizationManager> localization_;
    RecordingAdSwitches ads_;
    std::unique_ptr<SettingsManager> settings_;
};

TEST_F(Settings, FreshInstallation) {
    settings_->initialize();
    EXPECT_FALSE(settings_->soundsDisabled);
    EXPECT_FALSE(settings_->musicDisabled);
    EXPECT_FALSE(settings_->hapticDisabled);
    EXPECT_FALSE(settings_->bloodDisabled);
    EXPECT_EQ(settings_->offerStep, 0);
    EXPECT_EQ(settings_->offerCounter, 0);
    EXPECT_EQ(settings_->resetPopupStep, 0);
    // Nothing is stored yet, so these are the starting values and not level numbers the player has
    // reached.
    EXPECT_EQ(settings_->lastLevelWithoutCompleteAd, 5);
    EXPECT_EQ(settings_->lastLevelWithoutResetAd, 5);
    // Effects on, and the soundtrack starts once the settings unmute it.
    EXPECT_FALSE(sounds_->effectsMuted);
    EXPECT_FALSE(sounds_->musicMuted);
    EXPECT_EQ(played(), Files{"Soundtrack17.ogg"});
    // The order counts: interstitials are switched before the banner.
    EXPECT_EQ(ads_.calls, (std::vector<std::string>{"interstitials on", "banner on"}));
}

TEST_F(Settings, StoredSwitchesAreAppliedAtInitialize) {
    // The keys hold the disabled state, so true under SOUND_KEY means silence.
    for (const char* key : {"SOUND_KEY", "MUSIC_KEY", "HAPTIC_KEY", "BLOOD_KEY"}) store_->setBool(key, true);
    settings_->initialize();
    EXPECT_TRUE(settings_->soundsDisabled && settings_->musicDisabled && settings_->hapticDisabled &&
                settings_->bloodDisabled);
    EXPECT_TRUE(sounds_->effectsMuted);
    EXPECT_TRUE(sounds_->musicMuted);
    // With the music muted from the start, the soundtrack is not even begun.
    EXPECT_TRUE(played().empty());
}

TEST_F(Settings, FontsFollowTheLanguageInUse) {
    struct Case {
        const char* locale;
        const char* forced;
        const char* font;
        const char* bold;
    };
    const Case cases[] = {
        {"", "", "sans-serif-medium", "sans-serif-black"},
        {"ja-JP", "", "sans-serif-medium", "sans-serif-black"},
        {"ko", "", "sans-serif-medium", "sans-serif-black"},
        {"zh_TW", "", "sans-serif-medium", "sans-serif-black"},
        {"en-US", "", "fonts/HelveticaNeueCondensedBold.ttf", "fonts/HelveticaNeueCondensedBlack.ttf"},
        {"", "fr", "fonts/HelveticaNeueCondensedBold.ttf", "fonts/HelveticaNeueCondensedBlack.ttf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " / " + c.forced);
        LocalizationManager localization(c.locale, "");
        // The forced language wins over the device locale. It is set before the manager is built
        // because the font names are read straight after construction, with no initialize in
        // between.
        localization.forcedLanguage = c.forced;
        SettingsManager settings(*store_, events_, *sounds_, localization);
        EXPECT_EQ(settings.fontName, c.font);
        EXPECT_EQ(settings.boldFontName, c.bold);
    }
}

TEST_F(Settings, OfferPacing) {
    // The first step needs ten opportunities: nine calls only raise the stored counter, and the
    // tenth answers true, moves to step 1 and puts the counter back to 0.
    for (int call = 1; call <= 9; ++call) {
        EXPECT_FALSE(settings_->shouldShowOfferPopup()) << call;
        EXPECT_EQ(store_->getInt("OFFER_CONDITION_COUNTER", -1), call);
        // The default of -1 comes back because the step is written when an offer is due, not on
        // every call.
        EXPECT_EQ(store_->getInt("OFFER_CONDITION_INDEX", -1), -1);  // not written yet
    }
    EXPECT_TRUE(settings_->shouldShowOfferPopup());
    EXPECT_EQ(store_->getInt("OFFER_CONDITION_INDEX"), 1);
    EXPECT_EQ(store_->getInt("OFFER_CONDITION_COUNTER", -1), 0);

    // The step and counter survive a restart.
    for (int call = 0; call < 4; ++call) settings_->shouldShowOfferPopup();
    makeSettings();
    EXPECT_EQ(settings_->offerStep, 1);
    // Four calls at step 1 were not enough for another offer, so both numbers come back as they
    // were left.
    EXPECT_EQ(settings_->offerCounter, 4);

    // The tenth opportunity at the last step goes back to step 0.
    store_->setInt("OFFER_CONDITION_INDEX", 6);
    store_->setInt("OFFER_CONDITION_COUNTER", 9);
    makeSettings();
    EXPECT_TRUE(settings_->shouldShowOfferPopup());
    EXPECT_EQ(settings_->offerStep, 0);
    EXPECT_EQ(store_->getInt("OFFER_CONDITION_INDEX", -1), 0);
}

TEST_F(Settings, OfferPacingEdges) {
    // A damaged negative step still reads a threshold of the table.
    store_->setInt("OFFER_CONDITION_INDEX", -3);
    store_->setInt("OFFER_CONDITION_COUNTER", 9);
    makeSettings();
    EXPECT_TRUE(settings_->shouldShowOfferPopup());
    // The step moves on by one from the damaged value, -3 to -2; it is not reset to 0.
    EXPECT_EQ(settings_->offerStep, -2);

    // A threshold of 0 and an empty table both mean no offer. The calls return false and leave the
    // counter at the 0 it had after the last offer.
    settings_->offerThresholds = {10, 0};
    settings_->offerStep = 1;
    EXPECT_FALSE(settings_->shouldShowOfferPopup());
    settings_->offerThresholds.clear();
    EXPECT_FALSE(settings_->shouldShowOfferPopup());
    EXPECT_EQ(settings_->offerCounter, 0);
}

TEST_F(Settings, ShopOfferSteps) {
    // Steps 0, 1, 3 and 5 ask for the shop offer. The values -1 and 7 lie outside the steps and
    // answer false.
    const std::pair<int32_t, bool> cases[] = {{-1, false}, {0, true}, {1, true},  {2, false}, {3, true},
                                              {4, false},  {5, true}, {6, false}, {7, false}};
    for (const auto& [step, shop] : cases) {
        settings_->offerStep = step;
        EXPECT_EQ(settings_->shouldShowShopOffer(), shop) << step;
    }
}

TEST_F(Settings, ResetPopupPacing) {
    // The argument is the number of resets so far. Ten are enough at the first step, and each true
    // answer moves the stored index on by one.
    EXPECT_FALSE(settings_->shouldShowResetPopup(9));
    EXPECT_TRUE(settings_->shouldShowResetPopup(10));
    EXPECT_EQ(store_->getInt("RESET_POPUP_INDEX"), 1);
    EXPECT_TRUE(settings_->shouldShowResetPopup(12));
    EXPECT_TRUE(settings_->shouldShowResetPopup(10));
    EXPECT_EQ(store_->getInt("RESET_POPUP_INDEX"), 3);
    // At index 3 the popup is finished for good, whatever the count. The index is stored, so a new
    // launch does not start over.
    for (int resets : {10, 100, 1000}) EXPECT_FALSE(settings_->shouldShowResetPopup(resets)) << resets;
    makeSettings();
    EXPECT_FALSE(settings_->shouldShowResetPopup(50));
}

TEST_F(Settings, TogglesStoreAndPlayTheirSounds) {
    settings_->initialize();
    // Discards the soundtrack that initialize started, so the lists below hold the toggle sounds
    // alone.
    played();
    struct Case {
        const char* name;
        // A pointer to member lets one loop drive all four toggles, which share the rule: store
        // the new state, then one sound for off or on.
        void (SettingsManager::*toggle)();
        const char* key;
    };
    const Case cases[] = {
        {"sounds", &SettingsManager::invertSoundsDisabled, "SOUND_KEY"},
        {"music", &SettingsManager::invertMusicDisabled, "MUSIC_KEY"},
        {"haptics", &SettingsManager::invertHapicDisabled, "HAPTIC_KEY"},
        {"blood", &SettingsManager::invertBloodDisabled, "BLOOD_KEY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (settings_.get()->*c.toggle)();
        EXPECT_TRUE(store_->getBool(c.key));
        // Holds for the sounds switch too, so its off sound has to start before the effects are
        // muted.
        EXPECT_EQ(played(), Files{kOffSound});
        (settings_.get()->*c.toggle)();
        // The default of true shows that false was really written and the key not just left out.
        EXPECT_FALSE(store_->getBool(c.key, true));
        // For the music case this list has no soundtrack in it: switching back on resumes the
        // paused track and does not start a new one.
        EXPECT_EQ(played(), Files{kOnSound});
    }
}

TEST_F(Settings, SwitchingEffectsOffIsHeardAndLeavesThemMuted) {
    settings_->initialize();
    played();
    settings_->invertSoundsDisabled();
    EXPECT_EQ(played(), Files{kOffSound});
    EXPECT_TRUE(sounds_->effectsMuted);
    // The off sound above was the last one heard; once muted, even a settings sound asked for
    // directly stays silent.
    sounds_->playSettings(true);
    EXPECT_TRUE(played().empty());
}

TEST_F(Settings, MusicToggleWhileEffectsAreMuted) {
    settings_->initialize();
    settings_->invertSoundsDisabled();
    played();
    settings_->invertMusicDisabled();
    // The music toggle makes no sound of its own while effects are muted, yet it still acts on the
    // music.
    EXPECT_TRUE(played().empty());
    EXPECT_TRUE(sounds_->musicMuted);
    // Paused and not stopped, so the same id can go on playing when the music is switched back on.
    EXPECT_EQ(eng::AudioEngine::shared().state(sounds_->backgroundMusicId), eng::AudioEngine::State::Paused);
    settings_->invertMusicDisabled();
    EXPECT_FALSE(sounds_->musicMuted);
    EXPECT_EQ(eng::AudioEngine::shared().state(sounds_->backgroundMusicId), eng::AudioEngine::State::Playing);
}

TEST_F(Settings, AdMuteEndsWithTheInterstitial) {
    // The ad mutes the music in both passes, but what follows depends on the player's own switch:
    // music that was on returns, music that was off stays off.
    for (bool musicOff : {false, true}) {
        SCOPED_TRACE(musicOff ? "music off" : "music on");
        // Stored before the manager is rebuilt, because initialize takes the switch from the
        // store.
        store_->setBool("MUSIC_KEY", musicOff);
        makeSettings();
        settings_->initialize();
        settings_->temporaryMusicDisabledFromAd();
        EXPECT_TRUE(sounds_->musicMuted);
        events_.dispatchCustomEvent("interstitial_manager_did_finish_notification");
        EXPECT_FALSE(settings_->adMusicMuted);
        EXPECT_FALSE(settings_->restoreMusicAfterAd);
        EXPECT_EQ(sounds_->musicMuted, musicOff);
        // The sound manager is shared by both passes, so it is left muted however this one ended.
        sounds_->setMuteMusic(true);
    }
}

TEST_F(Settings, BannerMuteWaitsForTheNextMusicUpdate) {
    settings_->initialize();
    events_.dispatchCustomEvent("banner_manager_will_present_ad_notification");
    // The banner event only sets the flag. The sound manager hears of it at the next updateMusic,
    // and the same holds when the banner is hidden.
    EXPECT_TRUE(settings_->adMusicMuted);
    EXPECT_FALSE(sounds_->musicMuted);
    settings_->updateMusic();
    EXPECT_TRUE(sounds_->musicMuted);

    events_.dispatchCustomEvent("banner_manager_did_hide_ad_notification");
    EXPECT_FALSE(settings_->adMusicMuted);
    EXPECT_FALSE(settings_->bannerShown);
    EXPECT_TRUE(sounds_->musicMuted);
    settings_->updateMusic();
    EXPECT_FALSE(sounds_->musicMuted);

    // Hiding without a banner shown leaves an ad mute alone.
    settings_->setTemporaryMusicDisabled(true);
    events_.dispatchCustomEvent("banner_manager_did_hide_ad_notification");
    EXPECT_TRUE(settings_->adMusicMuted);
}

TEST_F(Settings, ClosedInterstitialRestartsEveryPlacement) {
    auto resetTest = std::make_shared<RecordingConditionList>();
    auto completeTest = std::make_shared<RecordingConditionList>();
    std::vector<std::string> asked;
    auto placementList = std::make_shared<RecordingConditionList>();
    settings_->resetTestConditionList = resetTest;
    settings_->completeTestConditionList = completeTest;
    // One list answers for all placements, so its three resets below stand for one per name asked.
    settings_->placementConditions = [&](const std::string& placement) {
        asked.push_back(placement);
        return placementList;
    };
    // Closing an ad restarts the two test lists directly and the placement lists through the
    // lookup, so no placement counts on from before the ad.
    events_.dispatchCustomEvent("interstitial_manager_did_finish_and_will_close_app_notification");
    EXPECT_EQ(resetTest->resets, 1);
    EXPECT_EQ(completeTest->resets, 1);
    EXPECT_EQ(placementList->resets, 3);
    EXPECT_EQ(asked,
              (std::vector<std::string>{"RESET_PLACEMENT", "COMPLETE_PLACEMENT", "GAMEOVER_PLACEMENT"}));

    settings_->placementConditions = nullptr;
    settings_->didCloseAd(nullptr);
    // The capture has run since the setup, so the count of 1 also shows that the connected run
    // above logged nothing of the kind.
    EXPECT_EQ(log_.count("ad placements not connected"), 1u);
}

TEST_F(Settings, NotificationsArePostedOnChangesOnly) {
    int duel = 0;
    int removeAds = 0;
    events_.addCustomEventListener("did_update_duel_disabled_notification",
                                   [&](eng::EventCustom*) { ++duel; });
    events_.addCustomEventListener("did_update_remove_ads_notification",
                                   [&](eng::EventCustom*) { ++removeAds; });
    // The first call changes the state and posts; the second repeats it and stays quiet, which is
    // why the count below is 1.
    settings_->setDuelDisabled(true);
    settings_->setDuelDisabled(true);
    EXPECT_EQ(duel, 1);
    settings_->setDuelDisabled(false);
    EXPECT_EQ(duel, 2);

    settings_->updateAds(true);
    EXPECT_EQ(removeAds, 0);
    // initialize is not called in this test, so both entries come from updateAds alone. It sets
    // the switches without posting the remove-ads notification.
    EXPECT_EQ(ads_.calls, (std::vector<std::string>{"interstitials on", "banner on"}));
}

}  // namespace
