/*
 * Opens the progress database, refills a fresh file from the damaged one it replaced, and adds up
 * totals over the record lists. Construction only connects and sets the experience prices: the
 * lists stay empty and the user null until the launch load, so totals read 0 before it. The
 * destructor takes the balance provider back before it closes the connection.
 */
#include "model/world/WorldManager.h"

#include "engine/platform/Files.h"
#include "model/database/Database.h"
#include "model/events/ModelEvents.h"
#include "model/levels/WorldDescriptor.h"
#include "model/records/OnlineMiniGameDescriptor.h"
#include "model/records/Saturating.h"
#include "model/records/UserDescriptor.h"
#include "services/publisher/VaroManager.h"

WorldManager* WorldManager::_instance = nullptr;

WorldManager* WorldManager::sharedInstance() {
    if (!_instance) _instance = new WorldManager();
    return _instance;
}

void WorldManager::setSharedInstance(WorldManager* manager) {
    _instance = manager;
}

namespace {
ProgressDatabase::Options defaultOptions() {
    ProgressDatabase::Options options;
    options.path = eng::Files::shared().writablePath() + "database.sqlite";
    return options;
}
}  // namespace

WorldManager::WorldManager() : WorldManager(defaultOptions()) {}

WorldManager::WorldManager(const ProgressDatabase::Options& options) {
    std::string movedAside;
    database = ProgressDatabase::open(options, &movedAside);
    database->retain();
    if (!movedAside.empty() && database->databaseOpened()) {
        // The fresh copy first gets the tables and columns the old file had through the migrations.
        std::lock_guard<std::mutex> hold(databaseMutex);
        // carryOver copies only tables and columns that both files have, so rows of a table not
        // created by now would be left behind.
        runMigrations();
        ProgressDatabase::carryOver(database, movedAside);
    }
    unlockableCosts = {300, 500, 500, 500, 600, 600, 600, 700, 700, 700, 800};
}

WorldManager::~WorldManager() {
    // `balance_` is a member and dies with this object, so the bridge must let go of it first.
    VaroManager::forgetBalanceProvider(&balance_);
    if (database) {
        database->close();
        database->release();
    }
}

int WorldManager::numberOfSpecialComplete() const {
    int total = 0;
    for (const WorldDescriptor* world : worlds) total = Saturating::add(total, world->numberOfSpecialComplete());
    return total;
}

int WorldManager::numberOfOnlineVictories() const {
    int total = 0;
    for (const OnlineMiniGameDescriptor* game : onlineMiniGames)
        if (!game->parent) total = Saturating::add(total, game->wins());
    return total;
}

WorldDescriptor* WorldManager::worldAtIndex(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= worlds.size()) return nullptr;
    return worlds[static_cast<size_t>(index)];
}

void WorldManager::setLastLevel(LevelDescriptor* level) {
    // Both fields are set before the post, so listeners can compare the two. Setting the same
    // level twice makes them equal.
    previousLastLevel = lastLevel;
    lastLevel = level;
    ModelEvents::post(kLastLevelEvent, level);
}

eng::ValueMap WorldManager::globalEventParameters() const {
    return {{"cashBalance", eng::Value(user ? user->coins : 0)},
            {"starsTotal", eng::Value(numberOfSpecialComplete())}};
}
