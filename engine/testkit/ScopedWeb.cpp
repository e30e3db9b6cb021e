/*
 * Replaces the downloader's transport with a lambda that records the address, then tries the
 * served bodies, then the served files, and otherwise answers an error text. An empty answer means
 * success.
 */
#include "engine/testkit/ScopedWeb.h"

#include <fstream>
#include <sstream>
#include <utility>

namespace eng::testkit {

ScopedWeb::ScopedWeb() {
    // The lambda keeps a pointer to this object, so the destructor must put the old transport back
    // before the maps go.
    previous_ = Downloader::setTransport([this](const std::string& url, std::string& body) -> std::string {
        requests_.push_back(url);
        auto served = bodies_.find(url);
        if (served != bodies_.end()) {
            body = served->second;
            return {};
        }
        auto file = files_.find(url);
        if (file != files_.end()) {
            std::ifstream in(file->second, std::ios::binary);
            if (in) {
                std::ostringstream bytes;
                bytes << in.rdbuf();
                body = bytes.str();
                return {};
            }
        }
        return "not found: " + url;
    });
}

ScopedWeb::~ScopedWeb() {
    Downloader::setTransport(std::move(previous_));
}

const std::string& ScopedWeb::serve(const std::string& url, const std::string& body) {
    bodies_[url] = body;
    // Answers the map's own key, which stays in place as more addresses are added.
    return bodies_.find(url)->first;
}

const std::string& ScopedWeb::serveFile(const std::string& url, const std::string& path) {
    files_[url] = path;
    return files_.find(url)->first;
}

}  // namespace eng::testkit
