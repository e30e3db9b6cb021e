/*
 * Checks the helpers that read response headers, split addresses into path parts and build request
 * headers, along with the setting for the service key. Header parsing feeds the conditional
 * requests: the last-modified and etag values of a response are saved in a key-value store, and
 * the next request reads them back as If-Modified-Since and If-None-Match. The store is a
 * temporary file per test. The service key is state of the whole process, so a test that changes
 * it has to put it back.
 */
#include "core/settings/BuildSettings.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <unistd.h>
#include <filesystem>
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
    // A line counts once a CR or LF ends it, has a name before the first colon and at least one
    // character after it. The status line has no colon and drops out. Values are trimmed but names
    // are not, so "X Custom " keeps its last space.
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
    // A null response is accepted and treated like an empty one.
    EXPECT_TRUE(ApplicationUtils::httpHeaders(nullptr).empty());
}

TEST(HttpHeaders, LookupByName) {
    // The map compares names with case, so "ETag" and "etag" are two entries and the lookup has to
    // choose.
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
        // A missing header gives an empty text, which a caller cannot tell from a header with an
        // empty value.
        EXPECT_EQ(ApplicationUtils::valueForHTTPHeader(headers, c.name, c.caseSensitive), c.expected)
            << c.name << " " << c.caseSensitive;
    }
}

TEST(UriPath, Components) {
    using List = std::vector<std::string>;
    // An absolute path gets "/" as its first part, and empty segments vanish, so "//a" gives "/"
    // and "a". Scheme, host, query and fragment are dropped. The last row makes sure that a slash
    // inside a query is not taken for the start of a path.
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

// A key-value store in a temporary file.
class ConditionalRequests : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep the file apart from those of tests running at the same
        // time.
        path_ = std::filesystem::temp_directory_path() /
                ("http-store-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite");
        // A file left by an aborted run with the same name would bring old values into the test.
        std::filesystem::remove(path_);
        store_ = std::make_unique<eng::SettingsStore>(path_.string());
    }
    void TearDown() override {
        // The store is closed before its files are deleted. "-wal" and "-shm" are the side files
        // SQLite may keep next to a database.
        store_.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_.string() + suffix);
    }
    std::filesystem::path path_;
    std::unique_ptr<eng::SettingsStore> store_;
};

TEST_F(ConditionalRequests, SavedHeadersBecomeConditionalHeaders) {
    const auto raw = bytes("HTTP/1.1 200 OK\r\nlast-modified: Mon, 01 Jan 2024\r\nEtag: \"v7\"\r\n\r\n");
    // The two texts are the store keys for the last-modified and the etag value, in that order;
    // the same pair has to be passed when the request headers are built.
    ApplicationUtils::saveHTTPResponseHeaders(&raw, "LM", "ET", *store_);
    EXPECT_EQ(store_->getString("LM"), "Mon, 01 Jan 2024");
    EXPECT_EQ(store_->getString("ET"), "\"v7\"");

    using Lines = std::vector<std::string>;
    // Reads the key from the setting instead of spelling it out, so the test also holds when the
    // environment replaces it.
    const std::string apiKey = "x-api-key: " + ApplicationUtils::serviceApiKey();
    // The flag adds the key line directly after the content type. The conditional lines follow in
    // a fixed order, and an empty store key leaves its line out.
    EXPECT_EQ(ApplicationUtils::headersForJsonContentType(false, "LM", "ET", *store_),
              (Lines{"Content-Type: application/json", "If-Modified-Since: Mon, 01 Jan 2024",
                     "If-None-Match: \"v7\""}));
    EXPECT_EQ(ApplicationUtils::headersForJsonContentType(true, "LM", "ET", *store_),
              (Lines{"Content-Type: application/json", apiKey, "If-Modified-Since: Mon, 01 Jan 2024",
                     "If-None-Match: \"v7\""}));
    EXPECT_EQ(ApplicationUtils::headersForJsonContentType(false, "", "", *store_),
              (Lines{"Content-Type: application/json"}));
    EXPECT_EQ(ApplicationUtils::headersForJsonContentType(true, "", "ET", *store_),
              (Lines{"Content-Type: application/json", apiKey, "If-None-Match: \"v7\""}));
}

TEST_F(ConditionalRequests, HeaderNamesAreFoundWhateverTheirCase) {
    const auto raw = bytes("HTTP/1.1 200 OK\r\nETag: \"v9\"\r\nLAST-MODIFIED: Tue\r\n");
    ApplicationUtils::saveHTTPResponseHeaders(&raw, "LM", "ET", *store_);
    EXPECT_EQ(store_->getString("ET"), "\"v9\"");
    EXPECT_EQ(store_->getString("LM"), "Tue");
}

TEST_F(ConditionalRequests, AbsentHeadersStoreEmptyTextsAndAddNoLines) {
    // An older etag is stored first to show that a response without a readable one replaces it
    // with an empty text, so the next request carries no outdated If-None-Match.
    store_->setString("ET", "\"old\"");
    // The last line has no line end, so it is not read.
    const auto raw = bytes("HTTP/1.1 304 Not Modified\r\nDate: today\r\nETag: \"v8\"");
    ApplicationUtils::saveHTTPResponseHeaders(&raw, "LM", "ET", *store_);
    // The default "unset" tells a stored empty text from a key that was never written.
    EXPECT_EQ(store_->getString("LM", "unset"), "");
    EXPECT_EQ(store_->getString("ET", "unset"), "");
    EXPECT_EQ(ApplicationUtils::headersForJsonContentType(false, "LM", "ET", *store_),
              (std::vector<std::string>{"Content-Type: application/json"}));

    // An empty key stores nothing.
    ApplicationUtils::saveHTTPResponseHeaders(&raw, "", "", *store_);
    EXPECT_EQ(store_->getString("", "unset"), "unset");
}

TEST(BuildSettingsTest, TheKeyComesFromTheBuildAndTheEnvironmentReplacesIt) {
    // The test is built with the cache entry the game was built with.
    EXPECT_STREQ(BuildSettings::serviceApiKey(), GAME_EXPECTED_SERVICE_API_KEY);
    // With the variable set for this run, the setting would rightly differ from the built value,
    // so the check is left out.
    if (!std::getenv("GAME_SERVICE_API_KEY")) {
        EXPECT_EQ(ApplicationUtils::serviceApiKey(), GAME_EXPECTED_SERVICE_API_KEY);
    }
    const char* variable = "GAME_BUILD_SETTINGS_TEST_VALUE";
    // The variable may be inherited from the calling shell, so it is removed before the first
    // check.
    unsetenv(variable);
    EXPECT_EQ(BuildSettings::valueOrEnvironment(variable, "built"), "built");
    // A variable that is set but empty counts as not set, so it cannot blank out the built value.
    setenv(variable, "", 1);
    EXPECT_EQ(BuildSettings::valueOrEnvironment(variable, "built"), "built");
    setenv(variable, "from the environment", 1);
    EXPECT_EQ(BuildSettings::valueOrEnvironment(variable, "built"), "from the environment");
    unsetenv(variable);
    // Without a variable, a null built value becomes an empty string and is not passed on as null.
    EXPECT_EQ(BuildSettings::valueOrEnvironment(variable, nullptr), "");
}

TEST_F(ConditionalRequests, ApiKeyIsASettingNeverLogged) {
    eng::LogCapture log;
    // Kept so that the key can be put back below; later tests in this process read the same
    // setting.
    const std::string shipped = ApplicationUtils::serviceApiKey();
    EXPECT_EQ(shipped.size(), 40u);
    ApplicationUtils::setServiceApiKey("test-key");
    // Index 1 is the key line, because index 0 is the content type. The new key takes effect with
    // the next call.
    EXPECT_EQ(ApplicationUtils::headersForJsonContentType(true, "", "", *store_)[1], "x-api-key: test-key");
    ApplicationUtils::setServiceApiKey(shipped);
    // The capture starts before the key is first read, so the search covers reading it, replacing
    // it and building the headers, for both the shipped and the test key.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find(shipped), std::string::npos) << line;
        EXPECT_EQ(line.find("test-key"), std::string::npos) << line;
    }
}

}  // namespace
