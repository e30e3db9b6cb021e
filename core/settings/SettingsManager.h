#pragma once

#include "core/settings/AdConditionList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class EventDispatcher;
class EventListenerCustom;
class SettingsStore;
struct EventCustom;
}  // namespace eng

class LocalizationManager;
class MonetizationManager;
class SoundManager;

// The player's switches (sound effects, music, haptics, blood), kept in the key-value store and
// applied to the sound manager and the publisher's ad switches; the two label fonts; the pacing of
// the special offer and of the help popup after resets; the ad level limits; and the music mute
// while an ad plays. Main thread only.
class SettingsManager {
  public:
    // The process-lifetime manager over the shared store, event dispatcher, sound manager and
    // localisation manager, created on first use.
    static SettingsManager* sharedInstance();

    // Reads the offer and reset-popup pacing from the store, picks the fonts from the language in use
    // and listens for the banner and interstitial notifications (for the whole run).
    SettingsManager(eng::SettingsStore& store, eng::EventDispatcher& events, SoundManager& sounds,
                    LocalizationManager& localization);
    // Stops listening (the shared manager lives for the whole run and never gets here).
    ~SettingsManager();
    SettingsManager(const SettingsManager&) = delete;
    SettingsManager& operator=(const SettingsManager&) = delete;

    // Loads the four switches and applies them; `monetization` must be set first.
    void initialize();

    // Each flips a switch, stores it, applies it and plays the settings on/off sound.
    void invertSoundsDisabled();
    void invertMusicDisabled();
    void invertHapicDisabled();
    void invertBloodDisabled();

    void updateSounds();
    // Music is muted while it is switched off or an ad mutes it.
    void updateMusic();
    // Applies `adsRemoved` to the interstitial and banner switches; with `notify`, posts
    // "did_update_remove_ads_notification" when the flag changed meanwhile.
    void updateAds(bool notify);
    // Posts "did_update_duel_disabled_notification" when the flag changes.
    void setDuelDisabled(bool disabled);

    // Whether the offer due at the current step is the shop offer (steps 0, 1, 3 and 5).
    bool shouldShowShopOffer() const;
    // Counts one opportunity for the special offer; true when it is due (every 10th here).
    bool shouldShowOfferPopup();
    // True when the help popup is due after `resets` resets (at the 10th, at most three times ever).
    bool shouldShowResetPopup(int32_t resets);

    // Mutes the music for an ad; it comes back when the interstitial closes.
    void temporaryMusicDisabledFromAd();
    void setTemporaryMusicDisabled(bool muted);
    void didWatchRewarded() { rewardedJustWatched = true; }
    void resetAfterRewardedPlacement() { rewardedJustWatched = false; }

    // Notification handlers (the payload is ignored). Banner changes take effect at the next
    // application of the music state.
    void bannerDidPresentAd(eng::EventCustom* event);
    void bannerDidHideAd(eng::EventCustom* event);
    // Restores ad-muted music and restarts the waiting time of every ad placement.
    void didCloseAd(eng::EventCustom* event);
    void purchaseRestored(eng::EventCustom* event);

    // The publisher bridge's ad switches; not owned, set by the launch sequence.
    MonetizationManager* monetization = nullptr;
    bool soundsDisabled = false;
    bool musicDisabled = false;
    // Nothing sets it on this platform: banner and interstitials stay enabled.
    bool adsRemoved = false;
    bool hapticDisabled = false;
    bool bloodDisabled = false;
    std::string fontName;
    std::string boldFontName;
    // When set, used instead of the "RESET_PLACEMENT" / "COMPLETE_PLACEMENT" lists.
    std::shared_ptr<AdConditionList> resetTestConditionList;
    std::shared_ptr<AdConditionList> completeTestConditionList;
    int32_t lastLevelWithoutCompleteAd = 5;
    int32_t lastLevelWithoutResetAd = 5;
    int32_t offerStep = 0;
    int32_t offerCounter = 0;
    std::vector<int32_t> offerThresholds;
    int32_t resetPopupStep = 0;
    std::vector<int32_t> resetPopupThresholds;
    bool adMusicMuted = false;
    bool duelDisabled = false;
    bool bannerShown = false;
    bool restoreMusicAfterAd = false;
    bool rewardedJustWatched = false;
    // The ad placements' condition lists by name; set by the launch sequence to the ad services.
    AdConditionLookup placementConditions;

    static SettingsManager* _instance;

  private:
    void playToggleSound(bool on);

    eng::SettingsStore& store_;
    std::vector<eng::EventListenerCustom*> listeners_;
    eng::EventDispatcher& events_;
    SoundManager& sounds_;
};
