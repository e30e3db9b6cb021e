#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// A parsed URI reference: scheme://userinfo@host:port/path?query#fragment, or a relative
// reference (no scheme: a bare path such as "levels//pack"). Parts are kept as written (percent
// escapes are not decoded) except the scheme and host, which are lower-cased.
class Uri {
  public:
    // An invalid Uri (isValid() false) for an empty text, a bad scheme, port or bracketed host.
    static Uri parse(const std::string& text);

    bool isValid() const { return valid_; }
    const std::string& scheme() const { return scheme_; }
    const std::string& userInfo() const { return userInfo_; }
    const std::string& host() const { return host_; }  // IPv6 without its brackets
    uint16_t port() const { return port_; }            // 0 when none is written
    const std::string& path() const { return path_; }  // no query, no fragment
    const std::string& query() const { return query_; }
    const std::string& fragment() const { return fragment_; }
    bool hasAuthority() const { return hasAuthority_; }
    // The non-empty pieces of the path between slashes ("/a//b/" gives a, b).
    std::vector<std::string> pathSegments() const;

    // "%41" -> "A"; malformed escapes stay as written.
    static std::string percentDecode(const std::string& text);

  private:
    bool valid_ = false;
    bool hasAuthority_ = false;
    std::string scheme_, userInfo_, host_, path_, query_, fragment_;
    uint16_t port_ = 0;
};

}  // namespace eng
