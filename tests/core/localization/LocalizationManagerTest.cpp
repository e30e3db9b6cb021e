/*
 * Tests how a locale becomes a language code and how a key becomes text through JSON tables in a
 * temporary resource folder. The main table is i18n/<language>.json and a named one is
 * i18n/<table>/<language>.json; a missing file for the language gives way to the English one.
 * Lookups read tables on demand and keep those that load, so most tests arrange the files first
 * and then build a new manager. A key that finds no text is returned as its own answer.
 */
#include "core/localization/LocalizationManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// String tables in a temporary resource folder, which becomes the resource root of the shared files.
class Localization : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name give each test its own folder, and removing it first
        // clears anything left by an earlier run with the same id.
        root_ = fs::temp_directory_path() / ("i18n-test-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "i18n" / "gdpr");
        // The resource root is global to the process, so it is saved here and put back in
        // TearDown.
        oldRoot_ = eng::Files::shared().resourceRoot();
        eng::Files::shared().setResourceRoot(root_.string());
        // Besides one normal text, this table holds a repeated key, a number and a text with a
        // zero byte inside, which LookupRules relies on.
        write("i18n/zh-CN.json",
              R"({"level.play": "开始", "dup": "first", "dup": "second", "num": 3, "nul": "a\u0000b"})");
        write("i18n/en.json", R"({"level.play": "Play", "only.en": "English only"})");
        write("i18n/gdpr/zh-CN.json", R"({"main.yes": "同意"})");
        write("i18n/gdpr/en.json", R"({"main.yes": "Yes"})");
    }
    void TearDown() override {
        eng::Files::shared().setResourceRoot(oldRoot_);
        fs::remove_all(root_);
    }
    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // any lookup reads it.
        std::ofstream(root_ / name, std::ios::binary) << text;
    }
    void remove(const std::string& name) { fs::remove(root_ / name); }

    fs::path root_;
    std::string oldRoot_;
    eng::LogCapture log_;
};

TEST(LocaleDetection, LanguageTable) {
    struct Case {
        const char* locale;
        const char* country;
        const char* language;
    };
    // A locale with no language part gives zh-CN, even with the country TW. For Chinese the
    // country counts when zh stands alone: zh with TW gives zh-TW, but zh-Hans with TW stays
    // zh-CN. Later parts are searched rather than compared whole, so xTWx is enough for zh-TW. The
    // first part ignores case: EN-us gives en.
    const Case cases[] = {
        {"", "", "zh-CN"},
        {"", "TW", "zh-CN"},
        {"-_", "", "zh-CN"},
        {"en-US", "", "en"},
        {"en-GB", "", "en"},
        {"pt_BR", "", "pt"},
        {"fr", "", "fr"},
        {"EN-us", "", "en"},
        {"zh", "", "zh-CN"},
        {"zh", "TW", "zh-TW"},
        {"zh-Hans", "", "zh-CN"},
        {"zh--TW", "", "zh-TW"},
        {"zh_TW", "", "zh-TW"},
        {"zh-HANT-HK", "", "zh-TW"},
        {"zh-CN-x", "", "zh-CN"},
        {"zh-Hans", "TW", "zh-CN"},
        {"zh-xTWx", "", "zh-TW"},
        // Later tokens are matched as written: upper-casing leaves texts unchanged here.
        {"zh-Hant", "", "zh-CN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalizationManager::languageForLocale(c.locale, c.country), c.language)
            << c.locale << " / " << c.country;
    }
}

TEST_F(Localization, EmptyLocaleReadsTheChineseMainTable) {
    LocalizationManager manager("", "");
    EXPECT_EQ(manager.language, "zh-CN");
    EXPECT_EQ(manager.countryCode, "");
    EXPECT_EQ(manager.getLocalizedString("level.play"), "开始");
    EXPECT_TRUE(manager.mainTableLoaded);
    // Chinese characters have no upper case, so the text comes back unchanged.
    EXPECT_EQ(manager.getLocalizedStringUpperCase("level.play"), "开始");
}

TEST_F(Localization, LookupRules) {
    LocalizationManager manager("", "");
    struct Case {
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"dup", "first"},              // the first member wins
        {"num", "num"},                // not a text: the key
        {"nul", "a"},                  // up to the first zero byte
        {"only.en", "only.en"},        // missing here; English is not consulted
        {"level.pla", "level.pla"},    // same bytes, other length
        {"LEVEL.PLAY", "LEVEL.PLAY"},  // case-sensitive
    };
    for (const Case& c : cases) EXPECT_EQ(manager.getLocalizedString(c.key), c.expected) << c.key;
}

TEST_F(Localization, OtherLanguagesAndEnglishFallback) {
    struct Case {
        const char* locale;
        const char* expected;
    };
    write("i18n/fr.json", R"({"level.play": "Jouer"})");
    // No file exists for de or zh-TW, so both read en.json. For zh_TW this means English even
    // though zh-CN.json is there: the fallback does not go through the other Chinese table.
    const Case cases[] = {{"en-GB", "Play"}, {"fr-FR", "Jouer"}, {"de", "Play"}, {"zh_TW", "Play"}};
    for (const Case& c : cases) {
        LocalizationManager manager(c.locale, "");
        EXPECT_EQ(manager.getLocalizedString("level.play"), c.expected) << c.locale;
    }
}

TEST_F(Localization, ForcedLanguageChoosesTheFile) {
    LocalizationManager manager("", "");
    // Set before the first lookup, so it is in place when the table is read. The key only.en
    // exists in en.json alone, which shows the file that was used.
    manager.forcedLanguage = "en";
    EXPECT_EQ(manager.languageInUse(), "en");
    EXPECT_EQ(manager.getLocalizedString("only.en"), "English only");
}

TEST_F(Localization, NamedTableIsReadOnceAndCached) {
    LocalizationManager manager("", "");
    EXPECT_EQ(manager.getLocalizedString("main.yes", "gdpr"), "同意");
    // With the file gone, the same Chinese text can come only from the table kept in memory; the
    // English file would give Yes.
    remove("i18n/gdpr/zh-CN.json");
    EXPECT_EQ(manager.getLocalizedString("main.yes", "gdpr"), "同意");
    EXPECT_EQ(manager.tables.count("gdpr"), 1u);
    // The main table is separate.
    EXPECT_EQ(manager.getLocalizedString("main.yes"), "main.yes");

    // A second manager does not see the first one's cached table: it reads the gdpr file for its
    // own language.
    LocalizationManager english("en", "");
    EXPECT_EQ(english.getLocalizedString("main.yes", "gdpr"), "Yes");
}

TEST_F(Localization, MissingFilesAreLookedForAgain) {
    remove("i18n/zh-CN.json");
    // The English file must go too, or the fallback would answer with Play.
    remove("i18n/en.json");
    LocalizationManager manager("", "");
    EXPECT_EQ(manager.getLocalizedString("level.play"), "level.play");
    EXPECT_FALSE(manager.mainTableLoaded);
    EXPECT_EQ(manager.getLocalizedString("x", "nowhere"), "x");
    // A failed search leaves no entry behind. Caching an empty table here would hide a file that
    // appears later, as the next step does for the main table.
    EXPECT_EQ(manager.tables.count("nowhere"), 0u);

    write("i18n/en.json", R"({"level.play": "Play"})");
    EXPECT_EQ(manager.getLocalizedString("level.play"), "Play");
}

TEST_F(Localization, BrokenTablesAnswerTheirKeys) {
    struct Case {
        const char* name;
        std::string content;
        const char* logged;
    };
    const Case cases[] = {
        {"array", R"(["main.yes", "Yes"])", "does not hold an object"},
        {"truncated", R"({"main.yes": "Ye)", "is not valid JSON"},
        {"empty", "", "is not valid JSON"},
        // A hundred thousand levels would exhaust the stack of a recursive parser.
        {"deep", R"({"main.yes": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested deeper than 512"},
    };
    // The English gdpr file still holds Yes for this key, so getting the key back shows that the
    // fallback covers a missing file, not a broken one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("i18n/gdpr/zh-CN.json", c.content);
        log_.clear();
        LocalizationManager manager("", "");
        EXPECT_EQ(manager.getLocalizedString("main.yes", "gdpr"), "main.yes");
        EXPECT_EQ(manager.getLocalizedString("main.yes", "gdpr"), "main.yes");
        // Two lookups but one line: the same manager does not report the broken table again.
        EXPECT_EQ(log_.count(c.logged), 1u);
    }
}

TEST_F(Localization, NamesThatWouldLeaveTheTableFolderAreRefused) {
    // These files sit where an unchecked name would lead: table .. with language secret would
    // resolve to i18n/../secret.json, which is this first file.
    write("secret.json", R"({"k": "leaked"})");
    write("i18n/gdpr/secret.json", R"({"k": "leaked"})");
    struct Case {
        const char* table;
        const char* forcedLanguage;
    };
    // Both the table name and the language become part of the path, so each is tried with parent
    // steps and separators, the backslash included. For gdpr/.. and a/b no file holds k, so the
    // key would come back anyway and the logged refusal is what proves the check.
    const Case cases[] = {
        {"..", "secret"}, {"gdpr/..", ""}, {"", "../secret"}, {"gdpr", "..\\secret"}, {"a/b", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " | " + c.forcedLanguage);
        LocalizationManager manager("", "");
        manager.forcedLanguage = c.forcedLanguage;
        log_.clear();
        EXPECT_EQ(manager.getLocalizedString("k", c.table), "k");
        EXPECT_EQ(log_.count("refused"), 1u);
    }
    // A plain name is fine.
    LocalizationManager manager("", "");
    // The same language name that was refused together with table .. now works with gdpr, so it is
    // the path parts that are rejected, not the word.
    manager.forcedLanguage = "secret";
    EXPECT_EQ(manager.getLocalizedString("k", "gdpr"), "leaked");
}

TEST_F(Localization, SharedInstanceUsesTheEmptyDeviceLocale) {
    LocalizationManager* shared = LocalizationManager::sharedInstance();
    EXPECT_EQ(shared, LocalizationManager::sharedInstance());
    // No text is looked up here: the shared instance outlives this test and could keep a table
    // from its temporary folder.
    EXPECT_EQ(shared->language, "zh-CN");
}

}  // namespace
