// The built-in catalogues of power-ups, skins and swords, the dormant season, mini-game and duel
// builders, and the look-ups over them.
#include "core/localization/LocalizationManager.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/MiniGameDescriptor.h"
#include "model/records/OnlineMiniGameDescriptor.h"
#include "model/records/PowerUpDescriptor.h"
#include "model/records/SwordDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "model/seasons/SeasonDescriptor.h"
#include "model/seasons/SeasonGiftDescriptor.h"
#include "model/shop/BundleManager.h"
#include "model/world/WorldManager.h"
#include "themes/manager/ThemeManager.h"

namespace {

// Values of a lock's unlockType. The create calls below pass the kind first, then the count it
// asks for (180 stars, 5 wins), then the reference id; a number the kind does not use is 0.
constexpr int kExperienceLock = 8;
constexpr int kBundleLock = 3;
constexpr int kGashaponLock = 4;
constexpr int kStarTotalLock = 1;
constexpr int kDailyRewardLock = 2;
constexpr int kOnlineWinsLock = 7;

struct CharacterRow {
    const char* key;
    const char* label;
    int lockId;  // 0: always open
};

// The reference ids are the keys of stored rows: never renumber them.
const CharacterRow kCharacters[] = {
    {"killer_normal", "Mr Tarvo", 0},        {"killer_girl", "Ms Katana", 0},
    {"killer_hostage", "Doug", 1020},        {"killer_robot", "Cyborg", 1051},
    {"killer_black_suit", "Mr Bad", 1001},   {"killer_swimmer", "Mr Speedo", 1002},
    {"killer_tarvo", "Tarvo-san", 1003},     {"killer_pirate", "Mr Hook", 1004},
    {"killer_vampire", "Count Tarvo", 1005}, {"killer_samurai", "Samurai-sama", 1006},
    {"killer_trapper", "Davy Tarvo", 1007},  {"killer_prisoner", "Mr Inmate", 1008},
    {"killer_clown", "Clown", 1009},         {"killer_lumberjack", "Mr Timber", 1010},
    {"killer_mummy", "T.P.", 1011},          {"killer_punk", "Hood", 1012},
    {"killer_soldier", "Soldier", 1037},     {"killer_armor", "Mr Knight", 1013},
    {"killer_martian", "&!*ùù#^%", 1014},    {"killer_cowboy", "Cowboy", 1015},
    {"killer_zombie", "Mr Dead", 1016},      {"killer_footballer", "Mr Soccer", 1036},
    {"killer_caveman", "Caveman", 1022},     {"killer_roman", "Tarvotus", 1023},
    {"killer_viking", "Viking", 1024},       {"killer_rick", "Dr R.Hochet", 1025},
};

// `themeIndex` is matched against SwordTheme::index, not against a list position: Ice Blade is the
// third row and wears theme 6.
struct SwordRow {
    int themeIndex;
    const char* label;
    int lockId;  // 0: always open
};

// Sword and skin locks share `contentLocks` and the same kind, so the ids 20001 to 20010 must stay
// clear of the skins' 1001 to 1051.
const SwordRow kSwords[] = {
    {0, "Katana", 0},
    {1, "Dragon Sword", 20001},
    {6, "Ice Blade", 20002},
    {2, "Blue Dragon Sword", 20003},
    {4, "Thunderbolt Dagger", 20004},
    {5, "Rainbow Wand", 20005},
    {3, "Dark Katana", 20006},
    {7, "Poisonous Sting", 20007},
    {8, "Trident of Poseidon", 20008},
    {9, "Evil Dagger", 20009},
    {10, "Bloody Hax", 20010},
};

// The theme is borrowed from the theme manager. An index no theme has falls back to the first
// theme, so null comes back only when there are no themes.
SwordTheme* swordThemeWithIndex(int index) {
    ThemeManager* themes = ThemeManager::sharedInstance();
    for (const auto& theme : themes->swords)
        if (theme->index == index) return theme.get();
    return themes->swords.empty() ? nullptr : themes->swords.front().get();
}

// Whether the item is the one experience currently buys. nextUnlockableIndex holds a lock's
// reference id, not a list position: type 1 with 20002 means Ice Blade. `item->lock` is read
// unchecked, so callers must first filter out items without a lock; without a user nothing is
// offered.
template <typename Item>
bool offered(const Item* item, const UserDescriptor* user, int type) {
    return user && user->nextUnlockableType == type && item->lock->referenceID == user->nextUnlockableIndex;
}

}  // namespace

// Appends without clearing, like the other builders here: a second run on the same lists would
// leave every entry twice.
void WorldManager::createPowerUps() {
    for (PowerUpType type : {4, 2, 1, 3, 5, 6}) powerUps.push_back(PowerUpDescriptor::powerUpWithType(type));
}

void WorldManager::createCharacters() {
    ThemeManager* themes = ThemeManager::sharedInstance();
    for (const CharacterRow& row : kCharacters) {
        // Lock id 0 gives a null lock. The count stays 0 for the others because experience prices
        // are kept in unlockableCosts, not in the lock.
        ContentLockedDescriptor* lock =
            row.lockId ? ContentLockedDescriptor::create(kExperienceLock, 0, row.lockId) : nullptr;
        addCharacter(
            CharacterDescriptor::create(themes->characterForType(row.key), nameSwitch(row.label), lock));
    }
}

void WorldManager::createSwords() {
    for (const SwordRow& row : kSwords) {
        ContentLockedDescriptor* lock =
            row.lockId ? ContentLockedDescriptor::create(kExperienceLock, 0, row.lockId) : nullptr;
        addSword(SwordDescriptor::create(swordThemeWithIndex(row.themeIndex), nameSwitch(row.label), lock));
    }
}

void WorldManager::addCharacter(CharacterDescriptor* character) {
    if (!character) return;
    characters.push_back(character);
    if (!character->lock) return;
    contentLocks.push_back(character->lock);
    // characterForBundle finds a skin through this tie. The bundle is looked up by the theme's
    // type, hence the test for a theme.
    if (character->lock->unlockType == kBundleLock && character->theme)
        character->lock->setBundle(
            BundleManager::sharedInstance()->bundleForCharacterType(character->theme->type));
}

void WorldManager::addSword(SwordDescriptor* sword) {
    if (!sword) return;
    swords.push_back(sword);
    if (sword->lock) contentLocks.push_back(sword->lock);
}

void WorldManager::addMiniGame(MiniGameDescriptor* game) {
    if (!game) return;
    miniGames.push_back(game);
    if (game->lock) contentLocks.push_back(game->lock);
}

void WorldManager::addOnlineMiniGame(OnlineMiniGameDescriptor* game) {
    if (!game) return;
    onlineMiniGames.push_back(game);
    if (!game->lock) return;
    // A stage's lock watches the duel, not the stage: the stage that needs 5 wins waits for five
    // wins of its parent.
    if (game->lock->unlockType == kOnlineWinsLock)
        game->lock->onlineMiniGame = game->parent ? game->parent : game;
    contentLocks.push_back(game->lock);
}

SeasonDescriptor* WorldManager::createSeason(int position, const std::string& name,
                                             const std::string& picture, int pageCount, int levelsPerPage) {
    auto* season = new SeasonDescriptor();
    seasons.push_back(season);
    season->setPosition(position);
    season->name = name;
    season->picture = picture;
    season->pageCount = pageCount;
    season->levelsPerPage = levelsPerPage;
    return season;
}

void WorldManager::createSeasons() {
    SeasonDescriptor* season = createSeason(1000, "Halloween", "halloween_season.png", 1, 32);
    season->pageThemes = {25};
    struct GiftRow {
        int type;
        int amount;
        const char* key;
        int stars;
    };
    const GiftRow rows[] = {{0, 1500, "", 24}, {2, 5, "", 48}, {3, 0, "killer_pumpkin", 96}};
    for (const GiftRow& row : rows) {
        SeasonGiftDescriptor* gift =
            SeasonGiftDescriptor::gift(static_cast<GiftType>(row.type), 0, row.key, row.amount, row.stars);
        gift->season = season;
        // Taken before the push, so the ids run 0, 1, 2 in row order; moving a row changes the id
        // of its gift.
        gift->referenceId = static_cast<int>(season->gifts.size());
        season->gifts.push_back(gift);
    }
}

void WorldManager::createMiniGames() {
    addMiniGame(MiniGameDescriptor::create(0, "Bulletz", "bulletz", 1,
                                           ContentLockedDescriptor::create(kStarTotalLock, 180, 0),
                                           "Misc/bbtan_game.png"));
    addMiniGame(MiniGameDescriptor::create(1, "Flip the Bullet", "flip", 2,
                                           ContentLockedDescriptor::create(kDailyRewardLock, 0, 2),
                                           "Misc/flip_game.png"));
    addMiniGame(MiniGameDescriptor::create(2, "Flappy Bullet", "flappy", 3,
                                           ContentLockedDescriptor::create(kDailyRewardLock, 0, 3),
                                           "Misc/flappy_game.png"));
}

void WorldManager::createOnlineMiniGames() {
    std::string title =
        LocalizationManager::sharedInstance()->getLocalizedString("multiplayer.duel.title", "");
    // Created first because each stage takes it as parent; its own null parent is what makes
    // numberOfOnlineVictories count it and skip the stages.
    OnlineMiniGameDescriptor* duel =
        OnlineMiniGameDescriptor::create(0, title, "duel", 1, nullptr, nullptr, "");
    addOnlineMiniGame(duel);
    struct StageRow {
        int referenceId;
        int winsNeeded;  // 0: no lock
        bool frozen;
    };
    // Two runs of five stages, each led by a frozen one without a lock and with its own rising win
    // counts. With 12 duel wins, stages 5, 8 and 9 (20, 15 and 25 needed) are still closed.
    const StageRow rows[] = {{10, 0, true}, {2, 0, false}, {3, 5, false}, {4, 10, false}, {5, 20, false},
                             {11, 0, true}, {6, 3, false}, {7, 8, false}, {8, 15, false}, {9, 25, false}};
    for (const StageRow& row : rows) {
        ContentLockedDescriptor* lock =
            row.winsNeeded ? ContentLockedDescriptor::create(kOnlineWinsLock, row.winsNeeded, 0) : nullptr;
        OnlineMiniGameDescriptor* stage =
            OnlineMiniGameDescriptor::create(0, "", "", row.referenceId, duel, lock, "");
        stage->resultsFrozen = row.frozen;
        addOnlineMiniGame(stage);
    }
}

PowerUpDescriptor* WorldManager::powerUpForType(int type) const {
    for (PowerUpDescriptor* powerUp : powerUps)
        if (powerUp->type == type) return powerUp;
    return nullptr;
}

MiniGameDescriptor* WorldManager::miniGameForType(int type) const {
    for (MiniGameDescriptor* game : miniGames)
        if (game->type == type) return game;
    return nullptr;
}

// The duel and its stages all have type 0, so only the missing parent tells them apart.
OnlineMiniGameDescriptor* WorldManager::onlineMiniGameForType(int type) const {
    for (OnlineMiniGameDescriptor* game : onlineMiniGames)
        if (game->type == type && !game->parent) return game;
    return nullptr;
}

bool WorldManager::contentLockedBelongsToMiniGame(ContentLockedDescriptor* lock) const {
    for (MiniGameDescriptor* game : miniGames)
        if (game->lock == lock) return true;
    return false;
}

int WorldManager::numberOfMiniGamesAvailable() const {
    int count = 0;
    // Asking a lock may post while this loop runs, so a listener must not add to or empty
    // `miniGames`. A game without a lock is not counted.
    for (MiniGameDescriptor* game : miniGames)
        if (game->lock && game->lock->unLocked()) ++count;
    return count;
}

SwordDescriptor* WorldManager::swordForIdentifier(const std::string& identifier) const {
    for (SwordDescriptor* sword : swords)
        if (sword->theme && sword->theme->effectName == identifier) return sword;
    return nullptr;
}

// Swords without a lock cannot be found this way: asking for 0, the table's mark for always open,
// gives null rather than Katana.
SwordDescriptor* WorldManager::swordForContentLockedReferenceID(int referenceId) const {
    for (SwordDescriptor* sword : swords)
        if (sword->lock && sword->lock->referenceID == referenceId) return sword;
    return nullptr;
}

CharacterDescriptor* WorldManager::characterForContentLockedReferenceID(int referenceId) const {
    for (CharacterDescriptor* character : characters)
        if (character->lock && character->lock->referenceID == referenceId) return character;
    return nullptr;
}

CharacterDescriptor* WorldManager::characterForType(const std::string& key) const {
    CharacterTheme* theme = ThemeManager::sharedInstance()->characterForType(key);
    if (!theme) return nullptr;
    // Skins are matched by the theme's address, so of two characters sharing a theme the earlier
    // one is the answer.
    for (CharacterDescriptor* character : characters)
        if (character->theme == theme) return character;
    return nullptr;
}

CharacterDescriptor* WorldManager::characterForBundle(BundleDescriptor* bundle) const {
    // Without this test, null would match the first lock whose bundle is not set.
    if (!bundle) return nullptr;
    for (CharacterDescriptor* character : characters)
        if (character->lock && character->lock->bundle == bundle) return character;
    return nullptr;
}

CharacterDescriptor* WorldManager::characterForContentLocked(ContentLockedDescriptor* lock) const {
    // Open characters have no lock: null is nobody's.
    if (!lock) return nullptr;
    for (CharacterDescriptor* character : characters)
        if (character->lock == lock) return character;
    return nullptr;
}

std::vector<CharacterDescriptor*> WorldManager::gashaponCharacters(bool onlyLocked) const {
    std::vector<CharacterDescriptor*> found;
    for (CharacterDescriptor* character : characters) {
        if (!character->lock || character->lock->unlockType != kGashaponLock) continue;
        if (!onlyLocked || character->lock->locked()) found.push_back(character);
    }
    return found;
}

std::vector<CharacterDescriptor*> WorldManager::XPAvailableCharacters() const {
    std::vector<CharacterDescriptor*> found;
    for (CharacterDescriptor* character : characters) {
        // Besides choosing the kind, this drops skins without a lock, which `offered` relies on
        // when it reads the lock's reference id.
        if (!character->lock || character->lock->unlockType != kExperienceLock || !character->lock->locked())
            continue;
        // Type 0 stands for skins and 1 for swords. With type 0 and index 1005 on offer, Count
        // Tarvo is left out here and the sword list stays whole.
        if (!offered(character, user, 0)) found.push_back(character);
    }
    return found;
}

std::vector<SwordDescriptor*> WorldManager::XPAvailableSwords() const {
    std::vector<SwordDescriptor*> found;
    for (SwordDescriptor* sword : swords) {
        if (!sword->lock || sword->lock->unlockType != kExperienceLock || !sword->lock->locked()) continue;
        if (!offered(sword, user, 1)) found.push_back(sword);
    }
    return found;
}

// The label itself is the localization key, so rewording one in the tables above also changes
// which text is looked up.
std::string WorldManager::nameSwitch(const std::string& label) {
    return LocalizationManager::sharedInstance()->getLocalizedStringUpperCase(label, "");
}

void WorldManager::unlockCharacter(CharacterDescriptor* character) {
    // The locked test also keeps stored rows single: persistContentLockedDescriptor does not look
    // for duplicates, so a second call for the same skin has to stop here.
    if (!character || !character->lock || !character->lock->locked()) return;
    character->lock->forceUnlocked();
    // The writer takes `databaseMutex`, which is not recursive, so neither unlock method may be
    // called while it is held.
    persistContentLockedDescriptor(character->lock);
}

void WorldManager::unlockSword(SwordDescriptor* sword) {
    if (!sword || !sword->lock || !sword->lock->locked()) return;
    sword->lock->forceUnlocked();
    // The sword stays open in memory even when this write fails; one that gave up on a locked file
    // is kept and run again after a later write succeeds.
    persistContentLockedDescriptor(sword->lock);
}
