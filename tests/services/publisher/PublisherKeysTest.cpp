/*
 * Checks where the publisher keys come from and that they stay out of the log. A table ties each
 * environment variable to its build getter, expected build value and field in PublisherKeys, and
 * one test runs through it with the variable unset, empty and set. The other tests replace the
 * configured keys, which the whole process shares, and put the original set back afterwards. The
 * last one takes a bridge through set-up and a foreground cycle, then searches each captured log
 * line for each key.
 */
#include "core/settings/BuildSettings.h"
#include "services/publisher/PublisherKeys.h"
#include "tests/services/publisher/BridgeFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using bridge_test::Bridge;

// One row of the table for one key; a key without a row is not covered by the table test.
struct Setting {
    const char* variable;
    const char* (*built)();
    const char* expected;
    // A pointer to member, so one loop can read a different key in each round with
    // `keys.*setting.field`.
    std::string PublisherKeys::*field;
};

// The variable, getter, expected value and field in a row must belong to the same key: with a
// wrong field, the value set through the variable would turn up elsewhere and the row would fail.
const Setting kSettings[] = {
    {"GAME_ATTRIBUTION_APP_TOKEN", &BuildSettings::attributionAppToken, EXPECTED_GAME_ATTRIBUTION_APP_TOKEN,
     &PublisherKeys::attributionAppToken},
    {"GAME_ANALYTICS_GAME_KEY", &BuildSettings::analyticsGameKey, EXPECTED_GAME_ANALYTICS_GAME_KEY,
     &PublisherKeys::analyticsGameKey},
    {"GAME_ANALYTICS_SECRET_KEY", &BuildSettings::analyticsSecretKey, EXPECTED_GAME_ANALYTICS_SECRET_KEY,
     &PublisherKeys::analyticsSecretKey},
    {"GAME_OTHER_AD_UNIT", &BuildSettings::otherAdUnit, EXPECTED_GAME_OTHER_AD_UNIT, &PublisherKeys::otherAdUnit},
    {"GAME_INTERSTITIAL_AD_UNIT", &BuildSettings::interstitialAdUnit, EXPECTED_GAME_INTERSTITIAL_AD_UNIT,
     &PublisherKeys::interstitialAdUnit},
    {"GAME_REWARDED_AD_UNIT", &BuildSettings::rewardedAdUnit, EXPECTED_GAME_REWARDED_AD_UNIT,
     &PublisherKeys::rewardedAdUnit},
};

// Each key is its own build entry, replaced by its own variable when that is set and not empty.
TEST(PublisherKeysTest, EachKeyComesFromItsBuildEntryOrItsOwnVariable) {
    for (const Setting& setting : kSettings) {
        SCOPED_TRACE(setting.variable);
        EXPECT_STREQ(setting.built(), setting.expected);
        const char* inherited = std::getenv(setting.variable);
        // Copied at once, because the text getenv points to may change or vanish with the setenv
        // and unsetenv calls below.
        const std::string saved = inherited ? inherited : "";

        unsetenv(setting.variable);
        EXPECT_EQ(PublisherKeys::fromBuildAndEnvironment().*setting.field, setting.expected);
        // Set but empty has to behave like unset, so the build entry is expected a second time.
        setenv(setting.variable, "", 1);
        EXPECT_EQ(PublisherKeys::fromBuildAndEnvironment().*setting.field, setting.expected);
        // Contains the variable's own name, such as "value-of-GAME_OTHER_AD_UNIT", so it differs
        // in each round and is recognisable if it turns up in another field.
        const std::string mine = std::string("value-of-") + setting.variable;
        setenv(setting.variable, mine.c_str(), 1);
        const PublisherKeys keys = PublisherKeys::fromBuildAndEnvironment();
        EXPECT_EQ(keys.*setting.field, mine);
        // No other key reads this variable.
        for (const Setting& other : kSettings) {
            if (&other != &setting) {
                EXPECT_NE(keys.*other.field, mine) << other.variable;
            }
        }

        // Restores the exact earlier state for later tests: a variable that was unset is removed
        // again, not left behind as empty.
        if (inherited) {
            setenv(setting.variable, saved.c_str(), 1);
        } else {
            unsetenv(setting.variable);
        }
    }
}

// setConfigured replaces the whole set and merges nothing: the interstitial unit, not filled in on
// `replaced`, reads as empty afterwards.
TEST(PublisherKeysTest, TheLaunchOrATestReplacesTheConfiguredKeys) {
    const PublisherKeys original = PublisherKeys::configured();
    PublisherKeys replaced;
    replaced.rewardedAdUnit = "replaced";
    PublisherKeys::setConfigured(replaced);
    EXPECT_EQ(PublisherKeys::configured().rewardedAdUnit, "replaced");
    EXPECT_EQ(PublisherKeys::configured().interstitialAdUnit, "");
    PublisherKeys::setConfigured(original);
}

// Distinctive values, handed over as the launch does, then a whole set-up and foreground cycle with
// the mediation ready (so that it would request ads): no log line shows any of them.
TEST_F(Bridge, TheKeysAreNeverLogged) {
    PublisherKeys keys;
    keys.attributionAppToken = "zq7token4x9w";
    keys.analyticsGameKey = "a1b2c3d4e5f60718293a4b5c6d7e8f90";
    keys.analyticsSecretKey = "f00dfacecafebeef0123456789abcdef01234567";
    keys.otherAdUnit = "0a1b2c3d4e5f6071";
    keys.interstitialAdUnit = "1b2c3d4e5f607182";
    keys.rewardedAdUnit = "2c3d4e5f60718293";
    const PublisherKeys original = PublisherKeys::configured();
    PublisherKeys::setConfigured(keys);

    // Starts before setKeys, so the handing over of the keys is searched as well.
    eng::LogCapture log;
    bridge->setKeys(PublisherKeys::configured());
    // These checks show that all six values did reach the bridge; otherwise a silent log would
    // prove nothing.
    EXPECT_EQ(bridge->otherAdUnit, keys.otherAdUnit);
    EXPECT_EQ(bridge->interstitialAdUnit, keys.interstitialAdUnit);
    EXPECT_EQ(bridge->rewardedAdUnit, keys.rewardedAdUnit);
    EXPECT_EQ(bridge->attributionAppToken, keys.attributionAppToken);
    EXPECT_EQ(bridge->analyticsGameKey, keys.analyticsGameKey);
    EXPECT_EQ(bridge->analyticsSecretKey, keys.analyticsSecretKey);
    bridge->setDisableCrossPromo(false);
    bridge->initialize();
    bridge->setDisableBanner(false);
    bridge->setDisableInterstitials(false);
    // Possible only after initialize, which makes the instance, and needed before
    // maxAdsDidInitialize so that the following steps find the mediation ready.
    interstitial->ready = true;
    bridge->maxAdsDidInitialize();
    bridge->showGDPRSettings();
    bridge->applicationWillEnterForeground();
    bridge->applicationDidBecomeActive();
    bridge->trackStartPlaying();
    bridge->trackStopPlaying();
    step(300);  // the mediation's timers
    // Called directly, so both managers go through their request code whatever the timers did
    // before.
    interstitial->cacheInternal();
    rewarded->cacheInternal();
    // Put back before the checks; the local `keys` still holds the values to search for.
    PublisherKeys::setConfigured(original);

    EXPECT_GT(log.lines().size(), 0u);  // the cycle does log (the mediation's requests)
    for (const std::string& line : log.lines()) {
        for (const std::string* secret : {&keys.attributionAppToken, &keys.analyticsGameKey, &keys.analyticsSecretKey,
                                          &keys.otherAdUnit, &keys.interstitialAdUnit, &keys.rewardedAdUnit}) {
            EXPECT_EQ(line.find(*secret), std::string::npos) << line;
        }
    }
}

}  // namespace
