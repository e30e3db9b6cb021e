#pragma once

#include <string>
#include <vector>

namespace eng {
class SettingsStore;
}  // namespace eng

// The player's two privacy consents (analytics, advertising), kept in the key-value store, with
// the material the consent popup lists (application name, partners, privacy pages) and the rule
// that shows the consent-not-granted banner. Both consents count as given until the player turns
// one off; a missing key reads as true. Main thread only.
class GDPRManager {
  public:
    static constexpr const char* ANALYTICS_ENABLED_KEY = "ANALYTICS_ENABLED_KEY";
    static constexpr const char* ADVERTISING_ENABLED_KEY = "ADVERTISING_ENABLED_KEY";
    // Posted by the consent popup whenever it closes; banners re-evaluate their visibility on it.
    static constexpr const char* DID_UPDATE_SETTINGS_NOTIFICATION =
        "varo_GDPR_did_update_settings_notifcation";

    // The process-lifetime manager over the shared key-value store, created on first use.
    static GDPRManager* sharedInstance();

    // Reads both consents from the store (absent: true). The store must outlive the manager.
    explicit GDPRManager(eng::SettingsStore& store);
    GDPRManager(const GDPRManager&) = delete;
    GDPRManager& operator=(const GDPRManager&) = delete;

    // Set the field only: nothing is stored, nothing is posted, no banner changes.
    void setAnalyticsEnabled(bool enabled) { analyticsEnabled = enabled; }
    void setAdvertisingEnabled(bool enabled) { advertisingEnabled = enabled; }
    // Stores the analytics consent, then the advertising consent.
    void synchronizeSettings();

    // False while consent rules do not apply; otherwise true when either consent is off.
    bool shouldDisplayContentNotGrantedBanner() const;

    // (The banner that scenes add is a widget, `GDPRManagerBanner::addNotGrantedBannerToScene` in
    // ui/; the consent settings open through the publisher bridge, `VaroManager::showGDPRSettings`.)

    std::string applicationName;
    std::vector<std::string> analyticsPartners;
    std::vector<std::string> advertisingPartners;
    // Privacy-policy addresses, one line each on the popup's settings page.
    std::vector<std::string> privacyLinks;
    // The ad-mediation layer said consent rules do not apply to this player: no banner.
    bool consentNotRequired = false;
    // Content height of the most recently added banner, in points; 0 until one is added.
    float bannerHeight = 0.0f;
    bool advertisingEnabled = true;
    bool analyticsEnabled = true;

    static GDPRManager* _instance;

  private:
    eng::SettingsStore* store_;
};
