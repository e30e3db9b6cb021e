#include "engine/net/Uri.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct UriCase {
    std::string text;
    std::string scheme, host;
    unsigned port;
    std::string path, query, fragment;
    std::vector<std::string> segments;
};

TEST(Uri, PartsTable) {
    const UriCase cases[] = {
        {"https://cdn.example.com/levels/world1/pack?v=2#top",
         "https",
         "cdn.example.com",
         0,
         "/levels/world1/pack",
         "v=2",
         "top",
         {"levels", "world1", "pack"}},
        {"HTTP://User@Example.COM:8080/a//b/", "http", "example.com", 8080, "/a//b/", "", "", {"a", "b"}},
        {"http://example.com", "http", "example.com", 0, "", "", "", {}},
        {"http://example.com?only=query", "http", "example.com", 0, "", "only=query", "", {}},
        {"http://[::1]:99/x", "http", "::1", 99, "/x", "", "", {"x"}},
        {"file:///tmp/a%20b.png", "file", "", 0, "/tmp/a%20b.png", "", "", {"tmp", "a%20b.png"}},
        {"/levels/world1/pack", "", "", 0, "/levels/world1/pack", "", "", {"levels", "world1", "pack"}},
        {"levels//pack", "", "", 0, "levels//pack", "", "", {"levels", "pack"}},
        {"//a", "", "a", 0, "", "", "", {}},
        {"mailto:someone@example.com",
         "mailto",
         "",
         0,
         "someone@example.com",
         "",
         "",
         {"someone@example.com"}},
        {"a/b:c", "", "", 0, "a/b:c", "", "", {"a", "b:c"}},
    };
    for (const UriCase& c : cases) {
        SCOPED_TRACE(c.text);
        const eng::Uri uri = eng::Uri::parse(c.text);
        ASSERT_TRUE(uri.isValid());
        EXPECT_EQ(uri.scheme(), c.scheme);
        EXPECT_EQ(uri.host(), c.host);
        EXPECT_EQ(uri.port(), c.port);
        EXPECT_EQ(uri.path(), c.path);
        EXPECT_EQ(uri.query(), c.query);
        EXPECT_EQ(uri.fragment(), c.fragment);
        EXPECT_EQ(uri.pathSegments(), c.segments);
    }
}

TEST(Uri, UserInfoAndAuthority) {
    const eng::Uri uri = eng::Uri::parse("ftp://me:secret@host/");
    EXPECT_EQ(uri.userInfo(), "me:secret");
    EXPECT_EQ(uri.host(), "host");
    EXPECT_TRUE(uri.hasAuthority());
    EXPECT_FALSE(eng::Uri::parse("/just/a/path").hasAuthority());
}

TEST(Uri, MalformedTextsAreInvalid) {
    for (const char* text : {"", ":nothing", "1http://x/", "ht tp://x/", "http://x:65536/", "http://x:8a/",
                             "http://[::1/", "http://[::1]x/", "http://x:123456/"}) {
        EXPECT_FALSE(eng::Uri::parse(text).isValid()) << text;
    }
}

TEST(Uri, PercentDecoding) {
    const std::pair<std::string, std::string> cases[] = {{"a%20b", "a b"}, {"%41%42", "AB"}, {"100%", "100%"},
                                                         {"%zz", "%zz"},   {"%4", "%4"},     {"", ""}};
    for (const auto& [text, decoded] : cases) EXPECT_EQ(eng::Uri::percentDecode(text), decoded) << text;
}

}  // namespace
