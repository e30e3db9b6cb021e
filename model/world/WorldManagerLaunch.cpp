// The launch load: the catalogues and both built-in worlds in code, then the stored progress over
// them, a new player's start, and the choices that depend on both.
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/DailyRewardDescriptor.h"
#include "model/records/MiniGameDescriptor.h"
#include "model/records/OnlineMiniGameDescriptor.h"
#include "model/records/PowerUpDescriptor.h"
#include "model/records/SwordDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "model/seasons/SeasonDescriptor.h"
#include "model/world/WorldManager.h"
#include "services/publisher/VaroManager.h"

namespace {

// Creates record objects in code first, then matches stored rows to them by position, type or
// reference id, so a missing row leaves the built-in state. loadDescriptors works in a fixed
// order: catalogues, worlds, levels, rows under databaseMutex, the new player's grant, then the
// choices that ask whether locks are open. loadSeason repeats the level part for one season on its
// first request, and deleteRecords frees the records held in the lists.
struct BuiltInWorld {
    int levelCount;
    int levelsPerPage;
};

// The classic world, then the throwing-star world.
const BuiltInWorld kWorlds[] = {{420, 20}, {192, 16}};

constexpr int kShurikenLockType = 1;
constexpr int kShurikenLockStars = 80;
constexpr int kNewPlayerSkips = 2;
constexpr int kNewPlayerCoins = 100;

// Appends `count` levels of `world` from position 0, linked to each other.
void makeLevels(WorldDescriptor* world, int count, std::vector<LevelDescriptor*>* all) {
    // Reset on each call, so the chain stays inside one world: level 419 of the classic world is
    // not linked to level 0 of the next.
    LevelDescriptor* previous = nullptr;
    for (int position = 0; position < count; ++position) {
        auto* level = new LevelDescriptor();
        level->world = world;
        level->setPosition(position);
        if (all) all->push_back(level);
        world->levels.push_back(level);
        level->previousLevel = previous;
        if (previous) previous->nextLevel = level;
        previous = level;
    }
}

}  // namespace

void WorldManager::loadDescriptors() {
    createPowerUps();
    createCharacters();
    createSwords();

    WorldDescriptor* previous = nullptr;
    for (int position = 0; position < 2; ++position) {
        auto* world = new WorldDescriptor();
        world->setPosition(position);
        worlds.push_back(world);
        world->levelsPerPage = kWorlds[position].levelsPerPage;
        world->previousWorld = previous;
        if (previous) previous->nextWorld = world;
        previous = world;
    }
    for (int position = 0; position < 2; ++position)
        makeLevels(worlds[static_cast<size_t>(position)], kWorlds[position].levelCount, &levels);

    {
        // The row readers take no lock themselves, so it is held here around all of them. It must
        // be released before the grant below: the persist calls lock the same non-recursive mutex.
        std::lock_guard<std::mutex> hold(databaseMutex);
        runMigrations();
        loadWorldRows();
        for (WorldDescriptor* world : worlds) loadLevelRows(world);
        loadMiniGameRows();
        loadOnlineMiniGameRows();
        loadContentLockRows();
        user = new UserDescriptor();
        loadUserRow(user);
    }
    VaroManager::sharedInstance()->setBalanceProvider(&balance_);

    // A negative id means loadUserRow found no row.
    if (user->databaseId < 0) {
        // Granted again on every launch that could not keep a Users row.
        user->skips = kNewPlayerSkips;
        user->coins = kNewPlayerCoins;
        for (PowerUpType type : {PowerUpTypeGoldenKatana, PowerUpTypeGoldenShuriken}) {
            PowerUpDescriptor* powerUp = powerUpForType(type);
            if (!powerUp) continue;
            powerUp->setCount(1);
            persistPowerUpDescriptor(powerUp);
        }
    }
    // Read after the grant, so a power-up just stored is read back with its count of 1, and one
    // that could not be stored keeps that count in memory.
    loadPowerUpRows();
    // Writes the user row when it picks something, so it too has to run outside the lock.
    if (user->nextUnlockableIndex == -1) updateNextAvailableUnlockable();

    shurikenContentLocked = ContentLockedDescriptor::create(kShurikenLockType, kShurikenLockStars);
    contentLocks.push_back(shurikenContentLocked);

    // Needs the rows already loaded, because a stored choice is taken only if its lock is open.
    updateCurrentCharacter();
    updateCurrentSword();
    updateNotPersistedLocks();
}

void WorldManager::loadSeason(SeasonDescriptor* season) {
    if (!season || season->levelsLoaded) return;
    std::lock_guard<std::mutex> hold(databaseMutex);
    season->levelsLoaded = true;
    // Season levels stay out of the shared levels list, hence the null; deleteRecords frees them
    // through each season instead.
    makeLevels(season, season->levelsPerPage * season->pageCount, nullptr);
    loadLevelRows(season);
    loadSeasonGiftRows(season);
}

void WorldManager::updateNotPersistedLocks() {
    for (CharacterDescriptor* character : characters)
        if (character->lock && !character->lock->shouldBePersisted()) character->lock->unLocked(false);
}

void WorldManager::deleteRecords() {
    auto deleteAll = [](auto& list) {
        for (auto* item : list) delete item;
        list.clear();
    };
    deleteAll(characters);
    deleteAll(swords);
    deleteAll(contentLocks);
    deleteAll(powerUps);
    deleteAll(levels);
    deleteAll(worlds);
    // Has to come before the seasons are deleted, since the lists are reached through them.
    for (SeasonDescriptor* season : seasons) deleteAll(season->levels);
    deleteAll(seasons);
    deleteAll(miniGames);
    deleteAll(onlineMiniGames);
    deleteAll(dailyRewards);
    delete user;
    user = nullptr;
    shurikenContentLocked = nullptr;
    lastLevel = previousLastLevel = nullptr;
    currentCharacter = nullptr;
    currentSword = nullptr;
}
