/*
 * Builds the game's catalogues in a throwaway environment and writes down each asset name and text
 * key they hold, together with a group and a readable origin. The managers are singletons, so
 * catalogueNames swaps in its own localisation, theme and world instances, lets the collect
 * functions walk their lists into one Collector, and then puts the saved instances back. Order
 * matters: the localisation manager is replaced before any catalogue is built, because descriptors
 * look up their texts while being made. The world manager works on a database in a temporary
 * folder, which is removed once the manager is gone.
 */
#include "AssetCatalogue.h"

#include "../model/launch/LaunchKit.h"

#include "engine/base/Log.h"
#include "engine/testkit/ResourceRoot.h"
#include "model/levels/LevelPackReader.h"
#include "model/shop/BundleDescriptor.h"
#include "model/shop/BundleManager.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>

namespace asset_check {

namespace {

// Gathers names in the order they are met, duplicates included; merging them is left to the check
// that consumes the list.
class Collector {
  public:
    // An empty name means the descriptor has no such picture, so it is dropped here and callers
    // can pass fields unchecked.
    void picture(const std::string& name, const std::string& group, const std::string& origin) {
        if (!name.empty()) out.push_back({AssetName{AssetKind::Pictures, name, std::string()}, group, origin});
    }
    // The final true marks the entry as a localisation key, which sends it to the string tables
    // instead of the folders. The empty table name stands for the main table.
    void key(const std::string& key, const std::string& group, const std::string& origin) {
        if (!key.empty()) out.push_back({AssetName{AssetKind::Keys, key, std::string(), true}, group, origin});
    }
    // Unlike the two methods above, this keeps an empty name, so a pack without a path would show
    // up in the check.
    void pack(const std::string& name, const std::string& origin) {
        out.push_back({AssetName{AssetKind::Packs, name, std::string()}, "world pack", origin});
    }
    std::vector<CatalogueName> out;
};

// The editor theme is created first, so that it is in the theme list, and the editor's two
// characters are set, before the lists are walked.
void collectThemes(ThemeManager& themes, Collector& c) {
    themes.createEditorTheme();
    for (const auto& theme : themes.themes) {
        const std::string origin = "level theme \"" + theme->name + "\"";
        c.key(theme->displayName, "theme name", origin + " display name");
        // One background is recorded under two names: "a.png" gives "a.png" and
        // "Backgrounds/a.png". The second needs its own test for empty, since the prefix would
        // turn an empty name into one that picture() accepts.
        c.picture(theme->backgroundPicture, "theme background", origin + " background");
        // The world introduction names the background with its folder.
        if (!theme->backgroundPicture.empty())
            c.picture("Backgrounds/" + theme->backgroundPicture, "theme background", origin + " background");
    }
    // Plain pointers, borrowed from the theme manager, let the editor's two characters share one
    // loop with the list. Those two may be null, hence the test inside the loop.
    std::vector<const CharacterTheme*> characters;
    for (const auto& character : themes.characters) characters.push_back(character.get());
    characters.push_back(themes.editorKillerTheme.get());
    characters.push_back(themes.editorHostageTheme.get());
    for (const CharacterTheme* character : characters) {
        if (!character) continue;
        const std::string origin = "character \"" + character->type + "\"";
        c.picture(character->bodyPicture, "character body", origin + " body");
        c.picture(character->headPicture, "character head", origin + " head");
        c.picture(character->deadHeadPicture, "character dead head", origin + " dead head");
        c.picture(character->weaponPicture, "character weapon", origin + " weapon");
    }
    for (const auto& sword : themes.swords) {
        const std::string origin = "sword " + std::to_string(sword->index) + " (\"" + sword->effectName + "\")";
        c.picture(sword->swordPicture, "sword picture", origin + " sword");
        c.picture(sword->shurikenPicture, "star picture", origin + " star");
    }
}

// Reads lists that the caller must have filled already: loadDescriptors and the create calls for
// seasons and mini games come first, otherwise their loops find nothing and names go missing
// without a fault.
void collectWorld(WorldManager& world, Collector& c) {
    for (CharacterDescriptor* character : world.characters)
        c.key(character->name, "character label",
              "world manager character \"" + (character->theme ? character->theme->type : std::string()) + "\"");
    for (SwordDescriptor* sword : world.swords) c.key(sword->name, "sword label", "world manager sword");
    for (ContentLockedDescriptor* lock : world.contentLocks)
        c.key(lock->text, "lock hint", "lock " + std::to_string(lock->referenceID) + " of type " +
                                           std::to_string(lock->unlockType));
    for (MiniGameDescriptor* game : world.miniGames)
        c.picture(game->picture, "mini game picture", "mini game \"" + game->key + "\"");
    for (OnlineMiniGameDescriptor* game : world.onlineMiniGames) {
        c.key(game->title, "duel name", "online mini game " + std::to_string(game->referenceId));
        c.picture(game->picture, "duel picture", "online mini game " + std::to_string(game->referenceId));
    }
    for (SeasonDescriptor* season : world.seasons)
        c.picture(season->picture, "season picture", "season \"" + season->name + "\"");
    // The packs the worlds read for their levels, as they read them (missing here: cached by name).
    for (WorldDescriptor* descriptor : world.worlds) {
        // Called for its effect on the world and not for its result: asking for each level's
        // dictionary makes the world read the pack concerned. The loop below walks levelPacks and
        // so has to come after this one.
        for (LevelDescriptor* level : descriptor->levels) descriptor->worldDictionary(level->position);
        for (const auto& pack : descriptor->levelPacks)
            c.pack(LevelPackReader::pathForPack(pack.first), "world " + std::to_string(descriptor->position));
    }
}

}  // namespace

// Not to be run beside other users of the shared managers, since it replaces them while it works.
// Entries are appended to `worlds` without clearing it first.
std::vector<CatalogueName> catalogueNames(const std::string& database, std::vector<WorldPages>* worlds) {
    eng::LogCapture quiet;
    eng::AutoreleasePool::Scope pool;
    // No string table: every look-up answers its key.
    eng::testkit::ScopedResourceRoot noTables;
    // Saved as a plain pointer and put back at the end. The temporary manager is created with new
    // and owned by this function, which deletes it before restoring the old one.
    LocalizationManager* savedLocalization = LocalizationManager::_instance;
    LocalizationManager::_instance = new LocalizationManager("", "");
    ThemeManager* savedThemes = ThemeManager::_instance;
    // The unique_ptr keeps ownership while _instance only borrows. The shared pointer is restored
    // before the function returns, so it does not outlive the catalogue.
    auto themes = std::make_unique<ThemeManager>(std::string());
    ThemeManager::_instance = themes.get();

    Collector c;
    collectThemes(*themes, c);

    BundleManager bundles;
    bundles.initialize();
    for (BundleDescriptor* bundle : bundles.bundles)
        c.key(bundle->name, "bundle name", "shop bundle of \"" + bundle->characterType + "\"");
    // The shared bundle manager is separate from the local one above. It is filled only when
    // empty, and it is not put back afterwards.
    if (BundleManager::sharedInstance()->bundles.empty()) BundleManager::sharedInstance()->initialize();

    std::string pattern = (std::filesystem::temp_directory_path() / "asset-catalogue-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so it needs writable data, and the real
    // folder name is known only after the call. If it fails, the whole world part is skipped: the
    // result then holds theme and bundle names only, and `worlds` receives nothing.
    if (mkdtemp(pattern.data())) {
        const std::string folder = pattern;
        {
            // This inner block ends before remove_all, so the world manager and the settings store
            // are destroyed before their files are deleted. Locals die in reverse order, so the
            // world goes before the dispatcher and the store it uses.
            eng::SettingsStore settings(folder + "/settings.sqlite");
            eng::EventDispatcher dispatcher;
            ModelEvents::setDispatcher(&dispatcher);
            ProgressDatabase::Options options;
            options.path = folder + "/database.sqlite";
            options.resourceName = database;
            WorldManager world(options);
            world.settingsStore = &settings;
            WorldManager* savedWorld = WorldManager::_instance;
            // Made the shared instance before loading, so code that reaches for the shared world
            // during the load finds this one.
            WorldManager::setSharedInstance(&world);
            world.loadDescriptors();
            world.createSeasons();
            world.createMiniGames();
            world.createOnlineMiniGames();
            world.createDailyRewards();
            collectWorld(world, c);
            if (worlds) {
                for (WorldDescriptor* descriptor : world.worlds)
                    worlds->push_back({descriptor->position, static_cast<int>(descriptor->levels.size()),
                                       descriptor->levelsPerPage});
            }
            // Runs while this world is still the shared instance. The dispatcher pointer is
            // cleared next because the dispatcher is a local that ends with this block.
            launch::freeRecords(world);
            WorldManager::setSharedInstance(savedWorld);
            ModelEvents::setDispatcher(nullptr);
        }
        std::filesystem::remove_all(folder);
    }

    ThemeManager::_instance = savedThemes;
    delete LocalizationManager::_instance;
    LocalizationManager::_instance = savedLocalization;
    // The entries hold their own strings, so they stay valid after the managers they were read
    // from are destroyed.
    return c.out;
}

}  // namespace asset_check
