#pragma once

#include "core/settings/MonetizationManager.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "services/ads/BannerManager.h"
#include "services/ads/MaxAdsManager.h"
#include "services/ads/MaxAdsManagerInitializationDelegate.h"
#include "services/consent/GDPRManagerPopupDelegate.h"

#include <cstdint>
#include <functional>
#include <string>

namespace eng {
class SettingsStore;
struct EventCustom;
}  // namespace eng
class AnalyticsSink;
struct AnalyticsEvent;
enum class AnalyticsLevelEvent;
class ConsentSettingsPresenter;
class GDPRManager;
class GDPRManagerPopup;
class LevelDescriptor;
class PlayerBalanceProvider;
struct PublisherKeys;
class VaroManagerMaxInitializationDelegate;

// The game's one point of contact with the publisher's own services (attribution, analytics,
// remote configuration, ad mediation, consent), reached through `sharedInstance()`. None of those
// services exists on this platform: the bridge keeps its local bookkeeping in the key-value store
// (the opening count, once-only milestone flags, playing time, ad view and click counts), hands the
// consent popup's result to the ad mediation and applies the ad switches; remote configuration
// answers empty texts and every analytics report goes to the attached `AnalyticsSink`, of which
// there is none by default, so nothing is sent.
//
// It is also the settings' `MonetizationManager` (the ad switches) and the ad mediation's
// initialisation delegate, and it is the consent popup's delegate.
//
// Widgets: the bridge makes none. The consent popup is opened through `consentSettingsPresenter`,
// which the consent popup's library sets at launch; the popup is known here only by name.
//
// Main thread only. Notifications are posted synchronously on the engine's dispatcher, no data.
class VaroManager : public eng::Ref,
                    public MonetizationManager,
                    public MaxAdsManagerInitializationDelegate,
                    public GDPRManagerPopupDelegate {
  public:
    static constexpr const char* LAUNCH_COUNT_KEY = "LAUNCH_COUNT_KEY";
    static constexpr const char* INITIAL_INSTALL_DATE_KEY = "INITIAL_INSTALL_DATE_KEY";
    static constexpr const char* GDPR_SHOWN_ONCE_KEY = "GDPR_SHOWN_ONCE";
    static constexpr const char* PLAYING_TIME_KEY = "PLAYING_TIME_KEY";
    static constexpr const char* AD_WATCH_INTER_KEY = "AD_WATCH_INTER";
    static constexpr const char* AD_WATCH_REWARDED_KEY = "AD_WATCH_REWARDED";
    static constexpr const char* AD_CLICK_INTER_KEY = "AD_CLICK_INTER";
    static constexpr const char* AD_CLICK_REWARDED_KEY = "AD_CLICK_REWARDED";
    static constexpr const char* DID_UPDATE_LAUNCH_COUNT_NOTIFICATION = "VaroManager_did_update_launch_count";
    static constexpr const char* DID_RECEIVE_CONFIGURATION_NOTIFICATION =
        "VaroManager_did_receive_configuration_notification";
    static constexpr const char* GAME_ECONOMY_EVENT = "game_economy";

    // The ad mediation as the bridge uses it: its two instances (made on first use) and its two
    // consent operations. `shared()` gives the process's `MaxAdsManager` ones; tests give their own.
    struct AdMediation {
        std::function<MaxAdsManager*()> interstitial;
        std::function<MaxAdsManager*()> rewarded;
        std::function<void()> grantConsent;
        std::function<void()> revokeConsent;

        static AdMediation shared();
        // No ad mediation: no instances, consent changes go nowhere (a host without ads, tests).
        static AdMediation none();
    };

    // The process's bridge, made on first use and never destroyed. Making it touches neither the
    // store nor the consent manager.
    static VaroManager* sharedInstance();
    // Replaces the shared bridge (retained; null: the next call makes one). Tests only.
    static void setSharedInstance(VaroManager* bridge);
    // A new bridge, autoreleased. A null store or consent manager stands for the shared one, looked
    // up when first needed.
    static VaroManager* create(eng::SettingsStore* store = nullptr, GDPRManager* consent = nullptr,
                               AdMediation mediation = AdMediation::shared());
    ~VaroManager() override;
    // Answers true.
    virtual bool init();

    // --- The launch's keys (secrets: never logged) ---

    // Stores the six texts (`otherAdUnit`, `interstitialAdUnit`, `rewardedAdUnit` and the services'
    // keys), as the launch hands them over from `PublisherKeys::configured()`.
    void setKeys(const PublisherKeys& keys);

    // --- Openings and milestones ---

    // Counts one opening: `currentLaunchCount` = stored count + 1, stored, then
    // "VaroManager_did_update_launch_count" is posted.
    void appIsOpened();
    // The application came back to the foreground: counts one opening.
    void applicationWillEnterForeground();
    // Openings counted, as last stored: 0 until the first return to the foreground in a run.
    int32_t launchCount() const { return currentLaunchCount; }
    // Sets the stored flag `key` true, once; nothing without analytics consent.
    void trackAdjustEventOnce(const std::string& key);

    // --- Ad switches ---

    // Switching banners back on asks for the mediation's interstitial instance.
    void setDisableBanner(bool disabled) override;
    // Copied into the interstitial manager; switching them on runs `cacheAds`.
    void setDisableInterstitials(bool disabled) override;
    void setDisableRewarded(bool disabled) override;
    // Stored only; nothing reads it.
    void setDisableCrossPromo(bool disabled) override;
    // Unless banners are off, makes sure the mediation's interstitial instance exists.
    void createBanner();
    // Asks both managers (unless switched off) to cache, when `loadingContentAllowed`. Always makes
    // sure the mediation's interstitial instance exists.
    void cacheAds();
    // The mediation has initialised, the consent step is done and no first-run consent popup shows.
    bool loadingContentAllowed();

    // --- Remote configuration and consent ---

    // The remote configuration's text for `key`: "" on this platform, where nothing delivers one;
    // `remoteConfiguration` answers instead when set.
    std::string configurationVariableForKey(const std::string& key) const;
    // Always false: consent rules never apply on this platform.
    bool isGDPRApplicable() const { return false; }
    // Opens the consent popup on its settings page through `consentSettingsPresenter` and keeps it
    // in `settingsConsentPopup`; without a presenter one log line and nothing more.
    void showGDPRSettings();
    void showMediationDebugger() {}
    // Passes the advertising consent to the mediation and stores "GDPR_SHOWN_ONCE" true.
    void varoGDPRManagerPopupDidFinish(GDPRManagerPopup* popup) override;
    // Forgets the popups and tells `delegate` that the consent step is over.
    void varoGDPRManagerPopupDidHide(GDPRManagerPopup* popup) override;
    // Caches, and makes sure the mediation's interstitial instance exists unless banners are off.
    void completeConsent();
    // The consent step, once: consent rules never apply here, so it completes at once.
    void showGDPRIfNecessary();
    void handleGDPRUpdate() {}
    void maxAdsDidInitialize() override;

    // --- Set-up and activity (nothing calls these on this platform) ---

    // Reads (or first stores) the install date and wires the mediation's instances for the unit
    // identifiers that are set.
    void initialize();
    // The first activation of the run counts an opening; then the retention flags and caching.
    void applicationDidBecomeActive();
    void trackStartPlaying();
    // Adds the period to the stored playing time and sets the playing-time flags it reaches.
    void trackStopPlaying();
    // The event's user data is the ad manager that showed the ad.
    void didViewAdNotification(eng::EventCustom* event);
    void didClickAdNotification(eng::EventCustom* event);
    void initializeCrossPromo() {}
    void startAdjust() {}

    // --- Analytics (each hands its report to the sink; sends nothing) ---

    void trackEvent(const std::string& name);
    void trackEvent(const std::string& name, uint32_t value);
    void trackEvent(const std::string& name, eng::ValueMap parameters);
    void trackEvent(const std::string& name, eng::ValueMap parameters, uint32_t flags);
    // The "game_economy" report: context, transaction type, item name and quantity, the coin and
    // ticket balances of this moment, then the game mode and submode when not empty and the player
    // level, operation number and lifetime stars when 0 or more (callers pass -1 and "" for none).
    void trackGameEconomyEvent(const std::string& context, const std::string& transactionType,
                               const std::string& itemName, int32_t itemQuantity, const std::string& gameMode,
                               const std::string& gameSubmode, int32_t playerLevel, int32_t operationId,
                               int32_t lifetimeStars);
    void trackOpenLevel(LevelDescriptor* level);
    void trackCompleteLevel(LevelDescriptor* level);
    void trackFailLevel(LevelDescriptor* level);
    // Handlers nothing subscribes: they do nothing.
    void didRequestAdNotification(eng::EventCustom*) {}
    void didRequestBannerNotification(eng::EventCustom*) {}
    void didViewBannerNotification(eng::EventCustom*) {}
    void didClickBannerNotification(eng::EventCustom*) {}
    void willRateNotification(eng::EventCustom*) {}
    void didPurchaseIAP(eng::EventCustom*) {}
    void didFailToPurchaseIAP(eng::EventCustom*) {}

    // Not owned; null (the default): nothing is reported anywhere.
    void setAnalyticsSink(AnalyticsSink* sink) { sink_ = sink; }
    AnalyticsSink* analyticsSink() const { return sink_; }
    // Not owned; null: both balances read 0.
    void setBalanceProvider(const PlayerBalanceProvider* provider) { balance_ = provider; }
    const PlayerBalanceProvider* balanceProvider() const { return balance_; }
    // Clears the shared bridge's provider when it is `provider` (its owner is going away).
    static void forgetBalanceProvider(const PlayerBalanceProvider* provider);

    // The mediation's instances, set only by `initialize`; no banner manager is ever set here.
    eng::RefPtr<MaxAdsManager> interstitialManager;
    eng::RefPtr<MaxAdsManager> rewardedManager;
    eng::RefPtr<BannerManager> bannerManager;
    bool bannerDisabled = false;
    bool interstitialsDisabled = false;
    bool rewardedDisabled = false;
    bool crossPromoDisabled = false;

    // Not owned: the splash scene during the launch.
    VaroManagerMaxInitializationDelegate* delegate = nullptr;
    // Seconds since the epoch.
    int64_t initialInstallDate = 0;
    std::string interstitialAdUnit;
    std::string rewardedAdUnit;
    std::string otherAdUnit;
    std::string attributionAppToken;
    std::string analyticsGameKey;
    std::string analyticsSecretKey;
    // A first-run consent popup is on screen; nothing sets it on this platform.
    bool consentPopupShowing = false;
    bool consentHandled = false;
    // Seconds since the epoch; 0 while no playing period runs.
    int64_t playingStartTime = 0;
    // The consent popups, for recognising them in the delegate's calls only (never dereferenced:
    // their scenes own them). Nothing makes a first-run popup on this platform.
    GDPRManagerPopup* firstRunConsentPopup = nullptr;
    GDPRManagerPopup* settingsConsentPopup = nullptr;
    int32_t currentLaunchCount = 0;
    bool firstActivation = true;

    // Set at launch by the consent popup's library; not owned. Null: the settings cannot open.
    ConsentSettingsPresenter* consentSettingsPresenter = nullptr;
    // The current date in seconds since the epoch; null: the system clock. Tests set it.
    std::function<int64_t()> clock;
    // The source of the remote configuration; none on this platform. Tests answer chosen texts.
    std::function<std::string(const std::string& key)> remoteConfiguration;

    static VaroManager* _instance;

  private:
    VaroManager() = default;
    eng::SettingsStore& store() const;
    GDPRManager& consent() const;
    int64_t now() const;
    // The report goes to the sink while the player's analytics consent is given.
    void report(const AnalyticsEvent& event);
    void reportLevel(AnalyticsLevelEvent kind, LevelDescriptor* level);
    // One ad view or click: the counter of the manager's kind grows, and its milestones set flags.
    void countAd(eng::EventCustom* event, bool click);

    eng::SettingsStore* store_ = nullptr;
    GDPRManager* consent_ = nullptr;
    AdMediation mediation_;
    AnalyticsSink* sink_ = nullptr;
    const PlayerBalanceProvider* balance_ = nullptr;
};
