/*
 * Checks where ConnectPages takes its six texts from: the build's value, unless an environment
 * variable of the same entry holds a non-empty text. One table ties each variable to its build
 * function, the configured text and the field it fills, and the test walks that table once per
 * state to prepare the environment and once more to compare the result.
 */
#include "app/connect/ConnectPages.h"
#include "core/settings/BuildSettings.h"
#include "tests/app/popups/ScopedVariables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The six build entries, their variables and the fields they fill.
struct Setting {
    const char* variable;
    const char* (*built)();
    const char* configured;  // what the build was configured with
    // A pointer to member, so that one loop can read the matching field of whichever ConnectPages
    // it is given.
    std::string ConnectPages::*field;
};

const Setting kSettings[] = {
    {"GAME_CONNECT_FACEBOOK_URL", &BuildSettings::connectFacebookUrl, EXPECTED_GAME_CONNECT_FACEBOOK_URL,
     &ConnectPages::facebook},
    {"GAME_CONNECT_INSTAGRAM_URL", &BuildSettings::connectInstagramUrl, EXPECTED_GAME_CONNECT_INSTAGRAM_URL,
     &ConnectPages::instagram},
    {"GAME_CONNECT_TWITTER_URL", &BuildSettings::connectTwitterUrl, EXPECTED_GAME_CONNECT_TWITTER_URL,
     &ConnectPages::twitter},
    {"GAME_CONNECT_YOUTUBE_URL", &BuildSettings::connectYoutubeUrl, EXPECTED_GAME_CONNECT_YOUTUBE_URL,
     &ConnectPages::youtube},
    {"GAME_CONNECT_WEBSITE_URL", &BuildSettings::connectWebsiteUrl, EXPECTED_GAME_CONNECT_WEBSITE_URL,
     &ConnectPages::website},
    {"GAME_PUBLISHER_NAME", &BuildSettings::publisherName, EXPECTED_GAME_PUBLISHER_NAME,
     &ConnectPages::publisherName},
};

// Unset or empty variables leave the build's values; set ones replace them, each only its own
// field.
TEST(ConnectPagesTest, EachFieldIsItsBuildEntryUnlessItsOwnVariableIsSet) {
    for (const char* state : {"unset", "empty", "set"}) {
        SCOPED_TRACE(state);
        // Made anew for each state, so no pass works with the object of the one before.
        shell_test::ScopedVariables variables;
        for (const Setting& setting : kSettings) {
            if (std::string(state) == "unset") variables.unset(setting.variable);
            if (std::string(state) == "empty") variables.set(setting.variable, "");
            // Each value names its own variable, so a field filled from a neighbour's variable
            // would show up in the comparison.
            if (std::string(state) == "set")
                variables.set(setting.variable, std::string("from ") + setting.variable);
        }
        const ConnectPages pages = ConnectPages::fromBuildAndEnvironment();
        for (const Setting& setting : kSettings) {
            SCOPED_TRACE(setting.variable);
            // Holds in all three states: a variable changes the resulting page and never the build
            // entry itself.
            EXPECT_STREQ(setting.built(), setting.configured);
            const std::string expected =
                std::string(state) == "set" ? std::string("from ") + setting.variable : setting.configured;
            EXPECT_EQ(pages.*setting.field, expected);
        }
    }
}

}  // namespace
