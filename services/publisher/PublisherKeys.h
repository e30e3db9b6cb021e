#pragma once

#include <string>

// The six texts the publisher bridge is given at launch: the services' keys and the ad mediation's
// unit identifiers. They are settings of the build (`BuildSettings`, empty unless the build sets
// them), each replaced at run time by its environment variable, and they are secrets: never logged
// or shown. Nothing on this platform sends them anywhere.
struct PublisherKeys {
    std::string attributionAppToken;  // $GAME_ATTRIBUTION_APP_TOKEN: 12 lower-case letters and digits
    std::string analyticsGameKey;     // $GAME_ANALYTICS_GAME_KEY: 32 hexadecimal digits
    std::string analyticsSecretKey;   // $GAME_ANALYTICS_SECRET_KEY: 40 hexadecimal digits
    std::string otherAdUnit;          // $GAME_OTHER_AD_UNIT: 16 hexadecimal digits
    std::string interstitialAdUnit;   // $GAME_INTERSTITIAL_AD_UNIT: 16 hexadecimal digits
    std::string rewardedAdUnit;       // $GAME_REWARDED_AD_UNIT: 16 hexadecimal digits

    // Each variable when it is set and not empty, else the build's value, read now.
    static PublisherKeys fromBuildAndEnvironment();
    // What the launch hands to the bridge: read once, at the first call; `setConfigured` replaces
    // it (the launch and the tests).
    static const PublisherKeys& configured();
    static void setConfigured(const PublisherKeys& keys);
};
