#pragma once

#include "services/ads/InterstitialManager.h"

#include <string>

class MaxAdsManagerInitializationDelegate;

// The ad mediation's interstitial state machine, twice per process: the interstitial instance and the
// rewarded instance (which caches again after every dismissal). Caching waits for the mediation's
// ready flag, that of the ready owner when one is set (the publisher bridge gives the rewarded
// instance the interstitial one). No mediation is bound on this platform: nothing sets `ready`, so a
// cache request waits in the caching state and asks again every 3.0 s.
class MaxAdsManager : public InterstitialManager {
  public:
    // Seconds between cache requests while the mediation is not ready.
    static constexpr float NOT_READY_DELAY = 3.0f;
    // Written true by both consent operations: the privacy choice was passed on.
    static constexpr const char* DID_UPDATE_PRIVACY_SETTINGS_KEY = "MAX_DID_UPDATE_PRIVACY_SETTINGS_KEY";

    // The process-lifetime instances, made on first use, retained and never released.
    static MaxAdsManager* sharedInstance();
    // Its `rewarded` flag is set at creation; the publisher bridge sets its ready owner.
    static MaxAdsManager* sharedInstanceRewarded();
    // A new instance (fields zero or empty, then `init`), autoreleased; null when `init` fails.
    static MaxAdsManager* create();

    // The mediation's ad-unit identifier. The flag is not used.
    void initialize(const std::string& adUnit);
    void initialize(const std::string& adUnit, bool flag);

    // Not ready: `cache` again after 3.0 s. Ready and disabled: `didFailToCache`. Ready and enabled:
    // the request would go to the binding (none: one log line, the state stays caching).
    void cacheInternal(float dt = 0.0f) override;
    // Runs the base operation and answers false.
    bool showInterstitial() override;

    // Pass the player's advertising consent to the mediation: both store the key above true in the
    // shared key-value store.
    static void grandConsent();
    static void revokeConsent();

    // Whether the instance whose flag gates caching (the ready owner, else this one) is ready.
    bool isMediationReady() const;

    // Set by the platform binding when the mediation has initialised.
    bool ready = false;
    bool consentNotRequired = false;
    // Not owned; null: the instance's own flag counts.
    MaxAdsManager* readyOwner = nullptr;
    // Not owned.
    MaxAdsManagerInitializationDelegate* initializationDelegate = nullptr;
    std::string adUnit;
};
