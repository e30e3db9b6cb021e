#pragma once

#include <string>

// The values chosen when the game is built: CMake cache entries (core/CMakeLists.txt) compiled into
// one generated source. Keys and addresses live there, never in the code; each has an environment
// variable of the same name that replaces it at run time. Values are never logged.
namespace BuildSettings {

// The services API key (cache entry and variable GAME_SERVICE_API_KEY).
const char* serviceApiKey();

// The environment variable when it is set and not empty, else the built value.
std::string valueOrEnvironment(const char* variable, const char* built);

}  // namespace BuildSettings
