/*
 * Holds small string transformations, plus the call that opens the store's review page. The text
 * functions work byte by byte on a copy and leave their argument alone. Case changes and trimming
 * touch ASCII characters only, so multi-byte UTF-8 sequences pass through whole.
 */
#include "core/utils/ApplicationUtils.h"

#include "engine/base/Log.h"
#include "engine/platform/Application.h"

namespace {

// Compares directly instead of calling isspace, whose answer depends on the locale and which is
// undefined for negative char values.
bool isAsciiBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

std::string ApplicationUtils::escapeSQLiteStringWithSimpleQuote(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        escaped += c;
        // Doubling is how SQL writes a quote inside a literal: it's becomes it''s. The enclosing
        // quotes are left to the caller.
        if (c == '\'') escaped += '\'';
    }
    return escaped;
}

std::string ApplicationUtils::jsonStringToEscapedString(const std::string& text) {
    // The result includes the enclosing quotes: {"a":1} becomes "{\"a\":1}".
    std::string escaped = "\"";
    for (char c : text) {
        if (c == '"') escaped += '\\';
        escaped += c;
    }
    escaped += '"';
    return escaped;
}

std::string ApplicationUtils::escapedStringToJsonString(const std::string& text) {
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a backslash directly before a quote is removed. The length test keeps a backslash
        // that ends the text, and quotes without a backslash, such as enclosing ones, stay.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
            plain += '"';
            ++i;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

std::string ApplicationUtils::vectorToString(const std::vector<char>* bytes) {
    if (!bytes) return std::string();
    // Built from the vector's range, so zero bytes are kept and no terminator is needed.
    return std::string(bytes->begin(), bytes->end());
}

std::string ApplicationUtils::toUppercase(const std::string& text) {
    return text;
}

std::string ApplicationUtils::toAsciiUppercase(const std::string& text) {
    std::string raised = text;
    for (char& c : raised) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return raised;
}

std::string ApplicationUtils::toLowercase(const std::string& text) {
    std::string lowered = text;
    for (char& c : lowered) {
        // The header lookup relies on this to compare names without regard to case.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

std::string ApplicationUtils::trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isAsciiBlank(text[begin])) ++begin;
    while (end > begin && isAsciiBlank(text[end - 1])) --end;
    // For text that is all blanks, begin has reached end and the result is empty. Blanks between
    // words stay.
    return text.substr(begin, end - begin);
}

std::string ApplicationUtils::getCurrentLocaleCode() {
    return std::string();
}

std::string ApplicationUtils::getCurrentCountryCode() {
    return std::string();
}

std::string ApplicationUtils::getSystemVersion() {
    return std::string();
}

std::string ApplicationUtils::generateUniqueIdentifier() {
    return std::string();
}

std::string ApplicationUtils::getCountryEmoji(const std::string&) {
    return std::string();
}

float ApplicationUtils::getTopPadding() {
    return 1.0f;
}

float ApplicationUtils::getBottomPadding() {
    return 1.0f;
}

void ApplicationUtils::openEmail(const std::string&, const std::string&) {}

void ApplicationUtils::copyToClipboard(const std::string&) {}

void ApplicationUtils::askReview(const std::string& appIdentifier) {
    eng::Application* application = eng::Application::instance();
    // Without an application object the request is logged and dropped.
    if (!application) {
        eng::log("ApplicationUtils: no application object to open the review page");
        return;
    }
    // The address already supplies the "id" prefix, so the identifier must come without it.
    application->openURL("https://apps.apple.com/app/id" + appIdentifier + "?action=write-review");
}
