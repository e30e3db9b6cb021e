#pragma once

#include "engine/base/Ref.h"
#include "services/ads/InterstitialManagerRewardedResult.h"
#include "services/ads/StackableStartStopDelegate.h"

#include <cstdint>
#include <functional>

// The state machine of one full-screen ad slot of the ad mediation: whether an ad is cached, caching
// again after failures and dismissals, and a rewarded request from the show request to its result.
//
// The platform binding of a mediation SDK drives it through the operations whose names begin with
// "did" (main thread only) and plugs its ad requests into `cacheInternal` / `cacheIsReady`; none is
// bound on this platform, so nothing reports a cached or dismissed ad and no rewarded request starts.
//
// Cache state: 0 idle, 1 caching, 2 cached. Rewarded state: 0 none, 1 show requested, 2 waiting for a
// cached ad (entered only by a binding: it sets the state, both callbacks and arms the
// `REWARDED_WAITING_STEP` timer), 3 playing. Every end of a rewarded request calls the result callback
// exactly once and clears it.
//
// Delayed steps are keyed one-shot timers on the manager (the `*_STEP` names); arming a pending step
// replaces it. Notifications are posted synchronously on the engine's dispatcher with the manager
// (an `InterstitialManager*`) as user data.
class InterstitialManager : public eng::Ref, public StackableStartStopDelegate {
  public:
    using ResultCallback = std::function<void(InterstitialManagerRewardedResult)>;
    using DismissCallback = std::function<void()>;

    static constexpr const char* DID_CACHE_NOTIFICATION = "interstitial_manager_did_cache_notification";
    static constexpr const char* DID_FAIL_TO_CACHE_NOTIFICATION =
        "interstitial_manager_did_fail_to_cache_notification";
    static constexpr const char* DID_FINISH_NOTIFICATION = "interstitial_manager_did_finish_notification";
    static constexpr const char* DID_FINISH_AND_WILL_CLOSE_APP_NOTIFICATION =
        "interstitial_manager_did_finish_and_will_close_app_notification";
    static constexpr const char* DID_FINISH_AND_CLOSE_AD_NOTIFICATION =
        "interstitial_manager_did_finish_and_close_ad_notification";

    // Timer keys: `cache` after a failed cache (and in subclasses while not ready), `cacheAfterDismiss`
    // after a failed show or a dismissal, the deferred cache check, and the rewarded waiting time.
    static constexpr const char* CACHE_STEP = "cache";
    static constexpr const char* CACHE_AFTER_DISMISS_STEP = "cacheAfterDismiss";
    static constexpr const char* CHECK_CACHE_STEP = "checkCacheLater";
    static constexpr const char* REWARDED_WAITING_STEP = "cancelRewardedWaiting";
    // Seconds before caching again after a failed show or a dismissal.
    static constexpr float RECACHE_DELAY = 2.0f;

    ~InterstitialManager() override;
    // Cache and rewarded states 0, retry delay 3.0 s; answers true.
    virtual bool init();
    // Disabled: false. Cached: true. Otherwise starts caching and answers false.
    virtual bool showInterstitial();
    // Whether the binding holds a loaded ad; false here.
    virtual bool cacheIsReady();
    // Where the binding requests an ad; nothing here. The argument is ignored.
    virtual void cacheInternal(float dt = 0.0f);

    bool canShowInterstitial() const { return !disabled; }
    // Starts caching when enabled and idle (the direct and the scheduled way). The argument is ignored.
    void cache(float dt = 0.0f);
    // Asks for an ad unless disabled, leaving the cache state alone.
    void doCache();
    // Back to idle, then caching unless disabled. The argument is ignored.
    void cacheAfterDismiss(float dt = 0.0f);
    void resetState() { cacheState = 0; }
    // Ends a pending rewarded request as the waiting time's end would (see the .cpp), then state 0.
    void resetRewardedState();

    // The binding's reports.
    void didCache();
    void didFailToCache();
    void didFailToShow();
    void didDismiss();

    // Would start a rewarded request; no binding enters the waiting state here, so it does nothing and
    // calls neither callback. `waitingTime` in seconds.
    void showRewardedInterstitial(bool flag, float waitingTime, ResultCallback onResult,
                                  DismissCallback onDismiss);
    void didStartPlayingRewardedVideo();
    void didFailToPlayRewardedVideo();
    void didSuccessToPlayRewardedVideo();
    // The waiting timer's step: ends the request (1 while playing, else 2). The argument is ignored.
    void cancelRewardedWaiting(float dt = 0.0f);
    // Cancels the waiting timer only.
    void cancelRewardedTimout();

    // Arms a check of `cacheIsReady` after `seconds`, answered through `didCache` / `didFailToCache`.
    void startCacheTimeOut(float seconds);
    // The check's step: cancels its timer and, when armed, disarms and answers. The argument is ignored.
    void checkCacheLater(float dt = 0.0f);

    // Post the three finish notifications (nothing calls them on this platform).
    void notifyClose();
    void notifyClick();
    void notifyCloseAndDidHide();

    // The binding's waiting layer and error alert: nothing on this platform.
    void showWaitingLayer() {}
    void hideWaitingLayer() {}
    void showErrorAlert() {}

    // Set by the publisher bridge's switches: a disabled manager never caches or shows.
    bool disabled = false;
    // The rewarded instance caches again after every dismissal.
    bool rewarded = false;
    // Seconds before caching again after a failed cache.
    double retryDelay = 0.0;
    bool retryOnFailure = false;
    int32_t cacheState = 0;
    int32_t rewardedState = 0;
    // Called once when the ad is dismissed; dropped unseen when a rewarded request fails before showing.
    DismissCallback dismissCallback;
    ResultCallback resultCallback;
    // Armed by `startCacheTimeOut`.
    bool cacheCheckPending = false;

  protected:
    void post(const char* name);
    // Clears the result callback and the rewarded state, then calls the callback (if any) once.
    void finishRewardedRequest(InterstitialManagerRewardedResult result);
    // The result of a request ended before its video finished: 1 while playing, else 2.
    InterstitialManagerRewardedResult unfinishedResult() const;
    void runStepOnce(const char* key, float seconds, void (InterstitialManager::*step)(float));
    void cancelStep(const char* key);
};
