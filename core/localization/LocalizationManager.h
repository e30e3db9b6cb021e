#pragma once

#include <rapidjson/document.h>

#include <map>
#include <string>

// Every text the game shows, looked up by key in the string tables under "i18n/": the main table
// ("i18n/<language>.json") and named tables in folders of their own ("i18n/gdpr/<language>.json"),
// each falling back to "en.json" of its folder when the language has no file. A missing file or key
// answers the key itself. Tables are read on first use and kept for the whole run.
class LocalizationManager {
  public:
    // The process-lifetime manager, created on first use with the device's locale.
    static LocalizationManager* sharedInstance();

    // Detects the language of the locale code ("en-US" gives "en", "zh_TW" "zh-TW"; empty "zh-CN").
    LocalizationManager(const std::string& localeCode, const std::string& countryCode);
    LocalizationManager(const LocalizationManager&) = delete;
    LocalizationManager& operator=(const LocalizationManager&) = delete;

    // The language detected for a locale code and country code.
    static std::string languageForLocale(const std::string& localeCode, const std::string& countryCode);

    // The text of the key in the table (empty name: the main table), or the key.
    std::string getLocalizedString(const std::string& key, const std::string& table = std::string());
    std::string getLocalizedStringUpperCase(const std::string& key, const std::string& table = std::string());
    // The text value of the key in a table document, or the key.
    static std::string findKeyInDocument(const std::string& key, const rapidjson::Document& document);
    // Reads and parses the file into the table's document (kept for the run) and answers it.
    rapidjson::Document& createDocumentForBundle(const std::string& path, const std::string& table);

    // forcedLanguage when set, else language.
    const std::string& languageInUse() const { return forcedLanguage.empty() ? language : forcedLanguage; }

    // Replaces the detected language in file paths and the font choice when not empty.
    std::string forcedLanguage;
    std::string countryCode;
    std::string language;
    bool mainTableLoaded = false;
    rapidjson::Document mainTable;
    std::map<std::string, rapidjson::Document> tables;

    static LocalizationManager* _instance;
};
