#include "core/utils/ApplicationUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Headers = ApplicationUtils::HeaderMap;

std::vector<char> bytes(const std::string& text) {
    return std::vector<char>(text.begin(), text.end());
}

TEST(HttpHeaders, Parsing) {
    struct Case {
        const char* name;
        std::string raw;
        Headers expected;
    };
    const Case cases[] = {
        {"last line without a line end is not read",
         "HTTP/1.1 200 OK\r\nDate: Mon, 01 Jan 2024 10:00:00 GMT\r\nEtag: \"abc\"",
         {{"Date", "Mon, 01 Jan 2024 10:00:00 GMT"}}},
        {"every line ended",
         "HTTP/1.1 200 OK\r\nEtag: \"abc\"\r\nLast-Modified: yesterday\r\n\r\n",
         {{"Etag", "\"abc\""}, {"Last-Modified", "yesterday"}}},
        {"nothing after the colon is skipped", "Empty:\nSpace: \n", {{"Space", ""}}},
        {"later colons belong to the value", "A:b:c\n", {{"A", "b:c"}}},
        {"name keeps its spaces and case", "X Custom :  v  \n", {{"X Custom ", "v"}}},
        {"no name", ":value\n", {}},
        {"later line replaces", "K: 1\nK: 2\n", {{"K", "2"}}},
        {"bare LF and CR line ends", "A: 1\rB: 2\nC: 3\r", {{"A", "1"}, {"B", "2"}, {"C", "3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto raw = bytes(c.raw);
        EXPECT_EQ(ApplicationUtils::httpHeaders(&raw), c.expected);
    }
    const std::vector<char> empty;
    EXPECT_TRUE(ApplicationUtils::httpHeaders(&empty).empty());
    EXPECT_TRUE(ApplicationUtils::httpHeaders(nullptr).empty());
}

TEST(HttpHeaders, LookupByName) {
    const Headers headers = {{"ETag", "\"v1\""}, {"Last-Modified", "Mon"}, {"etag", "\"v2\""}};
    struct Case {
        const char* name;
        bool caseSensitive;
        const char* expected;
    };
    const Case cases[] = {
        {"ETag", true, "\"v1\""},
        {"Etag", true, ""},
        // Case-insensitive: the first match in map order ("ETag" sorts before "etag").
        {"Etag", false, "\"v1\""},
        {"last-modified", false, "Mon"},
        {"Missing", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApplicationUtils::valueForHTTPHeader(headers, c.name, c.caseSensitive), c.expected)
            << c.name << " " << c.caseSensitive;
    }
}

TEST(UriPath, Components) {
    using List = std::vector<std::string>;
    const std::pair<std::string, List> cases[] = {
        {"/levels/world1/pack", {"/", "levels", "world1", "pack"}},
        {"https://cdn.example.com/levels/world1/pack?v=3#top", {"/", "levels", "world1", "pack"}},
        {"levels//pack", {"levels", "pack"}},
        {"http://h//a", {"/", "a"}},
        {"file:///levels/pack.json", {"/", "levels", "pack.json"}},
        {"/a/b/", {"/", "a", "b"}},
        {"/", {"/"}},
        {"", {}},
        {"http://example.com", {}},
        {"http://example.com?x=/y", {}},
    };
    for (const auto& [uri, expected] : cases) {
        EXPECT_EQ(ApplicationUtils::getURIPathComponents(uri), expected) << uri;
    }
}

}  // namespace
