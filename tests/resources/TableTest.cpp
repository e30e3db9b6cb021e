// The eight string tables written by us, as the build copied them into its folder.
#include "ResourceTestKit.h"

#include "core/localization/LocalizationManager.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

struct Table {
    const char* name;  // "" for the main table
};
// The order matters: the manager test below takes the main table as kTables[0] and "gdpr" as
// kTables[1].
const Table kTables[] = {{""}, {"gdpr"}, {"game"}, {"general"}};
const char* const kLanguages[] = {"zh-CN", "en"};

// Texts whose callers use them as printf formats, with the conversions each caller passes, in
// order ("i": one integer, "s": one text). Every other text holds no "%".
const std::map<std::pair<std::string, std::string>, std::string> kFormats = {
    {{"", "chapter"}, "i"},                   // the chapter number
    {{"", "question"}, "s"},                  // the day text of "daily.reward.day"
    {{"", "daily.reward.day"}, "i"},          // the day
    {{"", "multiplayer.online.count"}, "s"},  // a mark the caller replaces by the count
    {{"", "games.best"}, "i"},                // the best score
    {{"gdpr", "main.title"}, "s"},            // the application name, in the four consent formats
    {{"gdpr", "main.description"}, "s"},
    {{"gdpr", "explanation.title"}, "s"},
    {{"gdpr", "warning.description"}, "s"},
};

// Walks from lead byte to lead byte. The lead byte's top bits give the length of the sequence, and
// each further byte has to start with the bits 10.
bool validUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // 0xC3 >> 5 is 0x6, so two bytes; 0xE4 >> 4 is 0xE, so three. A continuation byte in lead
        // position, such as 0x80, matches none and gets 0, which fails the text.
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // Checked before the loop below, which would otherwise read past the end of a text cut off
        // inside a sequence.
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        i += length;
    }
    return true;
}

// The conversions of a printf format as classes ("i" for d/i, "s" for s); anything else, "%%"
// included, comes back as "?".
std::string conversions(const std::string& text) {
    std::string out;
    // Each "%" adds exactly one letter, so a text without formats gives "" only when it holds no
    // "%" at all.
    for (size_t i = text.find('%'); i != std::string::npos; i = text.find('%', i)) {
        // Flags, width, precision and length letters are stepped over: "%-5ld" skips "-", "5" and
        // "l" and gives "i". The space is a flag too, so "50% off" is judged by its "o" and gives
        // "?".
        size_t k = i + 1;
        while (k < text.size() && std::string("-+ #0123456789.hlz").find(text[k]) != std::string::npos) ++k;
        const char conversion = k < text.size() ? text[k] : '\0';
        out += conversion == 'd' || conversion == 'i' ? 'i' : conversion == 's' ? 's' : '?';
        // Goes on behind the conversion letter, so "%%" counts as one "?" and not two. After a "%"
        // at the very end this is one past the size, where find answers npos.
        i = k + 1;
    }
    return out;
}

struct Members {
    std::vector<std::string> keys;  // in file order, duplicates kept
    std::map<std::string, std::string> texts;
    std::vector<std::string> notTexts;
};

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. Broken JSON
// therefore marks the test failed and comes back as empty members. When a key occurs twice, its
// first text is kept, while keys lists both.
Members readMembers(const std::string& path) {
    Members members;
    rapidjson::Document document;
    document.Parse(resource_kit::readFile(path).c_str());
    EXPECT_FALSE(document.HasParseError()) << path;
    EXPECT_TRUE(document.IsObject()) << path;
    // The member iterators below may be used on an object only.
    if (!document.IsObject()) return members;
    for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member) {
        const std::string key(member->name.GetString(), member->name.GetStringLength());
        members.keys.push_back(key);
        if (!member->value.IsString()) {
            members.notTexts.push_back(key);
        } else if (!members.texts.count(key)) {
            members.texts[key] = std::string(member->value.GetString(), member->value.GetStringLength());
        }
    }
    return members;
}

std::string tablePath(const Table& table, const char* language) {
    // Joined without a separator, so the game folder's path has to end in one.
    return resource_kit::gameFolder() + asset_check::tableFile(table.name, language);
}

TEST(Tables, EachFileIsSortedUtf8WithOneTextPerKeyAndBothLanguagesAgree) {
    for (const Table& table : kTables) {
        // Filled by the first language and compared with the second; a new set for each table.
        std::set<std::string> firstKeys;
        for (const char* language : kLanguages) {
            const std::string path = tablePath(table, language);
            SCOPED_TRACE(path);
            const std::string bytes = resource_kit::readFile(path);
            ASSERT_FALSE(bytes.empty());
            // The mark is itself well-formed UTF-8, so validUtf8 would let it pass.
            EXPECT_NE(bytes.compare(0, 3, "\xEF\xBB\xBF"), 0) << "byte-order mark";
            EXPECT_TRUE(validUtf8(bytes));
            const Members members = readMembers(path);
            EXPECT_TRUE(members.notTexts.empty()) << members.notTexts.size() << " values are not texts";
            std::set<std::string> keys(members.keys.begin(), members.keys.end());
            // The set drops repeated keys, so it is smaller than the list when one occurs twice.
            // The sorting check below would not notice, as equal neighbours count as sorted.
            EXPECT_EQ(keys.size(), members.keys.size()) << "a key occurs twice";
            EXPECT_TRUE(std::is_sorted(members.keys.begin(), members.keys.end())) << "members not sorted by key";
            for (const auto& [key, text] : members.texts) {
                SCOPED_TRACE(key);
                EXPECT_FALSE(text.empty());
                auto format = kFormats.find({table.name, key});
                EXPECT_EQ(conversions(text), format == kFormats.end() ? "" : format->second) << text;
            }
            // Compares pointers, not characters; this works because language is taken from
            // kLanguages itself.
            if (language == kLanguages[0]) {
                firstKeys = keys;
            } else {
                EXPECT_EQ(keys, firstKeys) << "the languages hold different keys";
            }
        }
    }
    // The other direction: a format entry whose key is gone from the tables would never be looked
    // up above. The English table is enough, since both languages are held to the same keys.
    for (const auto& [format, expected] : kFormats) {
        const Members members = readMembers(resource_kit::gameFolder() + asset_check::tableFile(format.first, "en"));
        EXPECT_TRUE(members.texts.count(format.second)) << format.second;
    }
}

// Comparing whole sets finds a missing table as well as a stray file. Paths are taken relative to
// the game folder with forward slashes, the form that tableFile is compared in.
TEST(Tables, TheFolderHoldsTheEightTablesAndNoOther) {
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(resource_kit::gameFolder() + "i18n"))
        if (entry.is_regular_file())
            found.insert(fs::relative(entry.path(), resource_kit::gameFolder()).generic_string());
    std::set<std::string> expected;
    for (const Table& table : kTables)
        for (const char* language : kLanguages) expected.insert(asset_check::tableFile(table.name, language));
    EXPECT_EQ(found, expected);
}

TEST(Tables, TheManagerReadsThemFromTheFolderInEitherLanguage) {
    const std::string main = tablePath(kTables[0], "zh-CN");
    const Members zh = readMembers(main);
    const Members zhGdpr = readMembers(tablePath(kTables[1], "zh-CN"));
    const Members en = readMembers(tablePath(kTables[0], "en"));
    const Members enGdpr = readMembers(tablePath(kTables[1], "en"));

    // Stays in force for both managers below. The expected texts were read straight from the files
    // before it, independently of the manager.
    eng::testkit::ScopedResourceRoot game(resource_kit::gameFolder());
    {
        LocalizationManager manager("", "");
        EXPECT_EQ(manager.languageInUse(), "zh-CN");
        EXPECT_EQ(manager.getLocalizedString("level.play"), zh.texts.at("level.play"));
        // Rules out a table text that merely equals its key, with which the line above would prove
        // little.
        EXPECT_NE(manager.getLocalizedString("level.play"), "level.play");
        EXPECT_EQ(manager.getLocalizedString("banner.description", "gdpr"), zhGdpr.texts.at("banner.description"));
    }
    {
        LocalizationManager manager("", "");
        // Set before this manager's first lookup; a new manager keeps the lookups of the block
        // above out of it.
        manager.forcedLanguage = "en";
        EXPECT_EQ(manager.getLocalizedString("level.play"), en.texts.at("level.play"));
        EXPECT_EQ(manager.getLocalizedString("banner.description", "gdpr"), enGdpr.texts.at("banner.description"));
        // If both languages had the same text, the English check above would also pass on the
        // Chinese table.
        EXPECT_NE(en.texts.at("level.play"), zh.texts.at("level.play"));
    }
}

}  // namespace
