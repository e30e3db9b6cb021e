/*
 * Holds banner creation back until the interstitial manager is ready, and turns the binding's
 * callbacks into notifications. createBanner re-arms itself until initialize has supplied a
 * manager whose ready flag is set, and then only logs. The callbacks post events at most and leave
 * the inherited banner state alone.
 */
#include "services/ads/MaxAdsBannerManager.h"

#include "engine/base/Log.h"
#include "services/ads/AdStepTimer.h"
#include "services/ads/MaxAdsManager.h"

namespace {
MaxAdsBannerManager* bannerInstance = nullptr;
}

MaxAdsBannerManager* MaxAdsBannerManager::sharedInstance() {
    if (!bannerInstance) {
        bannerInstance = create();
        // create returns an autoreleased object; without this retain the static pointer would
        // dangle once the pool drains.
        if (bannerInstance) bannerInstance->retain();
    }
    return bannerInstance;
}

MaxAdsBannerManager* MaxAdsBannerManager::create() {
    return eng::createAutoreleased<MaxAdsBannerManager>();
}

void MaxAdsBannerManager::initialize(MaxAdsManager* interstitialManager) {
    // Only the pointer is kept, so the manager must outlive its use here.
    manager = interstitialManager;
}

void MaxAdsBannerManager::configure(const std::string& unit, bool configuredFlag, const eng::Color4F& color) {
    adUnit = unit;
    flag = configuredFlag;
    backgroundColor = color;
}

void MaxAdsBannerManager::createBanner(float) {
    if (!manager || !manager->ready) {
        // Each run looks at the manager afresh, so initialize may come after the first attempt.
        // The key keeps repeated calls down to one pending retry.
        ad_step_timer::runOnce(this, CREATE_BANNER_STEP, NOT_READY_DELAY, [this] { createBanner(); });
        return;
    }
    // Ad units are build secrets: never logged.
    eng::log("MaxAdsBannerManager: no ad mediation on this platform; no banner requested");
}

void MaxAdsBannerManager::createBanner(const std::string&, bool, const eng::Color4F&) {}

void MaxAdsBannerManager::clearBanner() {}

void MaxAdsBannerManager::callbackDidLoadAd() {
    post(DID_REQUEST_BANNER_NOTIFICATION);
    post(DID_VIEW_BANNER_NOTIFICATION);
}

void MaxAdsBannerManager::callbackDidClickAd() {
    post(DID_CLICK_BANNER_NOTIFICATION);
}

void MaxAdsBannerManager::callbackDidExpandAd() {
    notifyPresentAd();
}

void MaxAdsBannerManager::callbackDidCollapseAd() {
    notifyHideAd();
}

void MaxAdsBannerManager::callbackDidFailToLoadAd(int) {}

void MaxAdsBannerManager::callbackDidDisplayAd() {}

void MaxAdsBannerManager::callbackDidHideAd() {}

void MaxAdsBannerManager::callbackDidFailToDisplayAd(int) {}
