/*
 * Keeps the player's switches and the popup counters in step with the key-value store, and passes
 * them on to the sound system and the ad switches. Construction picks the fonts, subscribes to ad
 * events and loads the counters; the switches are read and applied only by initialize. Each toggle
 * then flips its field, stores it and plays a sound. Music is muted when either the player or an
 * ad asks for it, so both flags are combined wherever the mute is set.
 */
#include "core/settings/SettingsManager.h"

#include "core/localization/LocalizationManager.h"
#include "core/settings/MonetizationManager.h"
#include "core/sound/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/SettingsStore.h"

namespace {

// The stored values mean "disabled": true under SOUND_KEY is silence, and a missing key leaves the
// feature on.
const char kSoundKey[] = "SOUND_KEY";
const char kMusicKey[] = "MUSIC_KEY";
const char kHapticKey[] = "HAPTIC_KEY";
const char kBloodKey[] = "BLOOD_KEY";
const char kOfferStepKey[] = "OFFER_CONDITION_INDEX";
const char kOfferCounterKey[] = "OFFER_CONDITION_COUNTER";
const char kResetPopupStepKey[] = "RESET_POPUP_INDEX";

const char kRemoveAdsNotification[] = "did_update_remove_ads_notification";
const char kDuelNotification[] = "did_update_duel_disabled_notification";

const char* const kPlacements[] = {"RESET_PLACEMENT", "COMPLETE_PLACEMENT", "GAMEOVER_PLACEMENT"};

// The match is exact: "zh-CN" counts, a bare "zh" does not.
bool usesSystemFonts(const std::string& language) {
    return language == "ja" || language == "ko" || language == "zh-CN" || language == "zh-TW";
}

}  // namespace

SettingsManager* SettingsManager::_instance = nullptr;

// Created on first use with the shared services. It does not call initialize, so the stored
// switches have no effect until someone does.
SettingsManager* SettingsManager::sharedInstance() {
    if (!_instance) {
        _instance =
            new SettingsManager(eng::SettingsStore::shared(), *eng::EventDispatcher::instance(),
                                *SoundManager::sharedInstance(), *LocalizationManager::sharedInstance());
    }
    return _instance;
}

SettingsManager::SettingsManager(eng::SettingsStore& store, eng::EventDispatcher& events,
                                 SoundManager& sounds, LocalizationManager& localization)
    : store_(store), events_(events), sounds_(sounds) {
    // Decided once, at construction; a later change of language does not change the names here.
    if (usesSystemFonts(localization.languageInUse())) {
        fontName = "sans-serif-medium";
        boldFontName = "sans-serif-black";
    } else {
        fontName = "fonts/HelveticaNeueCondensedBold.ttf";
        boldFontName = "fonts/HelveticaNeueCondensedBlack.ttf";
    }
    // The callbacks capture this object, so every listener is kept for the destructor to remove.
    // Both interstitial endings lead to didCloseAd.
    listeners_.push_back(
        events_.addCustomEventListener("banner_manager_will_present_ad_notification",
                                       [this](eng::EventCustom* event) { bannerDidPresentAd(event); }));
    listeners_.push_back(
        events_.addCustomEventListener("banner_manager_did_hide_ad_notification",
                                       [this](eng::EventCustom* event) { bannerDidHideAd(event); }));
    listeners_.push_back(
        events_.addCustomEventListener("interstitial_manager_did_finish_notification",
                                       [this](eng::EventCustom* event) { didCloseAd(event); }));
    listeners_.push_back(
        events_.addCustomEventListener("interstitial_manager_did_finish_and_will_close_app_notification",
                                       [this](eng::EventCustom* event) { didCloseAd(event); }));
    offerStep = store_.getInt(kOfferStepKey, 0);
    offerCounter = store_.getInt(kOfferCounterKey, 0);
    // Seven offer steps of 10 requests each; the table's size also decides where the step wraps
    // round.
    offerThresholds.assign(7, 10);
    resetPopupStep = store_.getInt(kResetPopupStepKey, 0);
    resetPopupThresholds.assign(3, 10);
}

SettingsManager::~SettingsManager() {
    for (eng::EventListenerCustom* listener : listeners_) events_.removeEventListener(listener);
}

void SettingsManager::initialize() {
    soundsDisabled = store_.getBool(kSoundKey, false);
    musicDisabled = store_.getBool(kMusicKey, false);
    hapticDisabled = store_.getBool(kHapticKey, false);
    bloodDisabled = store_.getBool(kBloodKey, false);
    sounds_.setMute(soundsDisabled);
    sounds_.setMuteMusic(musicDisabled || adMusicMuted);
    updateAds(false);
}

void SettingsManager::playToggleSound(bool on) {
    sounds_.playSettings(on);
}

// Flips, stores and applies the switch, then plays the toggle sound through a brief unmute.
void SettingsManager::invertSoundsDisabled() {
    soundsDisabled = !soundsDisabled;
    store_.setBool(kSoundKey, soundsDisabled);
    sounds_.setMute(soundsDisabled);
    // The toggle sound is heard even when effects were just switched off.
    const bool muted = sounds_.effectsMuted;
    sounds_.setMute(false);
    playToggleSound(!soundsDisabled);
    sounds_.setMute(muted);
}

void SettingsManager::invertMusicDisabled() {
    musicDisabled = !musicDisabled;
    store_.setBool(kMusicKey, musicDisabled);
    playToggleSound(!musicDisabled);
    // Switching music on during an ad stays silent: the player's flag is false, but the ad's still
    // mutes.
    sounds_.setMuteMusic(musicDisabled || adMusicMuted);
}

// Only the field and the store change; there is nothing to apply to the sound system.
void SettingsManager::invertHapicDisabled() {
    hapticDisabled = !hapticDisabled;
    store_.setBool(kHapticKey, hapticDisabled);
    playToggleSound(!hapticDisabled);
}

void SettingsManager::invertBloodDisabled() {
    bloodDisabled = !bloodDisabled;
    store_.setBool(kBloodKey, bloodDisabled);
    playToggleSound(!bloodDisabled);
}

void SettingsManager::updateSounds() {
    sounds_.setMute(soundsDisabled);
}

void SettingsManager::updateMusic() {
    sounds_.setMuteMusic(musicDisabled || adMusicMuted);
}

// Hands the current state to the interstitial and banner switches; rewarded ads and cross
// promotion are not touched.
void SettingsManager::updateAds(bool notify) {
    const bool before = adsRemoved;
    if (monetization) {
        monetization->setDisableInterstitials(adsRemoved);
        monetization->setDisableBanner(adsRemoved);
    } else {
        eng::log("SettingsManager: no ad switches connected; ads left as they are");
    }
    if (notify && before != adsRemoved) events_.dispatchCustomEvent(kRemoveAdsNotification);
}

// The field changes before the event goes out, so listeners read the new state. Setting the same
// value again sends nothing, and the value is not stored.
void SettingsManager::setDuelDisabled(bool disabled) {
    if (duelDisabled == disabled) return;
    duelDisabled = disabled;
    events_.dispatchCustomEvent(kDuelNotification);
}

// Only reads the step, so unlike shouldShowOfferPopup it can be asked any number of times.
bool SettingsManager::shouldShowShopOffer() const {
    return offerStep == 0 || offerStep == 1 || offerStep == 3 || offerStep == 5;
}

// Each call counts as one request, so ask once per occasion. With a threshold of 10, nine calls
// answer false and the tenth answers true, moves to the next step and restarts the count. Step and
// count are stored, so they carry on after a restart.
bool SettingsManager::shouldShowOfferPopup() {
    const auto steps = static_cast<int32_t>(offerThresholds.size());
    if (steps == 0) return false;
    // A damaged stored step must not index outside the table.
    int32_t index = offerStep % steps;
    // The remainder keeps the sign of a negative step: -3 % 7 is -3, which becomes 4.
    if (index < 0) index += steps;
    const int32_t threshold = offerThresholds[static_cast<size_t>(index)];
    // A threshold of 0 turns the popup off at this step: nothing is counted, so the step does not
    // advance either.
    if (threshold == 0) return false;
    ++offerCounter;
    bool due = false;
    if (offerCounter >= threshold) {
        offerStep = offerStep + 1 == steps ? 0 : offerStep + 1;
        offerCounter = 0;
        store_.setInt(kOfferStepKey, offerStep);
        due = true;
    }
    store_.setInt(kOfferCounterKey, offerCounter);
    return due;
}

// Each step answers true once, when the resets reach its threshold: with 10, a count of 9 is
// refused and 10 accepted. After the last step the answer stays false, as the stored step lies
// past the table's end.
bool SettingsManager::shouldShowResetPopup(int32_t resets) {
    if (resetPopupStep < 0 || resetPopupStep >= static_cast<int32_t>(resetPopupThresholds.size()))
        return false;
    if (resetPopupThresholds[static_cast<size_t>(resetPopupStep)] > resets) return false;
    ++resetPopupStep;
    store_.setInt(kResetPopupStepKey, resetPopupStep);
    return true;
}

void SettingsManager::temporaryMusicDisabledFromAd() {
    if (!adMusicMuted) {
        adMusicMuted = true;
        updateMusic();
    }
    // Set even when music was already muted, so that didCloseAd lifts the mute in that case too.
    restoreMusicAfterAd = true;
}

// Does not ask for a restore, so didCloseAd leaves this mute alone unless
// temporaryMusicDisabledFromAd was called as well.
void SettingsManager::setTemporaryMusicDisabled(bool muted) {
    if (adMusicMuted == muted) return;
    adMusicMuted = muted;
    updateMusic();
}

void SettingsManager::bannerDidPresentAd(eng::EventCustom*) {
    bannerShown = true;
    adMusicMuted = true;
}

void SettingsManager::bannerDidHideAd(eng::EventCustom*) {
    // A hide without an earlier present is ignored, so it cannot clear a mute that something else
    // set.
    if (!bannerShown) return;
    adMusicMuted = false;
    bannerShown = false;
}

// Ends the ad's music mute, if one is to be restored, and restarts the waiting times. The player's
// own music switch still applies.
void SettingsManager::didCloseAd(eng::EventCustom*) {
    if (restoreMusicAfterAd) {
        restoreMusicAfterAd = false;
        if (adMusicMuted) {
            adMusicMuted = false;
            updateMusic();
        }
    }
    // These two lists do not depend on the placement lookup, so they restart even when it is not
    // connected.
    if (resetTestConditionList) resetTestConditionList->resetCurrentCondition();
    if (completeTestConditionList) completeTestConditionList->resetCurrentCondition();
    if (!placementConditions) {
        eng::log("SettingsManager: ad placements not connected; their waiting times stay");
        return;
    }
    for (const char* placement : kPlacements) {
        if (auto list = placementConditions(placement)) list->resetCurrentCondition();
    }
}

void SettingsManager::purchaseRestored(eng::EventCustom*) {}
