#pragma once

#include <string>
#include <vector>

// What the launch hands over from the build's settings: the content service's key and the consent
// popup's privacy-policy pages. Each build value is replaced by its environment variable when that
// is set and not empty. Secrets: never logged.
namespace LaunchConfiguration {

// $GAME_CONTENT_SERVICE_KEY, else the build's value (empty unless set).
std::string contentServiceKey();
// The configured privacy-policy pages in the partners' order; an unset one is left out, so with
// none configured the list is empty.
std::vector<std::string> privacyLinks();

}  // namespace LaunchConfiguration
