#pragma once

#include "engine/base/Ref.h"

#include <cstdint>

// Keeps one banner ad slot of the ad mediation alive: creates the banner, notes when it is displayed,
// refreshes it after the refresh delay and recreates it after failures. Subclasses create and clear
// the real banner (`createBanner`, `clearBanner`); the platform binding reports `didDisplay` /
// `didFailToDisplay` on the main thread.
//
// State: 0 idle, 1 loading, 2 displayed. Its one timer (`REFRESH_STEP`) is a keyed one-shot on the
// manager that runs `refresh`; arming it while pending replaces it, cancelling removes it.
// Notifications are posted synchronously on the engine's dispatcher with the manager (a
// `BannerManager*`) as user data.
class BannerManager : public eng::Ref {
  public:
    static constexpr const char* WILL_PRESENT_AD_NOTIFICATION = "banner_manager_will_present_ad_notification";
    static constexpr const char* DID_HIDE_AD_NOTIFICATION = "banner_manager_did_hide_ad_notification";
    static constexpr const char* REFRESH_STEP = "refresh";
    // Seconds before a banner that failed while loading is tried again (also `resetRefreshDelay(false)`).
    static constexpr float RETRY_DELAY = 60.0f;

    ~BannerManager() override;
    // Answers true.
    virtual bool init();
    // Both do nothing here. The argument is ignored.
    virtual void clearBanner();
    virtual void createBanner(float dt = 0.0f);

    // True: cancels the refresh, idle, clears the banner (held idle until `createCurrentBanner`).
    void setDisableBanner(bool disable);
    void resetState();
    // Cancels the refresh.
    void clearRefreshDelay();
    // Re-arms the refresh with the stored refresh delay, or with 60.0 s.
    void resetRefreshDelay(bool useStoredDelay);
    // The timer's step: clears and recreates the banner unless disabled or loading. Argument ignored.
    void refresh(float dt = 0.0f);
    // Enabled and idle: loading, `createBanner`.
    void createCurrentBanner();
    void didDisplay();
    void didFailToDisplay();

    void notifyPresentAd();
    void notifyHideAd();

    // Seconds from a displayed banner to its refresh; 0 and never set on this platform.
    float refreshDelay = 0.0f;
    int32_t state = 0;
    bool disabled = false;

  protected:
    void post(const char* name);

  private:
    void startRefresh(float seconds);
    void cancelRefresh();
    // Enabled and idle: loading, `createBanner`.
    void createWhenIdle();
};
