/*
 * Tracks one full-screen ad slot through two linked states, one for the cached ad and one for a
 * rewarded request. Caching is requested through cacheInternal and answered by didCache or
 * didFailToCache, which also settle a rewarded request that is waiting for an ad. Rewarded results
 * leave through finishRewardedRequest, and delayed steps re-enter the class through runStepOnce.
 */
#include "services/ads/InterstitialManager.h"

#include "engine/event/EventDispatcher.h"
#include "services/ads/AdStepTimer.h"

#include <utility>

InterstitialManager::~InterstitialManager() = default;

bool InterstitialManager::init() {
    cacheState = 0;
    rewardedState = 0;
    retryDelay = 3.0;
    return true;
}

bool InterstitialManager::showInterstitial() {
    if (disabled) return false;
    if (cacheState == 2) return true;
    // Set before cacheInternal, because didCache and didFailToCache drop a report that arrives in
    // any state but 1, even one made during the call.
    cacheState = 1;
    cacheInternal();
    return false;
}

bool InterstitialManager::cacheIsReady() {
    return false;
}

void InterstitialManager::cacheInternal(float) {}

void InterstitialManager::cache(float) {
    if (disabled || cacheState != 0) return;
    cacheState = 1;
    cacheInternal();
}

void InterstitialManager::doCache() {
    if (!disabled) cacheInternal();
}

void InterstitialManager::cacheAfterDismiss(float) {
    // Forgets the cached ad even when disabled, so cache can start from idle once the slot is
    // enabled again.
    cacheState = 0;
    if (disabled) return;
    cacheState = 1;
    cacheInternal();
}

// Not part of any flow on this platform. Left as a bare state change it would strand a pending
// result callback (a reward never answered), so it ends the request the way the waiting time does.
void InterstitialManager::resetRewardedState() {
    if (rewardedState != 0) cancelRewardedWaiting();
}

void InterstitialManager::didCache() {
    if (cacheState != 1) return;
    cacheState = 2;
    post(DID_CACHE_NOTIFICATION);
    // Read after the notification, whose listeners run synchronously and may already have ended
    // the request.
    if (rewardedState != 2) return;
    cancelStep(REWARDED_WAITING_STEP);
    // Moved to 1 before showing, so that start, failure and dismissal reports made during the show
    // are accepted.
    rewardedState = 1;
    if (showInterstitial()) return;
    dismissCallback = nullptr;
    // The show may have settled the request itself; checking for 1 again avoids ending it twice.
    if (rewardedState == 1) {
        cancelStep(REWARDED_WAITING_STEP);
        finishRewardedRequest(InterstitialManagerRewardedResult::Failed);
    }
}

void InterstitialManager::didFailToCache() {
    if (cacheState != 1) return;
    cacheState = 0;
    post(DID_FAIL_TO_CACHE_NOTIFICATION);
    // A waiting request ends as Failed here, before the retry is armed, so its callback runs while
    // no new caching is scheduled by this report.
    if (rewardedState == 2) {
        dismissCallback = nullptr;
        cancelStep(REWARDED_WAITING_STEP);
        finishRewardedRequest(unfinishedResult());
    }
    if (retryOnFailure) runStepOnce(CACHE_STEP, static_cast<float>(retryDelay), &InterstitialManager::cache);
}

void InterstitialManager::didFailToShow() {
    if (cacheState == 2)
        runStepOnce(CACHE_AFTER_DISMISS_STEP, RECACHE_DELAY, &InterstitialManager::cacheAfterDismiss);
}

void InterstitialManager::didDismiss() {
    // A video that played to its end has already set the state to 0, so no second result is sent.
    // State 3 gives Dismissed, state 1 gives Failed, and either comes before the dismiss callback.
    if (rewardedState == 1 || rewardedState == 3) {
        cancelStep(REWARDED_WAITING_STEP);
        finishRewardedRequest(unfinishedResult());
    }
    // A rewarded instance caches again whatever its cache state; the other kind does so only if it
    // held a cached ad.
    if (rewarded || cacheState == 2) {
        runStepOnce(CACHE_AFTER_DISMISS_STEP, RECACHE_DELAY, &InterstitialManager::cacheAfterDismiss);
    }
    // Moved out and cleared before the call, so a callback that stores a new dismiss callback does
    // not have it wiped.
    DismissCallback onDismiss = std::move(dismissCallback);
    dismissCallback = nullptr;
    if (onDismiss) onDismiss();
}

void InterstitialManager::showRewardedInterstitial(bool, float, ResultCallback, DismissCallback) {}

void InterstitialManager::didStartPlayingRewardedVideo() {
    if (rewardedState == 1) rewardedState = 3;
}

void InterstitialManager::didFailToPlayRewardedVideo() {
    if (rewardedState != 1) return;
    dismissCallback = nullptr;
    cancelStep(REWARDED_WAITING_STEP);
    finishRewardedRequest(InterstitialManagerRewardedResult::Failed);
}

void InterstitialManager::didSuccessToPlayRewardedVideo() {
    // The dismiss callback is left in place here, for the dismissal that follows the reward.
    if (rewardedState != 3) return;
    cancelStep(REWARDED_WAITING_STEP);
    finishRewardedRequest(InterstitialManagerRewardedResult::Rewarded);
}

void InterstitialManager::cancelRewardedWaiting(float) {
    // While waiting, no show has been requested, so no dismissal is due and the callback is
    // dropped. In states 1 and 3 it stays for didDismiss.
    if (rewardedState == 2) dismissCallback = nullptr;
    cancelStep(REWARDED_WAITING_STEP);
    finishRewardedRequest(unfinishedResult());
}

void InterstitialManager::cancelRewardedTimout() {
    cancelStep(REWARDED_WAITING_STEP);
}

void InterstitialManager::startCacheTimeOut(float seconds) {
    cacheCheckPending = true;
    runStepOnce(CHECK_CACHE_STEP, seconds, &InterstitialManager::checkCacheLater);
}

void InterstitialManager::checkCacheLater(float) {
    cancelStep(CHECK_CACHE_STEP);
    if (!cacheCheckPending) return;
    // Disarmed before answering, so one arming gives at most one answer.
    cacheCheckPending = false;
    if (cacheIsReady()) {
        didCache();
    } else {
        didFailToCache();
    }
}

void InterstitialManager::notifyClose() {
    post(DID_FINISH_NOTIFICATION);
}

void InterstitialManager::notifyClick() {
    post(DID_FINISH_AND_WILL_CLOSE_APP_NOTIFICATION);
}

void InterstitialManager::notifyCloseAndDidHide() {
    post(DID_FINISH_AND_CLOSE_AD_NOTIFICATION);
}

void InterstitialManager::post(const char* name) {
    eng::EventDispatcher::instance()->dispatchCustomEvent(name, static_cast<InterstitialManager*>(this));
}

void InterstitialManager::finishRewardedRequest(InterstitialManagerRewardedResult result) {
    // The callback is taken out and the state reset before it runs, so it can begin another
    // request without that one being cleared afterwards.
    ResultCallback onResult = std::move(resultCallback);
    resultCallback = nullptr;
    rewardedState = 0;
    if (onResult) onResult(result);
}

InterstitialManagerRewardedResult InterstitialManager::unfinishedResult() const {
    // Depends on the live state, so it must be evaluated before finishRewardedRequest resets it to
    // 0; passing it as the argument does that.
    return rewardedState == 3 ? InterstitialManagerRewardedResult::Dismissed
                              : InterstitialManagerRewardedResult::Failed;
}

void InterstitialManager::runStepOnce(const char* key, float seconds,
                                      void (InterstitialManager::*step)(float)) {
    ad_step_timer::runOnce(this, key, seconds, [this, step] { (this->*step)(0.0f); });
}

void InterstitialManager::cancelStep(const char* key) {
    ad_step_timer::cancel(this, key);
}
