/*
 * Reads the launch values through BuildSettings::valueOrEnvironment, so the key and the links
 * follow the same override rule.
 */
#include "app/launch/LaunchConfiguration.h"

#include "core/settings/BuildSettings.h"

namespace LaunchConfiguration {

std::string contentServiceKey() {
    return BuildSettings::valueOrEnvironment("GAME_CONTENT_SERVICE_KEY", BuildSettings::contentServiceKey());
}

std::vector<std::string> privacyLinks() {
    std::vector<std::string> links;
    for (const BuildSettings::PrivacyLinkSetting& link : BuildSettings::privacyLinks()) {
        std::string address = BuildSettings::valueOrEnvironment(link.variable, link.built);
        // Three settings of which the second comes out empty give two links, still in order.
        if (!address.empty()) links.push_back(std::move(address));
    }
    return links;
}

}  // namespace LaunchConfiguration
