/*
 * Gathers the six launch texts, each from its environment variable or else the build's setting,
 * and keeps one process-wide set of them. The set is filled on first access, whether that is a
 * read or a replacement, so a later change of the environment is not seen in it.
 */
#include "services/publisher/PublisherKeys.h"

#include "core/settings/BuildSettings.h"

namespace {

// Never freed: read by the launch at any point of the run.
PublisherKeys& configuredKeys() {
    static auto* keys = new PublisherKeys(PublisherKeys::fromBuildAndEnvironment());
    return *keys;
}

}  // namespace

PublisherKeys PublisherKeys::fromBuildAndEnvironment() {
    using BuildSettings::valueOrEnvironment;
    PublisherKeys keys;
    keys.attributionAppToken =
        valueOrEnvironment("GAME_ATTRIBUTION_APP_TOKEN", BuildSettings::attributionAppToken());
    keys.analyticsGameKey = valueOrEnvironment("GAME_ANALYTICS_GAME_KEY", BuildSettings::analyticsGameKey());
    keys.analyticsSecretKey =
        valueOrEnvironment("GAME_ANALYTICS_SECRET_KEY", BuildSettings::analyticsSecretKey());
    keys.otherAdUnit = valueOrEnvironment("GAME_OTHER_AD_UNIT", BuildSettings::otherAdUnit());
    keys.interstitialAdUnit =
        valueOrEnvironment("GAME_INTERSTITIAL_AD_UNIT", BuildSettings::interstitialAdUnit());
    keys.rewardedAdUnit = valueOrEnvironment("GAME_REWARDED_AD_UNIT", BuildSettings::rewardedAdUnit());
    return keys;
}

const PublisherKeys& PublisherKeys::configured() {
    return configuredKeys();
}

// Assigns into the one existing object, so references already handed out by `configured()` show
// the new values.
void PublisherKeys::setConfigured(const PublisherKeys& keys) {
    configuredKeys() = keys;
}
