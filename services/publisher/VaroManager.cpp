/*
 * Keeps the publisher bookkeeping in the key-value store and steers the ad managers by switches
 * and consent. `initialize` wires the managers and resets the consent state; when the mediation
 * reports back through `maxAdsDidInitialize`, the consent step runs, and only then does `cacheAds`
 * let anything load. Openings, playing time and ad events each raise a stored total, and the
 * thresholds they reach become flags through `trackAdjustEventOnce`, which needs analytics
 * consent. The store, consent manager, clock and mediation are reached through replaceable
 * members, so the same paths run against substitutes.
 */
#include "services/publisher/VaroManager.h"

#include "core/utils/ApplicationUtils.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/platform/SettingsStore.h"
#include "services/analytics/AnalyticsSink.h"
#include "services/consent/ConsentSettingsPresenter.h"
#include "services/consent/GDPRManager.h"
#include "services/publisher/PublisherKeys.h"
#include "services/publisher/VaroManagerMaxInitializationDelegate.h"

#include <cstdint>
#include <cstdio>
#include <utility>

VaroManager* VaroManager::_instance = nullptr;

namespace {

constexpr double kSecondsPerDay = 86400.0;

void post(const char* name) {
    eng::EventDispatcher::instance()->dispatchCustomEvent(name);
}

// A milestone flag's name: the format (ours) with the count.
std::string milestone(const char* format, int count) {
    char name[64];
    std::snprintf(name, sizeof name, format, count);
    return name;
}

// A stored count plus one opening or ad, held at the largest count instead of overflowing.
int32_t countedOnce(int32_t stored) {
    return stored == INT32_MAX ? stored : stored + 1;
}

}  // namespace

VaroManager::AdMediation VaroManager::AdMediation::shared() {
    return {&MaxAdsManager::sharedInstance, &MaxAdsManager::sharedInstanceRewarded, &MaxAdsManager::grandConsent,
            &MaxAdsManager::revokeConsent};
}

// The functions are callable but answer null, so callers must check the instance as well as the
// function.
VaroManager::AdMediation VaroManager::AdMediation::none() {
    return {[] { return static_cast<MaxAdsManager*>(nullptr); }, [] { return static_cast<MaxAdsManager*>(nullptr); },
            [] {}, [] {}};
}

VaroManager* VaroManager::sharedInstance() {
    if (!_instance) {
        _instance = create();
        // `create` answers an autoreleased object; without this retain the static pointer would
        // dangle once the pool drains.
        if (_instance) _instance->retain();
    }
    return _instance;
}

void VaroManager::setSharedInstance(VaroManager* bridge) {
    // Retaining before releasing keeps the object alive when the bridge passed in is already the
    // shared one.
    if (bridge) bridge->retain();
    if (_instance) _instance->release();
    _instance = bridge;
}

VaroManager* VaroManager::create(eng::SettingsStore* store, GDPRManager* consent, AdMediation mediation) {
    auto* bridge = new VaroManager();
    bridge->store_ = store;
    bridge->consent_ = consent;
    bridge->mediation_ = std::move(mediation);
    if (!bridge->init()) {
        // Deleted directly, because the object has not yet been autoreleased and nobody else holds
        // it.
        delete bridge;
        return nullptr;
    }
    bridge->autorelease();
    return bridge;
}

VaroManager::~VaroManager() = default;

bool VaroManager::init() {
    return true;
}

// Looked up at each use rather than in `create`, so making a bridge does not touch the shared
// store.
eng::SettingsStore& VaroManager::store() const {
    return store_ ? *store_ : eng::SettingsStore::shared();
}

GDPRManager& VaroManager::consent() const {
    return consent_ ? *consent_ : *GDPRManager::sharedInstance();
}

int64_t VaroManager::now() const {
    return clock ? clock() : ApplicationUtils::getCurrentTime();
}

// Must come before `initialize`, which skips a mediation instance whose unit identifier is still
// empty.
void VaroManager::setKeys(const PublisherKeys& keys) {
    otherAdUnit = keys.otherAdUnit;
    interstitialAdUnit = keys.interstitialAdUnit;
    rewardedAdUnit = keys.rewardedAdUnit;
    attributionAppToken = keys.attributionAppToken;
    analyticsGameKey = keys.analyticsGameKey;
    analyticsSecretKey = keys.analyticsSecretKey;
}

// --- Openings and milestones ---

void VaroManager::appIsOpened() {
    const int32_t count = countedOnce(store().getInt(LAUNCH_COUNT_KEY, 0));
    currentLaunchCount = count;
    // Member and store are both updated before the post, so a listener reading either one sees the
    // new count.
    store().setInt(LAUNCH_COUNT_KEY, count);
    post(DID_UPDATE_LAUNCH_COUNT_NOTIFICATION);
}

void VaroManager::applicationWillEnterForeground() {
    appIsOpened();
}

void VaroManager::trackAdjustEventOnce(const std::string& key) {
    // Checked before the flag is written: without consent the flag stays unset, and a later call
    // with consent can still set it.
    if (!consent().analyticsEnabled) return;
    if (store().getBool(key, false)) return;
    store().setBool(key, true);
}

// --- Ad switches ---

void VaroManager::setDisableBanner(bool disabled) {
    const bool wasDisabled = bannerDisabled;
    bannerDisabled = disabled;
    if (bannerManager) bannerManager->setDisableBanner(disabled);
    // Acts only on the change from off to on; repeating the current state asks for nothing.
    // `createBanner` tests `bannerDisabled`, so the new value has to be stored first.
    if (disabled != wasDisabled && !disabled) createBanner();
}

void VaroManager::createBanner() {
    if (!bannerDisabled && mediation_.interstitial) mediation_.interstitial();
}

void VaroManager::setDisableInterstitials(bool disabled) {
    interstitialsDisabled = disabled;
    if (interstitialManager) interstitialManager->disabled = disabled;
    // Runs on every call that leaves interstitials on, not just on a change, and `cacheAds` covers
    // the rewarded manager too.
    if (!disabled) cacheAds();
}

void VaroManager::setDisableRewarded(bool disabled) {
    rewardedDisabled = disabled;
    if (rewardedManager) rewardedManager->disabled = disabled;
}

void VaroManager::setDisableCrossPromo(bool disabled) {
    crossPromoDisabled = disabled;
}

bool VaroManager::loadingContentAllowed() {
    MaxAdsManager* mediation = mediation_.interstitial ? mediation_.interstitial() : nullptr;
    // All conditions must hold together. Callers rely on this being false between `initialize`,
    // which clears `consentHandled`, and the end of the consent step.
    return mediation && mediation->ready && consentHandled && !consentPopupShowing;
}

void VaroManager::cacheAds() {
    if (!loadingContentAllowed()) return;
    if (interstitialManager && !interstitialsDisabled) interstitialManager->cache(0.0f);
    if (rewardedManager && !rewardedDisabled) rewardedManager->cache(0.0f);
}

// --- Remote configuration and consent ---

std::string VaroManager::configurationVariableForKey(const std::string& key) const {
    return remoteConfiguration ? remoteConfiguration(key) : std::string();
}

void VaroManager::showGDPRSettings() {
    if (!consentSettingsPresenter) {
        eng::log("VaroManager: the consent settings are not available");
        return;
    }
    GDPRManagerPopup* popup = consentSettingsPresenter->showConsentSettings(this);
    // When no popup was opened, the pointer kept from an earlier one is left as it is.
    if (!popup) return;
    settingsConsentPopup = popup;
}

// Serves both popups: the consent choice is passed on for either, but only the first-run popup
// completes the launch's consent step. It has to run before `varoGDPRManagerPopupDidHide`, which
// clears the pointer used to recognise that popup.
void VaroManager::varoGDPRManagerPopupDidFinish(GDPRManagerPopup* popup) {
    if (consent().advertisingEnabled) {
        if (mediation_.grantConsent) mediation_.grantConsent();
    } else if (mediation_.revokeConsent) {
        mediation_.revokeConsent();
    }
    store().setBool(GDPR_SHOWN_ONCE_KEY, true);
    // The null test matters because `firstRunConsentPopup` is itself null by default, and two
    // nulls would compare equal.
    if (popup && popup == firstRunConsentPopup) {
        // Cleared before `completeConsent`, since `cacheAds` loads nothing while this is true.
        consentPopupShowing = false;
        completeConsent();
    }
}

void VaroManager::varoGDPRManagerPopupDidHide(GDPRManagerPopup*) {
    firstRunConsentPopup = nullptr;
    settingsConsentPopup = nullptr;
    if (delegate) delegate->varoManagerMaxDidFinishGDPR();
}

void VaroManager::completeConsent() {
    cacheAds();
    if (!bannerDisabled && mediation_.interstitial) mediation_.interstitial();
}

void VaroManager::showGDPRIfNecessary() {
    if (consentHandled) return;
    // Set before `completeConsent`, because `loadingContentAllowed` requires it; it also makes a
    // repeated call return at once.
    consentHandled = true;
    // Read as the consent step always has; consent rules never apply here, so it changes nothing.
    (void)store().getBool(GDPR_SHOWN_ONCE_KEY, false);
    completeConsent();
}

// The order counts: consent values are settled first, then the consent step runs, then the
// delegate and the listeners are told, so both find `consentHandled` true.
void VaroManager::maxAdsDidInitialize() {
    MaxAdsManager* mediation = mediation_.interstitial ? mediation_.interstitial() : nullptr;
    if (mediation && mediation->consentNotRequired) {
        GDPRManager& manager = consent();
        manager.consentNotRequired = true;
        manager.setAnalyticsEnabled(true);
        manager.setAdvertisingEnabled(true);
        manager.synchronizeSettings();
    }
    if (!consentHandled) showGDPRIfNecessary();
    if (delegate) delegate->varoManagerMaxDidInitialize(false);
    post(DID_RECEIVE_CONFIGURATION_NOTIFICATION);
}

// --- Set-up and activity ---

void VaroManager::initialize() {
    initialInstallDate = static_cast<int64_t>(store().getDouble(INITIAL_INSTALL_DATE_KEY, 0.0));
    // Zero stands for "never stored", so the date is written on the first run and kept afterwards.
    // The store holds it as a double, which represents whole seconds exactly at this size.
    if (initialInstallDate == 0) {
        initialInstallDate = now();
        store().setDouble(INITIAL_INSTALL_DATE_KEY, static_cast<double>(initialInstallDate));
    }
    consentPopupShowing = false;
    // Reset before the managers start, so that the mediation's report runs the consent step again.
    consentHandled = false;

    MaxAdsManager* interstitial = nullptr;
    if (!interstitialAdUnit.empty() && mediation_.interstitial) {
        interstitial = mediation_.interstitial();
        interstitialManager = interstitial;
        // Assigned before the manager is initialised below, so the report of completion has a
        // receiver.
        if (interstitial) interstitial->initializationDelegate = this;
    }
    if (!rewardedAdUnit.empty() && mediation_.rewarded) {
        rewardedManager = mediation_.rewarded();
        // The rewarded instance caches once the interstitial instance's mediation is ready.
        if (rewardedManager && mediation_.interstitial) rewardedManager->readyOwner = mediation_.interstitial();
    }
    if (bannerManager) bannerManager->setDisableBanner(bannerDisabled);
    // Switches, retry setting and `readyOwner` are all in place before each `initialize` call. The
    // interstitial manager, which reports to this bridge, is started last.
    if (rewardedManager) {
        rewardedManager->disabled = rewardedDisabled;
        rewardedManager->retryOnFailure = true;
        rewardedManager->initialize(rewardedAdUnit, false);
    }
    if (interstitialManager) {
        interstitialManager->disabled = interstitialsDisabled;
        interstitialManager->retryOnFailure = true;
        interstitialManager->initialize(interstitialAdUnit);
    }
}

void VaroManager::applicationDidBecomeActive() {
    // Later activations in the same run do not count here; returns to the foreground are counted
    // by `applicationWillEnterForeground`.
    if (firstActivation) {
        firstActivation = false;
        appIsOpened();
    }
    const double sinceInstallDay =
        ApplicationUtils::timeIntervalBetweenOldDateAtBeginOfDayAndRecentDate(initialInstallDate, now());
    // The cast drops the part day: 302400 seconds / 86400 = 3.5 becomes 3, which sets
    // "d1_retained" and "d3_retained" but not "d7_retained". Testing with >= lets a player who
    // skipped days still receive the earlier flags.
    const int64_t days = static_cast<int64_t>(sinceInstallDay / kSecondsPerDay);
    for (const auto& [threshold, flag] : {std::pair<int64_t, const char*>{1, "d1_retained"},
                                          {3, "d3_retained"},
                                          {7, "d7_retained"},
                                          {14, "d14_retained"}}) {
        if (days >= threshold) trackAdjustEventOnce(flag);
    }
    cacheAds();
}

void VaroManager::trackStartPlaying() {
    // A second start without a stop replaces the first, and the time before it is not counted.
    playingStartTime = now();
}

void VaroManager::trackStopPlaying() {
    if (playingStartTime == 0) return;
    const double total = store().getDouble(PLAYING_TIME_KEY, 0.0) +
                         ApplicationUtils::timeIntervalBetweenOldAndRecentDate(playingStartTime, now());
    store().setDouble(PLAYING_TIME_KEY, total);
    // Ends the period, so a second stop returns early instead of adding the same time again.
    playingStartTime = 0;
    // Thresholds apply to the total over all runs: 1700 stored seconds plus 150 new ones make
    // 1850, which is 30 whole minutes and reaches the 5 and 30 minute flags.
    const int64_t minutes = static_cast<int64_t>(total / 60.0);
    for (const auto& [threshold, flag] : {std::pair<int64_t, const char*>{5, "Played 5 minutes"},
                                          {30, "Played 30 minutes"},
                                          {60, "Played 60 minutes"},
                                          {180, "Played 180 minutes"}}) {
        if (minutes >= threshold) trackAdjustEventOnce(flag);
    }
}

void VaroManager::didViewAdNotification(eng::EventCustom* event) {
    countAd(event, false);
}

void VaroManager::didClickAdNotification(eng::EventCustom* event) {
    countAd(event, true);
}

// Without analytics consent the counter does not move either, so ads seen in that time never count
// towards a milestone.
void VaroManager::countAd(eng::EventCustom* event, bool click) {
    if (!consent().analyticsEnabled) return;
    const auto* manager = event ? static_cast<const InterstitialManager*>(event->userData) : nullptr;
    // Only the wired interstitial manager counts as interstitial; a missing event, missing user
    // data or any other manager falls to the rewarded counters. The cast above is unchecked, so
    // user data must really point to an `InterstitialManager`.
    const bool interstitial =
        manager && interstitialManager && manager == static_cast<const InterstitialManager*>(interstitialManager.get());
    const char* key = click ? (interstitial ? AD_CLICK_INTER_KEY : AD_CLICK_REWARDED_KEY)
                            : (interstitial ? AD_WATCH_INTER_KEY : AD_WATCH_REWARDED_KEY);
    const int count = countedOnce(store().getInt(key, 0));
    store().setInt(key, count);
    trackEvent(click ? (interstitial ? "Click interstitial" : "Click rewarded")
                     : (interstitial ? "View interstitial" : "View rewarded"));
    static constexpr int kViewMilestones[] = {5, 10, 20, 25, 50};
    static constexpr int kClickMilestones[] = {1, 3, 5, 10, 15, 20};
    bool reached = false;
    if (click) {
        for (int m : kClickMilestones) reached = reached || m == count;
    } else {
        // Milestones match exactly, which works because the counter grows by one per call. The
        // tenth interstitial view sets "watch_inter_10"; the eleventh sets nothing.
        for (int m : kViewMilestones) reached = reached || m == count;
    }
    if (!reached) return;
    const char* format = click ? (interstitial ? "click_inter_%i" : "click_rewarded_%i")
                               : (interstitial ? "watch_inter_%i" : "watch_rewarded_%i");
    trackAdjustEventOnce(milestone(format, count));
}

void VaroManager::forgetBalanceProvider(const PlayerBalanceProvider* provider) {
    // Reads `_instance` directly, so a provider going away does not create a bridge, and a
    // provider attached since then is left in place.
    if (_instance && _instance->balance_ == provider) _instance->balance_ = nullptr;
}
