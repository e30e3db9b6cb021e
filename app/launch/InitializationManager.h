#pragma once

// Brings the managers up behind the splash, in a fixed order, and turns the application's
// activation, background and foreground hooks into the notifications the screens observe.
// Main thread only.
class InitializationManager {
  public:
    static constexpr const char* DID_BECOME_ACTIVE_NOTIFICATION = "application_did_become_active";
    static constexpr const char* DID_ENTER_BACKGROUND_NOTIFICATION = "application_did_enter_background";
    static constexpr const char* WILL_ENTER_FOREGROUND_NOTIFICATION = "application_will_enter_foreground";

    // The process's manager, made on first use with both flags set and never destroyed.
    static InitializationManager* sharedInstance();
    // A fresh manager (both flags set) for the next launch in the same process. Tests only.
    static void resetSharedInstance();

    // The launch sequence: screen metrics, shop bundles, the world manager and its load, the
    // settings with their ad switches and placements, the three interstitial placements, the consent
    // partners, the publisher bridge's keys, the rate prompt; then `launching` is cleared and the
    // became-active step runs, which posts "application_did_become_active".
    void launch();
    // Nothing while launching; the music started again from its beginning except at the first
    // activation; the content configuration asked for; "application_did_become_active".
    void didBecomeActive();
    // The music stopped (not paused), then "application_did_enter_background".
    void didEnterBackground();
    // One opening counted by the publisher bridge, then "application_will_enter_foreground".
    void willEnterForeground();

    // The launch sequence has not finished.
    bool launching = true;
    // The next activation is the first of the run.
    bool firstActivation = true;

  private:
    InitializationManager() = default;
};
