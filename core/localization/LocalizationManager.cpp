/*
 * Turns the device's locale into a language code and answers text keys from JSON tables parsed on
 * demand. A lookup tries the cached document first; on a miss it builds a path for the language in
 * use, then one for English, and parses the first file that exists. Documents are cached under the
 * table name alone, so changing `forcedLanguage` after a table has loaded does not change that
 * table's texts.
 */
#include "core/localization/LocalizationManager.h"

#include "core/utils/ApplicationUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"

#include <cstring>
#include <vector>

LocalizationManager* LocalizationManager::_instance = nullptr;

namespace {

const char kFolder[] = "i18n/";

// Splits at '-' and '_' and drops empty pieces: "zh_Hant-TW" gives "zh", "Hant" and "TW", while
// "--" gives no token at all.
std::vector<std::string> localeTokens(const std::string& code) {
    std::vector<std::string> tokens;
    std::string token;
    for (char c : code) {
        if (c == '-' || c == '_') {
            if (!token.empty()) tokens.push_back(token);
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty()) tokens.push_back(token);
    return tokens;
}

// A table or language name must stay one folder or file name inside "i18n/".
bool isSafeName(const std::string& name) {
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

// Table "gdpr" with language "en" gives "i18n/gdpr/en.json"; an empty table name gives
// "i18n/en.json".
std::string tablePath(const std::string& table, const std::string& language) {
    std::string path = kFolder;
    if (!table.empty()) path += table + "/";
    return path + language + ".json";
}

}  // namespace

LocalizationManager* LocalizationManager::sharedInstance() {
    if (!_instance) {
        _instance = new LocalizationManager(ApplicationUtils::getCurrentLocaleCode(),
                                            ApplicationUtils::getCurrentCountryCode());
    }
    return _instance;
}

// `countryCode` is declared before `language` in the class, so it is already in upper case when
// `languageForLocale` reads it. Swapping the declarations would hand over a string that is not yet
// constructed.
LocalizationManager::LocalizationManager(const std::string& localeCode, const std::string& country)
    : countryCode(ApplicationUtils::toUppercase(country)),
      language(languageForLocale(localeCode, countryCode)) {}

std::string LocalizationManager::languageForLocale(const std::string& localeCode,
                                                   const std::string& country) {
    const std::vector<std::string> tokens = localeTokens(localeCode);
    if (tokens.empty()) return "zh-CN";
    const std::string first = ApplicationUtils::toLowercase(tokens[0]);
    // Languages other than Chinese lose their region and script, so "pt-BR" gives "pt" and shares
    // one file with "pt-PT".
    if (first != "zh") return first;
    // A bare "zh" carries no script or region, so here alone the country decides.
    if (tokens.size() == 1) return ApplicationUtils::toUppercase(country) == "TW" ? "zh-TW" : "zh-CN";
    for (size_t i = 1; i < tokens.size(); ++i) {
        const std::string upper = ApplicationUtils::toUppercase(tokens[i]);
        if (upper.find("HANT") != std::string::npos || upper.find("TW") != std::string::npos) return "zh-TW";
    }
    return "zh-CN";
}

std::string LocalizationManager::getLocalizedString(const std::string& key, const std::string& table) {
    if (table.empty()) {
        if (mainTableLoaded) return findKeyInDocument(key, mainTable);
    } else {
        auto cached = tables.find(table);
        if (cached != tables.end()) return findKeyInDocument(key, cached->second);
    }
    const std::string& lang = languageInUse();
    if (!isSafeName(table) || !isSafeName(lang)) {
        // A refusal caches nothing, so the same bad name is refused and logged again on the next
        // lookup.
        eng::log("LocalizationManager: refused table \"%s\" / language \"%s\" (not a plain name)",
                 table.c_str(), lang.c_str());
        return key;
    }
    for (const std::string& path : {tablePath(table, lang), tablePath(table, "en")}) {
        if (eng::Files::shared().fileExists(path))
            return findKeyInDocument(key, createDocumentForBundle(path, table));
    }
    // Neither file exists and nothing was cached, so the next lookup in this table checks the disk
    // again.
    return key;
}

std::string LocalizationManager::getLocalizedStringUpperCase(const std::string& key,
                                                             const std::string& table) {
    // The fallback is converted as well, so a missing key comes back in upper case.
    return ApplicationUtils::toUppercase(getLocalizedString(key, table));
}

std::string LocalizationManager::findKeyInDocument(const std::string& key,
                                                   const rapidjson::Document& document) {
    // A file that failed to parse is kept as a null document, and this test is what makes its keys
    // answer themselves.
    if (!document.IsObject()) return key;
    for (const auto& member : document.GetObject()) {
        // Comparing lengths first keeps `memcmp` inside both strings and stops a key from matching
        // a longer name that merely begins with it.
        if (member.name.GetStringLength() != key.size() ||
            std::memcmp(member.name.GetString(), key.data(), key.size()) != 0) {
            continue;
        }
        // The first member with the name decides: a later duplicate is not reached, and a value
        // that is not a string answers the key.
        return member.value.IsString() ? std::string(member.value.GetString()) : key;
    }
    return key;
}

rapidjson::Document& LocalizationManager::createDocumentForBundle(const std::string& path,
                                                                  const std::string& table) {
    rapidjson::Document* document = nullptr;
    if (table.empty()) {
        // Set before the file is read, so a broken main table is parsed and logged once rather
        // than on each lookup. Creating the map entry below does the same for named tables.
        mainTableLoaded = true;
        document = &mainTable;
    } else {
        // A `std::map` does not move its elements when others are added, so the returned reference
        // survives the loading of further tables.
        document = &tables[table];
    }
    const std::string text = eng::Files::shared().readText(path);
    std::string fault;
    *document = ApplicationUtils::documentFromJsonString(text, &fault);
    if (document->HasParseError()) {
        eng::log("LocalizationManager: %s is not valid JSON: %s; its keys answer themselves", path.c_str(),
                 fault.c_str());
        document->SetNull();
    } else if (!document->IsObject()) {
        eng::log("LocalizationManager: %s does not hold an object; its keys answer themselves", path.c_str());
    }
    return *document;
}
