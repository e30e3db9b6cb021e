/*
 * Turns raw response headers into a map, keeps a response's validators in a settings store, and
 * builds request header lines from them. Data makes a round trip: saveHTTPResponseHeaders stores
 * Last-Modified and Etag under two keys chosen by the caller, and headersForJsonContentType must
 * be given the same keys later to make the request conditional. The API key is one string shared
 * by the whole process and read when the lines are built. The overloads without a store argument
 * use the shared store.
 */
#include "core/utils/ApplicationUtils.h"

#include "core/settings/BuildSettings.h"
#include "engine/net/Uri.h"
#include "engine/platform/SettingsStore.h"

#include <cstdlib>

ApplicationUtils::HeaderMap ApplicationUtils::httpHeaders(const std::vector<char>* headerBytes) {
    HeaderMap headers;
    if (!headerBytes) return headers;
    std::string line;
    for (char byte : *headerBytes) {
        // Either CR or LF ends a line. The LF of a CRLF pair therefore closes an empty line, which
        // has no colon and is passed over, as is a status line such as "HTTP/1.1 200 OK".
        if (byte != '\r' && byte != '\n') {
            line += byte;
            continue;
        }
        size_t colon = line.find(':');
        // Only the first colon splits, so the colons of a time stay in the value. A line with no
        // name or with nothing after the colon is not stored; a repeated name keeps its last
        // value.
        if (colon != std::string::npos && colon > 0 && colon + 1 < line.size()) {
            headers[line.substr(0, colon)] = trim(line.substr(colon + 1));
        }
        line.clear();
    }
    return headers;
}

std::string ApplicationUtils::valueForHTTPHeader(const HeaderMap& headers, const std::string& name,
                                                 bool caseSensitive) {
    const std::string wanted = caseSensitive ? name : toLowercase(name);
    for (const auto& [headerName, value] : headers) {
        if ((caseSensitive ? headerName : toLowercase(headerName)) == wanted) return value;
    }
    // An absent header looks the same to the caller as one with an empty value.
    return std::string();
}

std::vector<std::string> ApplicationUtils::getURIPathComponents(const std::string& uri) {
    const std::string path = eng::Uri::parse(uri).path();
    std::vector<std::string> components;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        bool last = slash == std::string::npos;
        std::string piece = path.substr(start, last ? std::string::npos : slash - start);
        if (!piece.empty()) {
            // The path "/a//b/" gives "/", "a", "b": the leading slash becomes a component of its
            // own, while later empty pieces are dropped. An empty path gives no components.
            components.push_back(piece);
        } else if (!last && components.empty()) {
            components.push_back("/");
        }
        if (last) break;
        start = slash + 1;
    }
    return components;
}

namespace {

// The service client's API key: the build setting, unless the environment or the launch
// configuration replaces it.
std::string& configuredApiKey() {
    // Allocated at the first call and not deleted, so the string stays readable while static
    // objects are destroyed at exit.
    static auto* key =
        new std::string(BuildSettings::valueOrEnvironment("GAME_SERVICE_API_KEY", BuildSettings::serviceApiKey()));
    return *key;
}

}  // namespace

const std::string& ApplicationUtils::serviceApiKey() {
    return configuredApiKey();
}

void ApplicationUtils::setServiceApiKey(const std::string& key) {
    configuredApiKey() = key;
}

void ApplicationUtils::saveHTTPResponseHeaders(const std::vector<char>* headerBytes,
                                               const std::string& lastModifiedKey,
                                               const std::string& entityTagKey) {
    saveHTTPResponseHeaders(headerBytes, lastModifiedKey, entityTagKey, eng::SettingsStore::shared());
}

void ApplicationUtils::saveHTTPResponseHeaders(const std::vector<char>* headerBytes,
                                               const std::string& lastModifiedKey,
                                               const std::string& entityTagKey, eng::SettingsStore& store) {
    const HeaderMap headers = httpHeaders(headerBytes);
    // A response without the header overwrites the old validator with an empty string, which the
    // request side then leaves out.
    if (!lastModifiedKey.empty())
        store.setString(lastModifiedKey, valueForHTTPHeader(headers, "Last-Modified", false));
    if (!entityTagKey.empty()) store.setString(entityTagKey, valueForHTTPHeader(headers, "Etag", false));
}

std::vector<std::string> ApplicationUtils::headersForJsonContentType(bool withApiKey,
                                                                     const std::string& lastModifiedKey,
                                                                     const std::string& entityTagKey) {
    return headersForJsonContentType(withApiKey, lastModifiedKey, entityTagKey, eng::SettingsStore::shared());
}

std::vector<std::string> ApplicationUtils::headersForJsonContentType(bool withApiKey,
                                                                     const std::string& lastModifiedKey,
                                                                     const std::string& entityTagKey,
                                                                     const eng::SettingsStore& store) {
    std::vector<std::string> lines = {"Content-Type: application/json"};
    if (withApiKey) lines.push_back("x-api-key: " + serviceApiKey());
    if (!lastModifiedKey.empty()) {
        const std::string stored = store.getString(lastModifiedKey);
        if (!stored.empty()) lines.push_back("If-Modified-Since: " + stored);
    }
    if (!entityTagKey.empty()) {
        const std::string stored = store.getString(entityTagKey);
        if (!stored.empty()) lines.push_back("If-None-Match: " + stored);
    }
    return lines;
}
