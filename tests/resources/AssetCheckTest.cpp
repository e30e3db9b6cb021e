// The asset check over the build's folder, over copies of it with one fault each, and over fixture
// sources that each hold one fault of the code.
#include "ResourceTestKit.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

namespace fs = std::filesystem;
using asset_check::FamilyRow;
using resource_kit::TempFolder;

// Names of the result whose report holds every one of the texts.
::testing::AssertionResult failsWith(const asset_check::Result& result, const std::vector<std::string>& texts) {
    // The texts must all stand in one and the same fault. Two faults that each hold half of them
    // do not count, so a case can ask for the missing name and the place that asked for it
    // together. With no faults the loop never runs and the answer is a failure.
    for (const std::string& fault : result.faults) {
        bool all = true;
        for (const std::string& text : texts) all = all && fault.find(text) != std::string::npos;
        if (all) return ::testing::AssertionSuccess();
    }
    // The wanted texts and the whole report go into the failure itself, so callers need not stream
    // anything after EXPECT_TRUE(failsWith(...)).
    auto failure = ::testing::AssertionFailure() << "no fault holds all of:";
    for (const std::string& text : texts) failure << " [" << text << "]";
    return failure << "\nfaults:\n" << result.report();
}

TEST(AssetCheck, GameFolderHoldsEveryNameTheCodeAsksFor) {
    const asset_check::Result result = asset_check::run(resource_kit::gameInput(resource_kit::gameFolder()));
    EXPECT_TRUE(result.faults.empty()) << result.report();
    // A run that collected nothing would have nothing to miss and would pass the line above, so an
    // empty collection is refused here.
    EXPECT_FALSE(result.names.empty());
}

// Removes one member from a table file, keeping the rest as it was.
void removeKey(const std::string& path, const char* key) {
    rapidjson::Document document;
    document.Parse(resource_kit::readFile(path).c_str());
    // An ASSERT in a helper leaves the helper only, not the test that called it. The file then
    // stays as it was, and the caller goes on to check a copy without its fault.
    ASSERT_TRUE(document.IsObject()) << path;
    // RemoveMember answers false when the key is absent. That catches a key renamed in the tables
    // before the file is written back unchanged and the case tests nothing.
    ASSERT_TRUE(document.RemoveMember(key)) << key;
    rapidjson::StringBuffer buffer;
    // The layout may differ from the file that was read, but the other members and their values
    // are kept.
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    resource_kit::writeFile(path, buffer.GetString());
}

void move(const std::string& from, const std::string& to) {
    // A rename does not create missing folders, so the target's parent has to exist first.
    fs::create_directories(fs::path(to).parent_path());
    fs::rename(from, to);
}

// One way to spoil a copy of the game folder, with the texts that a single fault must then hold:
// the missing or doubled name first, then where it was asked for.
struct FolderFault {
    const char* name;
    // The folder is passed with its closing slash, as the cases append relative names straight to
    // it.
    std::function<void(const std::string& folder)> inject;
    std::vector<std::string> expected;
};

TEST(AssetCheck, CopiesOfTheFolderWithOneFaultFailNamingItAndWhereItWasAskedFor) {
    // Names are looked up with the folder they are asked for. A font moved to "Symbols/hanzi2.TTF"
    // therefore still counts as missing, because "Symbols/" and "fonts/hanzi2.TTF" do not join to
    // that path, while a copy at "Icons/fonts/hanzi2.TTF" is a second match for the same name.
    const std::vector<FolderFault> faults = {
        {"a theme name missing in English",
         [](const std::string& folder) { removeKey(folder + "i18n/en.json", "Japan"); },
         {"missing key \"Japan\" in \"i18n/en.json\"", "level theme \"Japan\" display name"}},
        {"the banner text missing in Chinese",
         [](const std::string& folder) { removeKey(folder + "i18n/gdpr/zh-CN.json", "banner.description"); },
         {"missing key \"banner.description\" in \"i18n/gdpr/zh-CN.json\"", "GDPRManagerBanner.cpp"}},
        {"the numbers font removed",
         [](const std::string& folder) { fs::remove(folder + "fonts/hanzi2.TTF"); },
         {"missing font \"fonts/hanzi2.TTF\"", "themes/bodies/PainterSupport.cpp"}},
        {"the numbers font moved into a search folder",
         [](const std::string& folder) { move(folder + "fonts/hanzi2.TTF", folder + "Symbols/hanzi2.TTF"); },
         {"missing font \"fonts/hanzi2.TTF\"", "themes/bodies/PainterSupport.cpp"}},
        {"a second numbers font in a search folder",
         [](const std::string& folder) {
             // copy_file does not create folders. The "fonts" level is needed too: the copy must
             // answer to the full name "fonts/hanzi2.TTF" below "Icons/".
             fs::create_directories(folder + "Icons/fonts");
             fs::copy_file(folder + "fonts/hanzi2.TTF", folder + "Icons/fonts/hanzi2.TTF");
         },
         {"font \"fonts/hanzi2.TTF\" is in the root and \"Icons/\"", "only the first is ever found"}},
        {"a label font removed",
         [](const std::string& folder) { fs::remove(folder + "fonts/HelveticaNeueCondensedBlack.ttf"); },
         {"missing font \"fonts/HelveticaNeueCondensedBlack.ttf\"", "core/settings/SettingsManager.cpp"}},
        {"the database removed", [](const std::string& folder) { fs::remove(folder + "database.sqlite"); },
         {"missing database \"database.sqlite\"", "model/world/ProgressDatabase.h"}},
        {"the bomb removed", [](const std::string& folder) { fs::remove(folder + "sound/bomb.ogg"); },
         {"missing sound \"bomb.ogg\"", "SoundManager::playBomb"}},
        {"a scream removed",
         [](const std::string& folder) { fs::remove(folder + "sound/Screams/scream-25.ogg"); },
         {"missing sound \"sound/Screams/scream-25.ogg\"", "SoundManager::screamSounds"}},
        {"a page's pack removed", [](const std::string& folder) { fs::remove(folder + "Levels/world0-1.json"); },
         {"missing level pack \"Levels/world0-1.json\"", "catalogue: world 0"}},
        {"the soundtrack also in a later search folder",
         [](const std::string& folder) {
             // The soundtrack is asked for without a folder, so a copy directly in "Icons/"
             // matches the same name as the one in "sound/". Creating a folder that is already
             // there is no error.
             fs::create_directories(folder + "Icons");
             fs::copy_file(folder + "sound/Soundtrack17.ogg", folder + "Icons/Soundtrack17.ogg");
         },
         {"sound \"Soundtrack17.ogg\" is in \"sound/\" and \"Icons/\"", "SoundManager::startBackgroundMusic"}},
    };
    // Built once and shared by the cases: from one copy to the next only the folder changes, so a
    // new fault can come only from the files.
    asset_check::Input input = resource_kit::gameInput(resource_kit::gameFolder());
    for (const FolderFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        TempFolder copy;
        // Each case starts from a fresh copy, otherwise the faults of earlier cases would add up
        // and the count below would be wrong.
        fs::copy(resource_kit::gameFolder(), copy.path(), fs::copy_options::recursive);
        fault.inject(copy.path());
        input.folder = copy.path();
        const asset_check::Result result = asset_check::run(input);
        EXPECT_TRUE(failsWith(result, fault.expected));
        // Exactly one fault: the injected error must not set off further reports, and the game
        // folder must bring none of its own.
        EXPECT_EQ(result.faults.size(), 1u) << result.report();
    }
}

// One fixture source folder per fault: with the fault it fails, and with the remedy it passes.
struct SourceCase {
    // A name that starts with "..." continues the case before it, with the remedy or with a
    // variation of it.
    const char* name;
    // Folder below the fixtures' "sources/". Several cases share one and differ only in their rows
    // and files.
    const char* sources;
    // The rows the check gets for this case. None means that the scan has to manage alone.
    std::vector<FamilyRow> families;
    // Files the fixture folder holds.
    std::vector<std::string> files;
    // Empty: the check passes.
    std::vector<std::string> expected;
};

// A row tied to a literal of the code, so its function stays empty. The lambda holds its own copy
// of the names and can outlive the argument.
FamilyRow pictureRow(const char* literal, std::vector<std::string> names) {
    return {AssetKind::Pictures, "ui/CoinBadge.cpp", literal, "", "the fixture's badge pictures", "",
            [names](const asset_check::ExpandContext&) { return names; }};
}

// The counterpart for a localisation call: the literal stays empty and the function is named. The
// empty text before the lambda is the key's table, the place where the consent row of
// gameFamilies() has "gdpr".
FamilyRow callRow(const char* function, std::vector<std::string> keys) {
    return {AssetKind::Keys, "ui/CoinBadge.cpp", "", function, "the fixture's badge titles", "",
            [keys](const asset_check::ExpandContext&) { return keys; }};
}

TEST(AssetCheck, FixtureSourcesWithOneFaultEachFailTheCheck) {
    // Written into each file of a case, whatever its ending. The tables need the key
    // "coins.title", and a picture only has to be there. "coins.none" is left out, so a row that
    // gives it must fail.
    const std::string main = "{\"coins.title\": \"x\"}";
    // In the "format" cases the code holds "Misc/none_%i.png", which is no file name by itself. A
    // row that turns it into "Misc/none_1.png" settles the case only because the folder holds that
    // file. The "row" cases go the other way: their files are there, but the row points at code
    // that no longer exists.
    const std::vector<SourceCase> cases = {
        {"a picture the folder lacks", "picture", {}, {}, {"missing picture \"Misc/none.png\"", "ui/CoinBadge.cpp:6 (coinBadge)"}},
        {"... and the folder holding it", "picture", {}, {"Misc/none.png"}, {}},
        {"a format no row expands", "format", {}, {}, {"\"Misc/none_%i.png\" holds a conversion", "ui/CoinBadge.cpp:6"}},
        {"... and a row expanding it", "format", {pictureRow("Misc/none_%i.png", {"Misc/none_1.png"})},
         {"Misc/none_1.png"}, {}},
        {"a key in a variable no row names", "call", {}, {"i18n/zh-CN.json", "i18n/en.json"},
         {"getLocalizedString(name) is given a key that is not a literal", "ui/CoinBadge.cpp:5 (coinBadgeTitle)"}},
        {"... and a row naming the call", "call", {callRow("coinBadgeTitle", {"coins.title"})},
         {"i18n/zh-CN.json", "i18n/en.json"}, {}},
        {"... whose key the tables lack", "call", {callRow("coinBadgeTitle", {"coins.none"})},
         {"i18n/zh-CN.json", "i18n/en.json"}, {"missing key \"coins.none\" in \"i18n/zh-CN.json\"", "coinBadgeTitle"}},
        {"a row whose literal left the code", "row", {pictureRow("Misc/coins_%i.png", {"Misc/coins_1.png"})},
         {"Misc/coins.png", "Misc/coins_1.png"},
         {"family row ui/CoinBadge.cpp \"Misc/coins_%i.png\"", "holds no such literal any more"}},
        {"a row whose call left the code", "row", {callRow("coinBadgeTitle", {"coins.title"})}, {"Misc/coins.png"},
         {"family row ui/CoinBadge.cpp coinBadgeTitle", "no such localisation call any more"}},
        {"a row that silently gives nothing", "format", {pictureRow("Misc/none_%i.png", {})}, {},
         {"family row ui/CoinBadge.cpp \"Misc/none_%i.png\"", "gives no names"}},
        {"... and one empty on purpose", "format",
         {{AssetKind::Pictures, "ui/CoinBadge.cpp", "Misc/none_%i.png", "", "none: no badge is ever drawn", "",
           [](const asset_check::ExpandContext&) { return std::vector<std::string>(); }}},
         {}, {}},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        for (const std::string& file : c.files) resource_kit::writeFile(folder.path() + file, main);
        asset_check::Input input;
        input.folder = folder.path();
        input.searchPaths = resource_kit::searchPaths();
        // The scan starts at the fixture's own root and reads its "ui" folder, so places come out
        // as "ui/CoinBadge.cpp", the same path the rows name.
        input.scan = source_scan::scanFolders(std::string(RESOURCE_TEST_FIXTURES) + "/sources/" + c.sources, {"ui"});
        // Only the case's own rows are used. The game's rows would each be reported here, as the
        // fixture has none of their literals or calls.
        input.families = c.families;
        // Languages matter once a key is asked for: the picture cases have no table files and can
        // still pass.
        input.languages = {"zh-CN", "en"};
        const asset_check::Result result = asset_check::run(input);
        if (c.expected.empty()) {
            EXPECT_TRUE(result.faults.empty()) << result.report();
        } else {
            // Only the expected fault is looked for and the count is left open, unlike in the
            // folder test. A key missing from both tables, for example, can be reported for each
            // language.
            EXPECT_TRUE(failsWith(result, c.expected));
        }
    }
}

// A name in a comment is not asked for; the one the code passes is, and fails while missing.
TEST(AssetCheck, ScannedNamesOutsideCommentsAreAskedFor) {
    // The folder stays empty, so a name that is asked for must turn up as missing.
    TempFolder folder;
    asset_check::Input input;
    input.folder = folder.path();
    input.searchPaths = resource_kit::searchPaths();
    input.scan = source_scan::scanFolders(std::string(RESOURCE_TEST_FIXTURES) + "/sources/picture", {"ui"});
    const asset_check::Result result = asset_check::run(input);
    // A name counts as collected once the code asks for it, whether or not the file exists.
    EXPECT_TRUE(result.collected(AssetKind::Pictures, "Misc/none.png"));
    EXPECT_FALSE(result.collected(AssetKind::Pictures, "Misc/commented.png"));
    EXPECT_TRUE(failsWith(result, {"missing picture \"Misc/none.png\""}));
    // Had the commented name been asked for as well, the empty folder would give a second fault.
    EXPECT_EQ(result.faults.size(), 1u) << result.report();
}

// The pack names are those of every page of each world the launch builds, pages of
// `levelsPerPage` levels: the check over the folder then fails on any page without its pack.
TEST(AssetCheck, PackNamesAreEveryPageOfTheWorldsTheLaunchBuilds) {
    std::vector<asset_check::WorldPages> worlds;
    // One call gives both sides of the comparison: the names it returns, and through the pointer
    // the worlds with their level counts, from which the expected names are worked out separately.
    const std::vector<asset_check::CatalogueName> catalogue =
        asset_check::catalogueNames(resource_kit::gameFolder() + "database.sqlite", &worlds);
    // Fixes the number of worlds first. With an empty list both sets could be empty and equal.
    ASSERT_EQ(worlds.size(), 2u);
    std::set<std::string> expected;
    for (const asset_check::WorldPages& world : worlds) {
        SCOPED_TRACE("world " + std::to_string(world.position));
        // Has to stop the test, since the next lines divide by this number.
        ASSERT_GT(world.levelsPerPage, 0);
        EXPECT_EQ(world.levels % world.levelsPerPage, 0) << "a last page not full";
        // Rounds up, so that a last page with few levels still gets a pack: 25 levels at 12 a page
        // give (25 + 11) / 12 = 3 pages, numbered 0 to 2, and 24 levels give 35 / 12 = 2.
        const int pages = (world.levels + world.levelsPerPage - 1) / world.levelsPerPage;
        for (int page = 0; page < pages; ++page)
            expected.insert("Levels/world" + std::to_string(world.position) + "-" + std::to_string(page) + ".json");
    }
    std::set<std::string> packs;
    for (const asset_check::CatalogueName& name : catalogue)
        if (name.asset.kind == AssetKind::Packs) packs.insert(name.asset.name);
    // Sets are compared, so order and repeated names do not matter, but a page without a pack name
    // and a pack name without a page both fail.
    EXPECT_EQ(packs, expected);

    // The catalogue giving the names is not enough. The full check must take them over as well, or
    // a missing pack file would go unnoticed.
    const asset_check::Result result = asset_check::run(resource_kit::gameInput(resource_kit::gameFolder()));
    for (const std::string& pack : expected) EXPECT_TRUE(result.collected(AssetKind::Packs, pack)) << pack;
}

}  // namespace
