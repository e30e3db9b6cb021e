#include "core/utils/ApplicationUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using std::string;

// Each single quote is doubled, even one that is already part of a pair, so two become four.
// Double quotes and backslashes pass through.
TEST(TextUtils, SqlEscaping) {
    const std::pair<string, string> cases[] = {
        {"it's", "it''s"}, {"plain", "plain"}, {"", ""}, {"''", "''''"}, {"a\"b\\c", "a\"b\\c"},
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(ApplicationUtils::escapeSQLiteStringWithSimpleQuote(text), escaped) << text;
    }
}

TEST(TextUtils, JsonQuoteEscaping) {
    struct Case {
        string text;
        string escaped;
    };
    const Case toEscaped[] = {
        {"", "\"\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        // Backslashes and control characters are left alone.
        {"a\\b\n", "\"a\\b\n\""},
    };
    for (const Case& c : toEscaped) {
        EXPECT_EQ(ApplicationUtils::jsonStringToEscapedString(c.text), c.escaped) << c.text;
    }
    // Unescaping turns a backslash and quote into a quote and leaves the enclosing quotes in
    // place. It is therefore no exact inverse: hi is escaped to "hi" and comes back still quoted.
    // A lone backslash at the end is kept.
    const Case fromEscaped[] = {
        {"\"\"", "\"\""},
        {"\\\\\"", "\\\""},  // backslash, backslash, quote: the second pair is taken
        {"\"say \\\"hi\\\"\"", "\"say \"hi\"\""},
        {"\\n\\", "\\n\\"},
        {"\\\"\\\"", "\"\""},
    };
    for (const Case& c : fromEscaped) {
        EXPECT_EQ(ApplicationUtils::escapedStringToJsonString(c.text), c.escaped) << c.text;
    }
}

TEST(TextUtils, VectorToStringKeepsZeroBytes) {
    const std::vector<char> bytes = {'a', '\0', 'b'};
    // The length 3 is given because a string built from the literal alone would end at the zero
    // byte.
    EXPECT_EQ(ApplicationUtils::vectorToString(&bytes), string("a\0b", 3));
    EXPECT_EQ(ApplicationUtils::vectorToString(nullptr), "");
}

// Titles shown in capitals: ASCII letters only, so multi-byte UTF-8 characters are never split.
TEST(TextUtils, AsciiUppercaseRaisesOnlyAsciiLetters) {
    const std::pair<string, string> raised[] = {
        {"music", "MUSIC"},
        {"Facebook", "FACEBOOK"},
        {"音乐 Music 2", "音乐 MUSIC 2"},  // Chinese bytes kept whole
        {"café ä", "CAFé ä"},              // accented letters keep their case
        {"ALREADY [up]_{z}", "ALREADY [UP]_{Z}"},
        {"", ""},
    };
    for (const auto& [text, expected] : raised) {
        EXPECT_EQ(ApplicationUtils::toAsciiUppercase(text), expected) << text;
    }
    // Every single byte: only a-z move, each by 32.
    for (int b = 0; b < 256; ++b) {
        const string one(1, static_cast<char>(b));
        // For example 'a' is 97 and becomes 65, while the neighbours 96 and 123 stay as they are.
        const string expected(1, static_cast<char>(b >= 'a' && b <= 'z' ? b - 32 : b));
        EXPECT_EQ(ApplicationUtils::toAsciiUppercase(one), expected) << "byte " << b;
    }
}

TEST(TextUtils, CaseAndTrim) {
    const std::pair<string, string> lowered[] = {
        {"ETag", "etag"}, {"Last-Modified", "last-modified"}, {"abc-123", "abc-123"}, {"ÄB", "Äb"}, {"", ""}};
    // In "ÄB" just the B is lowered, since the bytes of Ä lie outside ASCII.
    for (const auto& [text, expected] : lowered) {
        EXPECT_EQ(ApplicationUtils::toLowercase(text), expected) << text;
    }
    // Titles keep their case on this platform.
    EXPECT_EQ(ApplicationUtils::toUppercase("Play now"), "Play now");

    const std::pair<string, string> trimmed[] = {
        {" value", "value"}, {"\t value \r\n", "value"}, {"a b", "a b"}, {"   ", ""}, {"", ""}, {"x", "x"}};
    for (const auto& [text, expected] : trimmed) {
        EXPECT_EQ(ApplicationUtils::trim(text), expected) << text;
    }
}

// Keeps the requested links in order and reports success, so the test can compare them.
struct RecordingApplication : eng::Application {
    bool applicationDidFinishLaunching() override { return true; }
    bool openURL(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

TEST(PlatformAnswers, ReviewOpensTheStoreLinkThroughTheApplication) {
    {
        // This step has to come before the application below is constructed, as it expects the log
        // line for a missing application object.
        eng::LogCapture log;
        ApplicationUtils::askReview("123");
        EXPECT_EQ(log.count("no application object"), 1u);
    }
    // Constructing the object is enough for askReview to reach it, with no separate registration.
    RecordingApplication application;
    ApplicationUtils::askReview("1234567890");
    EXPECT_EQ(application.opened,
              (std::vector<string>{"https://apps.apple.com/app/id1234567890?action=write-review"}));
}

}  // namespace
