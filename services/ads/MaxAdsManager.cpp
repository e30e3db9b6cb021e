/*
 * Provides two process-wide instances of the interstitial state machine, plain and rewarded, and
 * gates their ad requests on mediation readiness. The base's caching paths arrive in
 * cacheInternal, which arms a delayed step, reports a failure or logs.
 */
#include "services/ads/MaxAdsManager.h"

#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"

namespace {

MaxAdsManager* interstitialInstance = nullptr;
MaxAdsManager* rewardedInstance = nullptr;

MaxAdsManager* keep(MaxAdsManager* manager) {
    // Balances the autorelease in create; a null passes through, so the next request for the
    // instance tries again.
    if (manager) manager->retain();
    return manager;
}

}  // namespace

MaxAdsManager* MaxAdsManager::sharedInstance() {
    if (!interstitialInstance) interstitialInstance = keep(create());
    return interstitialInstance;
}

MaxAdsManager* MaxAdsManager::sharedInstanceRewarded() {
    if (!rewardedInstance) {
        rewardedInstance = keep(create());
        if (rewardedInstance) rewardedInstance->rewarded = true;
    }
    return rewardedInstance;
}

MaxAdsManager* MaxAdsManager::create() {
    return eng::createAutoreleased<MaxAdsManager>();
}

void MaxAdsManager::initialize(const std::string& unit) {
    adUnit = unit;
}

void MaxAdsManager::initialize(const std::string& unit, bool) {
    adUnit = unit;
}

bool MaxAdsManager::isMediationReady() const {
    // When a readyOwner is set its flag alone decides, and this instance's own is not consulted.
    return readyOwner ? readyOwner->ready : ready;
}

void MaxAdsManager::cacheInternal(float) {
    if (!isMediationReady()) {
        runStepOnce(CACHE_STEP, NOT_READY_DELAY, &InterstitialManager::cache);
        return;
    }
    if (disabled) {
        didFailToCache();
        return;
    }
    // The ad unit is a build secret: the line names the kind of instance, never the unit.
    eng::log("MaxAdsManager: no ad mediation on this platform; no %s ad requested",
             rewarded ? "rewarded" : "interstitial");
}

bool MaxAdsManager::showInterstitial() {
    // Called for its effect of starting to cache. The answer is false even with an ad cached, so a
    // waiting rewarded request that reaches didCache ends as Failed.
    InterstitialManager::showInterstitial();
    return false;
}

void MaxAdsManager::grandConsent() {
    eng::SettingsStore::shared().setBool(DID_UPDATE_PRIVACY_SETTINGS_KEY, true);
}

void MaxAdsManager::revokeConsent() {
    eng::SettingsStore::shared().setBool(DID_UPDATE_PRIVACY_SETTINGS_KEY, true);
}
