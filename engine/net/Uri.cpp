/*
 * Splits a URI reference by cutting parts off a working copy: scheme, fragment, query, then
 * authority, and what remains is the path. The order matters, because each cut relies on the
 * earlier ones having removed text that could hold its delimiter. The valid flag is set only at
 * the very end, so a parse that stops early answers an invalid Uri that may already hold some
 * parts; check isValid before using them. Percent escapes are left for callers to decode on
 * demand.
 */
#include "engine/net/Uri.h"

#include <cctype>

namespace eng {

namespace {

std::string lower(std::string s) {
    // The cast matters: std::tolower is undefined for negative char values, which bytes above 0x7F
    // can be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool isSchemeChar(char c, bool first) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) return true;
    return !first && (std::isdigit(u) || c == '+' || c == '-' || c == '.');
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Uri Uri::parse(const std::string& text) {
    Uri uri;
    if (text.empty()) return uri;
    std::string rest = text;

    // A scheme is letters, digits, "+-." before the first ":" that comes before any "/?#".
    const size_t colon = rest.find(':');
    const size_t delimiter = rest.find_first_of("/?#");
    // In "a/b:c" the slash comes first, so the colon is part of a relative path.
    // "localhost:8080/x" however gets the scheme "localhost" and the path "8080/x".
    if (colon != std::string::npos && (delimiter == std::string::npos || colon < delimiter)) {
        if (colon == 0) return uri;
        for (size_t i = 0; i < colon; ++i)
            if (!isSchemeChar(rest[i], i == 0)) return uri;
        uri.scheme_ = lower(rest.substr(0, colon));
        rest.erase(0, colon + 1);
    }

    // The fragment goes before the query because it may contain "?": "p#a?b" has the fragment
    // "a?b" and no query.
    const size_t hash = rest.find('#');
    if (hash != std::string::npos) {
        uri.fragment_ = rest.substr(hash + 1);
        rest.erase(hash);
    }
    const size_t question = rest.find('?');
    if (question != std::string::npos) {
        uri.query_ = rest.substr(question + 1);
        rest.erase(question);
    }

    if (rest.compare(0, 2, "//") == 0) {
        uri.hasAuthority_ = true;
        // Query and fragment are already gone, so only a slash can end the authority. In
        // "//host/p" it is at 6, giving "host" and leaving "/p".
        const size_t end = rest.find('/', 2);
        std::string authority = rest.substr(2, end == std::string::npos ? std::string::npos : end - 2);
        rest = end == std::string::npos ? std::string() : rest.substr(end);

        // The last "@" separates, so user info may itself contain one: "a@b@h" gives "a@b" and
        // host "h".
        const size_t at = authority.rfind('@');
        if (at != std::string::npos) {
            uri.userInfo_ = authority.substr(0, at);
            authority.erase(0, at + 1);
        }
        std::string portText;
        // An IPv6 host has colons of its own, so the port is looked for only after the bracket:
        // "[::1]:80" gives host "::1" and port 80.
        if (!authority.empty() && authority[0] == '[') {
            const size_t close = authority.find(']');
            if (close == std::string::npos) return uri;
            uri.host_ = authority.substr(1, close - 1);
            const std::string after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after[0] != ':') return uri;
                portText = after.substr(1);
            }
        } else {
            const size_t portColon = authority.rfind(':');
            if (portColon != std::string::npos) {
                portText = authority.substr(portColon + 1);
                authority.erase(portColon);
            }
            uri.host_ = authority;
        }
        uri.host_ = lower(uri.host_);
        // "host:" with nothing after the colon is accepted and leaves the port 0.
        if (!portText.empty()) {
            // Five digits keep the sum at 99999 or less, so it can't overflow before the range
            // check. Leading zeros count: "00080" is 80, "000080" is refused.
            if (portText.size() > 5) return uri;
            unsigned value = 0;
            for (char c : portText) {
                if (!std::isdigit(static_cast<unsigned char>(c))) return uri;
                value = value * 10 + static_cast<unsigned>(c - '0');
            }
            if (value > 65535) return uri;
            uri.port_ = static_cast<uint16_t>(value);
        }
    }
    uri.path_ = rest;
    uri.valid_ = true;
    return uri;
}

std::vector<std::string> Uri::pathSegments() const {
    std::vector<std::string> segments;
    size_t start = 0;
    // Past the last slash the end of the path acts as one, and `start` then moves beyond the size,
    // which ends the loop.
    while (start <= path_.size()) {
        size_t slash = path_.find('/', start);
        if (slash == std::string::npos) slash = path_.size();
        if (slash > start) segments.push_back(path_.substr(start, slash - start));
        start = slash + 1;
    }
    return segments;
}

std::string Uri::percentDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a trailing "%4" is copied as it stands. Decoded
        // output isn't scanned again: "%2541" becomes "%41".
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace eng
