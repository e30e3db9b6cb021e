#pragma once

#include "engine/base/Types.h"
#include "services/ads/BannerManager.h"

#include <string>

class MaxAdsManager;

// The ad mediation's banner slot. It creates a banner only once its interstitial manager's ready flag
// is set, asking again every 5.0 s until then; no mediation is bound on this platform, so nothing
// makes it ready and nothing creates the shared instance.
class MaxAdsBannerManager : public BannerManager {
  public:
    static constexpr const char* DID_REQUEST_BANNER_NOTIFICATION = "MaxAds_Manager_did_request_banner";
    static constexpr const char* DID_VIEW_BANNER_NOTIFICATION = "MaxAds_Manager_did_view_banner";
    static constexpr const char* DID_CLICK_BANNER_NOTIFICATION = "MaxAds_Manager_did_click_banner";
    // The retry while the manager is not ready; its own timer, untouched by the refresh's cancels.
    static constexpr const char* CREATE_BANNER_STEP = "createBanner";
    static constexpr float NOT_READY_DELAY = 5.0f;

    // The process-lifetime instance, made on first use, retained and never released.
    static MaxAdsBannerManager* sharedInstance();
    // A new instance (fields zero or empty, colour the engine's default, then `init`), autoreleased;
    // null when `init` fails.
    static MaxAdsBannerManager* create();

    // The interstitial manager whose ready flag gates banner creation; not owned.
    void initialize(MaxAdsManager* interstitialManager);
    // Stored for the platform binding.
    void configure(const std::string& unit, bool configuredFlag, const eng::Color4F& color);

    // Not ready (or no manager): again after 5.0 s. Ready: the request would go to the binding (none:
    // one log line). The argument is ignored.
    void createBanner(float dt = 0.0f) override;
    // The binding's own forms: nothing here.
    void createBanner(const std::string& unit, bool bannerFlag, const eng::Color4F& color);
    void clearBanner() override;

    // The binding's callbacks. Load: "did request" then "did view"; click: "did click"; expand and
    // collapse: the base's present and hide notifications; the others do nothing.
    void callbackDidLoadAd();
    void callbackDidClickAd();
    void callbackDidExpandAd();
    void callbackDidCollapseAd();
    void callbackDidFailToLoadAd(int errorCode);
    void callbackDidDisplayAd();
    void callbackDidHideAd();
    void callbackDidFailToDisplayAd(int errorCode);

    MaxAdsManager* manager = nullptr;
    std::string adUnit;
    bool flag = false;
    eng::Color4F backgroundColor;
};
