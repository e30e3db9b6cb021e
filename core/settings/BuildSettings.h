#pragma once

#include <string>
#include <vector>

// The values chosen when the game is built: CMake cache entries (core/CMakeLists.txt) compiled into
// one generated source. Keys and addresses live there, never in the code; each has an environment
// variable of the same name that replaces it at run time. Values are never logged.
namespace BuildSettings {

// The services API key (cache entry and variable GAME_SERVICE_API_KEY).
const char* serviceApiKey();

// The publisher bridge's service keys and ad-mediation unit identifiers, each empty unless the
// build sets its cache entry (and variable) of the same upper-case name.
const char* attributionAppToken();  // GAME_ATTRIBUTION_APP_TOKEN
const char* analyticsGameKey();     // GAME_ANALYTICS_GAME_KEY
const char* analyticsSecretKey();   // GAME_ANALYTICS_SECRET_KEY
const char* otherAdUnit();          // GAME_OTHER_AD_UNIT
const char* interstitialAdUnit();   // GAME_INTERSTITIAL_AD_UNIT
const char* rewardedAdUnit();       // GAME_REWARDED_AD_UNIT

// The connect page's addresses and the publisher's name (the website row's title), each empty
// unless the build sets its cache entry (and variable) of the same upper-case name.
const char* connectFacebookUrl();   // GAME_CONNECT_FACEBOOK_URL
const char* connectInstagramUrl();  // GAME_CONNECT_INSTAGRAM_URL
const char* connectTwitterUrl();    // GAME_CONNECT_TWITTER_URL
const char* connectYoutubeUrl();    // GAME_CONNECT_YOUTUBE_URL
const char* connectWebsiteUrl();    // GAME_CONNECT_WEBSITE_URL
const char* publisherName();        // GAME_PUBLISHER_NAME

// The content service's key, handed to the content manager at every activation
// (GAME_CONTENT_SERVICE_KEY); empty unless the build sets it.
const char* contentServiceKey();

// The consent popup's privacy-policy pages: one per partner, in the order the popup lists them,
// each with its environment variable (GAME_PRIVACY_URL_<PARTNER>) and its built value (empty unless
// the build sets it).
struct PrivacyLinkSetting {
    const char* partner;
    const char* variable;
    const char* built;
};
const std::vector<PrivacyLinkSetting>& privacyLinks();

// The environment variable when it is set and not empty, else the built value.
std::string valueOrEnvironment(const char* variable, const char* built);

}  // namespace BuildSettings
