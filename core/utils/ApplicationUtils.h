#pragma once

#include "engine/base/Types.h"
#include "engine/base/Value.h"
#include "engine/text/TextLayout.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {
class Label;
class SettingsStore;
}  // namespace eng

// Shared static helpers: dates, texts, JSON and engine values, HTTP headers and URI paths.
// Dates are whole seconds since 1970-01-01 00:00:00 UTC; intervals are seconds as doubles (a later
// date minus an earlier one is positive). Main thread only (the C library's time conversions).
class ApplicationUtils {
  public:
    // --- Dates ---

    // The current date (the C library's time).
    static int64_t getCurrentTime();
    // now − date.
    static double timeIntervalSinceDate(const int64_t& date);
    // date − now.
    static double timeIntervalSinceNow(const int64_t& date);
    // recentDate − oldDate.
    static double timeIntervalBetweenOldAndRecentDate(const int64_t& oldDate, const int64_t& recentDate);
    // now − local midnight of the date's day.
    static double timeIntervalSinceDateAtBeginOfDay(const int64_t& date);
    // recentDate − local midnight of oldDate's day. Midnight keeps the daylight-saving flag of oldDate
    // itself, so on a day the clocks change it can be off by the size of the change.
    static double timeIntervalBetweenOldDateAtBeginOfDayAndRecentDate(const int64_t& oldDate,
                                                                      const int64_t& recentDate);
    // strftime of the local / UTC breakdown; a result of 100 bytes or more (with its terminating zero)
    // gives an empty text. An empty format gives the asctime text (ending with a newline).
    static std::string toLocalTimeString(const int64_t& date, const std::string& format);
    static std::string toGMTTimeString(const int64_t& date, const std::string& format);
    // UTC minus local time now, in seconds: −28800 in UTC+8, 0 in UTC.
    static int32_t getTimezoneOffset();
    // The UTC date shifted to local wall-clock seconds: date − getTimezoneOffset().
    static int64_t convertToLocalTime(const int64_t& date);

    // --- Texts ---

    // Doubles every single quote, for use inside a single-quoted SQL literal.
    static std::string escapeSQLiteStringWithSimpleQuote(const std::string& text);
    // Puts a backslash before every double quote and wraps the whole in double quotes.
    static std::string jsonStringToEscapedString(const std::string& text);
    // Turns every backslash + double quote into a double quote; nothing else changes.
    static std::string escapedStringToJsonString(const std::string& text);
    // All bytes of the vector, zero bytes included; null gives an empty text.
    static std::string vectorToString(const std::vector<char>* bytes);
    // Unchanged: titles are shown as written on this platform.
    static std::string toUppercase(const std::string& text);
    // ASCII letters a–z raised to A–Z; every other byte kept, so UTF-8 text (Chinese, accented
    // letters) stays whole. For titles shown in capitals.
    static std::string toAsciiUppercase(const std::string& text);
    // ASCII letters lowered; other bytes unchanged.
    static std::string toLowercase(const std::string& text);
    // Strips ASCII blanks (space, tab, CR, LF, vertical tab, form feed) at both ends.
    static std::string trim(const std::string& text);

    // --- JSON and engine values (compact JSON, RapidJSON's default allocator) ---

    // The game's one bound on JSON nesting: no document deeper than this many arrays and objects
    // is parsed, copied, written or converted, so outside content cannot exhaust the stack.
    static constexpr int kJsonMaxDepth = 512;

    // Parses standard UTF-8 JSON (texts copied) without recursion; a parse error stays in the
    // document (root null). A document nested deeper than kJsonMaxDepth is refused: it has a parse
    // error at the offset of its first bracket too deep. With `fault`, a failure is described there
    // in words with its offset (for the caller's one log line, which names the file).
    static rapidjson::Document documentFromJsonString(const std::string& text, std::string* fault = nullptr);
    // How many arrays and objects nest in the value (0 for a scalar), counted without recursion.
    static int jsonDepth(const rapidjson::Value& value);
    // A deep copy of `source` into `target` with the allocator, when it nests no deeper than
    // kJsonMaxDepth; otherwise `target` becomes null and the answer is false.
    static bool copyJsonValue(rapidjson::Value& target, const rapidjson::Value& source,
                              rapidjson::Document::AllocatorType& allocator);
    // Compact JSON text (no white space); empty for a value nested deeper than kJsonMaxDepth.
    static std::string rapidjsonValueToJsonString(const rapidjson::Value& value);
    // Texts and member names are copied into the allocator, up to their first zero byte; maps with
    // integer keys become null.
    static rapidjson::Value valueToRapidjsonValue(const eng::Value& value,
                                                  rapidjson::Document::AllocatorType& allocator);
    static rapidjson::Document valueToRapidjsonDocument(const eng::Value& value);
    static std::string valueToJsonString(const eng::Value& value);
    static std::string valueMapToJsonString(const eng::ValueMap& map);
    // Integers become int when they fit 32 bits signed, unsigned when they fit 32 bits unsigned, and
    // double beyond that; a member name that occurs twice keeps its last value. A value nested deeper
    // than kJsonMaxDepth gives null.
    static eng::Value rapidjsonValueToValue(const rapidjson::Value& json);
    // A copy of the first map with every entry of the second assigned over it.
    static eng::ValueMap mergeValueMaps(eng::ValueMap first, eng::ValueMap second);

    // --- Labels ---

    // A new text label (autoreleased): with that font file when the resource search paths find one of
    // that name, else a system-font label of that name. Font size in points.
    static eng::Label* createLabel(const std::string& text, const std::string& fontName, float fontSize,
                                   const eng::Size& dimensions, eng::TextHAlignment hAlignment,
                                   eng::TextVAlignment vAlignment);

    // Platform answers: all empty on this platform.
    static std::string getCurrentLocaleCode();
    static std::string getCurrentCountryCode();
    static std::string getSystemVersion();
    static std::string generateUniqueIdentifier();
    static std::string getCountryEmoji(const std::string& countryCode);
    // Safe-area paddings that layouts add at the top and bottom, in points.
    static float getTopPadding();
    static float getBottomPadding();
    static void openEmail(const std::string& address, const std::string& subject);
    static void copyToClipboard(const std::string& text);
    // Opens the app store's write-a-review page of the app through the application object
    // ("https://apps.apple.com/app/id<identifier>?action=write-review").
    static void askReview(const std::string& appIdentifier);

    // --- HTTP headers and URIs ---

    using HeaderMap = std::map<std::string, std::string>;

    // Parses a raw response header block: one header per line, name before the first colon, value
    // after it (trimmed). Bytes after the last CR or LF are not read; lines without a colon, an
    // empty name or an empty value are skipped; a repeated name keeps its last value.
    static HeaderMap httpHeaders(const std::vector<char>* headerBytes);
    // The value of the first header (in map order) whose name matches; empty when none does.
    static std::string valueForHTTPHeader(const HeaderMap& headers, const std::string& name,
                                          bool caseSensitive);
    // Stores the "Last-Modified" and "Etag" values of a raw header block (looked up without regard to
    // case; an absent header stores an empty text) under the given keys; an empty key stores nothing.
    static void saveHTTPResponseHeaders(const std::vector<char>* headerBytes,
                                        const std::string& lastModifiedKey, const std::string& entityTagKey);
    static void saveHTTPResponseHeaders(const std::vector<char>* headerBytes,
                                        const std::string& lastModifiedKey, const std::string& entityTagKey,
                                        eng::SettingsStore& store);
    // The header lines of a JSON request: "Content-Type: application/json", then with `withApiKey` the
    // service's "x-api-key", then "If-Modified-Since" / "If-None-Match" from the values stored under
    // the keys when they are not empty.
    static std::vector<std::string> headersForJsonContentType(bool withApiKey,
                                                              const std::string& lastModifiedKey,
                                                              const std::string& entityTagKey);
    static std::vector<std::string> headersForJsonContentType(bool withApiKey,
                                                              const std::string& lastModifiedKey,
                                                              const std::string& entityTagKey,
                                                              const eng::SettingsStore& store);
    // The service client's API key: read once at start-up from $GAME_SERVICE_API_KEY, else the build
    // setting (`BuildSettings::serviceApiKey`); `setServiceApiKey` replaces either. Never logged.
    static const std::string& serviceApiKey();
    static void setServiceApiKey(const std::string& key);
    // The pieces of the URI's path: "/levels/world1/pack" gives "/", "levels", "world1", "pack".
    static std::vector<std::string> getURIPathComponents(const std::string& uri);
};
