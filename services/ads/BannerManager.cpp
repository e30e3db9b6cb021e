/*
 * Runs the banner slot as a small state machine around createBanner and clearBanner. Creation
 * moves it from idle to loading, a display report arms the refresh timer and moves it to
 * displayed, and the refresh passes through idle to create the next banner. Display and failure
 * reports that do not fit the current state change nothing.
 */
#include "services/ads/BannerManager.h"

#include "engine/event/EventDispatcher.h"
#include "services/ads/AdStepTimer.h"

BannerManager::~BannerManager() = default;

bool BannerManager::init() {
    return true;
}

void BannerManager::clearBanner() {}

void BannerManager::createBanner(float) {}

void BannerManager::setDisableBanner(bool disable) {
    disabled = disable;
    if (!disable) return;
    cancelRefresh();
    state = 0;
    clearBanner();
}

void BannerManager::resetState() {
    cancelRefresh();
    state = 0;
    clearBanner();
}

void BannerManager::clearRefreshDelay() {
    cancelRefresh();
}

void BannerManager::resetRefreshDelay(bool useStoredDelay) {
    cancelRefresh();
    startRefresh(useStoredDelay ? refreshDelay : RETRY_DELAY);
}

void BannerManager::refresh(float) {
    cancelRefresh();
    if (disabled || state == 1) return;
    // createWhenIdle refuses any state but 0, so a displayed banner has to be set idle first.
    state = 0;
    clearBanner();
    createWhenIdle();
}

void BannerManager::createCurrentBanner() {
    createWhenIdle();
}

void BannerManager::didDisplay() {
    if (state != 1) return;
    cancelRefresh();
    startRefresh(refreshDelay);
    state = 2;
}

void BannerManager::didFailToDisplay() {
    // A displayed banner is replaced at once; one that failed while loading waits 60 s, so
    // repeated failures do not become a tight loop of requests.
    if (state == 2) {
        cancelRefresh();
        state = 0;
        clearBanner();
        createWhenIdle();
    } else if (state == 1) {
        clearBanner();
        cancelRefresh();
        state = 0;
        startRefresh(RETRY_DELAY);
    }
}

void BannerManager::notifyPresentAd() {
    post(WILL_PRESENT_AD_NOTIFICATION);
}

void BannerManager::notifyHideAd() {
    post(DID_HIDE_AD_NOTIFICATION);
}

void BannerManager::post(const char* name) {
    eng::EventDispatcher::instance()->dispatchCustomEvent(name, static_cast<BannerManager*>(this));
}

void BannerManager::startRefresh(float seconds) {
    ad_step_timer::runOnce(this, REFRESH_STEP, seconds, [this] { refresh(); });
}

void BannerManager::cancelRefresh() {
    ad_step_timer::cancel(this, REFRESH_STEP);
}

void BannerManager::createWhenIdle() {
    if (disabled || state != 0) return;
    // Set before the call, so a report made from inside createBanner already finds the loading
    // state.
    state = 1;
    createBanner();
}
