#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/net/Downloader.h"

namespace eng::testkit {

// Stands in for the network while it lives: the downloader's transport answers the bodies served
// here and fails every other address ("not found"), and each address asked for is recorded. The
// previous transport comes back afterwards.
class ScopedWeb {
  public:
    ScopedWeb();
    ~ScopedWeb();
    ScopedWeb(const ScopedWeb&) = delete;
    ScopedWeb& operator=(const ScopedWeb&) = delete;

    // Serves `body` at `url` (an http or https address); answers the url.
    const std::string& serve(const std::string& url, const std::string& body);
    // Serves a local file's bytes, read when it is fetched (a missing file: "not found").
    const std::string& serveFile(const std::string& url, const std::string& path);

    // Every address the transport was asked for, in order.
    const std::vector<std::string>& requests() const { return requests_; }

  private:
    std::map<std::string, std::string> bodies_;
    std::map<std::string, std::string> files_;
    std::vector<std::string> requests_;
    Downloader::Transport previous_;
};

}  // namespace eng::testkit
