#pragma once

#include "../world/DatabaseKit.h"

#include "core/localization/LocalizationManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/SharedRandom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testkit/ResourceRoot.h"
#include "model/events/ModelEvents.h"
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
#include "model/seasons/SeasonGiftDescriptor.h"
#include "model/world/WorldManager.h"
#include "themes/manager/ThemeManager.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace launch {

// Frees what a load made; the game keeps these for the whole run, the tests launch many times.
inline void freeRecords(WorldManager& manager) {
    manager.deleteRecords();
}

// The rows a query gives on a plain connection, each column as text ("NULL" for null).
inline std::vector<std::vector<std::string>> query(const std::string& path, const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << path;
        return rows;
    }
    char* error = nullptr;
    auto collect = [](void* context, int count, char** values, char**) {
        auto* out = static_cast<std::vector<std::vector<std::string>>*>(context);
        out->emplace_back();
        for (int i = 0; i < count; ++i) out->back().push_back(values[i] ? values[i] : "NULL");
        return 0;
    };
    if (sqlite3_exec(db, sql.c_str(), collect, &rows, &error) != SQLITE_OK)
        ADD_FAILURE() << sql << ": " << error;
    sqlite3_free(error);
    sqlite3_close(db);
    return rows;
}

// A temporary writable folder with its own settings store and event dispatcher, in which the
// test launches the world manager as the game does. The resource root is a folder of the test's own
// holding only the game's database, so texts come back as their keys.
class LaunchFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "launch-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        resources.emplace();
        ASSERT_TRUE(resources->copyFromGame("database.sqlite"));
        savedLocalization = LocalizationManager::_instance;
        LocalizationManager::_instance = new LocalizationManager("en", "");
        settings = std::make_unique<eng::SettingsStore>(folder + "/settings.sqlite");
        ModelEvents::setDispatcher(&dispatcher);
        eng::SharedRandom::seed(20261226);
    }
    void TearDown() override {
        closeManager();
        pool.pool().drain();
        ModelEvents::setDispatcher(nullptr);
        settings.reset();
        delete LocalizationManager::_instance;
        LocalizationManager::_instance = savedLocalization;
        resources.reset();
        std::filesystem::remove_all(folder);
    }

    std::string databasePath() const { return folder + "/database.sqlite"; }

    // A world manager on the folder's database, not loaded yet.
    WorldManager& openManager() {
        closeManager();
        ProgressDatabase::Options options;
        options.path = databasePath();
        manager = std::make_unique<WorldManager>(options);
        manager->settingsStore = settings.get();
        manager->clock = [this] { return nowValue; };
        WorldManager::setSharedInstance(manager.get());
        return *manager;
    }
    // Opens and loads, as a launch does.
    WorldManager& launch() {
        openManager().loadDescriptors();
        return *manager;
    }
    void closeManager() {
        if (!manager) return;
        WorldManager::setSharedInstance(nullptr);
        freeRecords(*manager);
        manager.reset();
        pool.pool().drain();
    }

    void listen(const std::string& name) {
        dispatcher.addCustomEventListener(
            name, [this, name](eng::EventCustom* event) { heard[name].push_back(event->userData); });
    }
    std::vector<void*>& heardOf(const std::string& name) { return heard[name]; }

    std::vector<std::vector<std::string>> rows(const std::string& sql) { return query(databasePath(), sql); }

    eng::AutoreleasePool::Scope pool;
    std::string folder;
    std::optional<eng::testkit::ScopedResourceRoot> resources;
    LocalizationManager* savedLocalization = nullptr;
    std::unique_ptr<eng::SettingsStore> settings;
    eng::EventDispatcher dispatcher;
    std::map<std::string, std::vector<void*>> heard;
    std::unique_ptr<WorldManager> manager;
    int64_t nowValue = 1'700'000'000;
};

}  // namespace launch
