#pragma once

#include "../levels/TestWorld.h"

#include "core/localization/LocalizationManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/event/EventDispatcher.h"
#include "engine/testkit/ResourceRoot.h"
#include "model/events/ModelEvents.h"
#include "model/world/WorldManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A world manager of the test's own as the shared one, with the classic world (420 levels), the
// model's events on a dispatcher of the test's own, and a resource folder of its own (the resource
// root) whose main string table ("i18n/en.json") the test may write before the first look-up.
class ProgressFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "progress-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        std::filesystem::create_directories(folder + "/i18n");
        root.emplace(folder);
        savedLocalization = LocalizationManager::_instance;
        LocalizationManager::_instance = nullptr;

        ModelEvents::setDispatcher(&dispatcher);
        manager = std::make_unique<WorldManager>(options());
        WorldManager::setSharedInstance(manager.get());
        manager->worlds.push_back(classic.world.get());
    }
    void TearDown() override {
        pool.pool().drain();
        WorldManager::setSharedInstance(nullptr);
        manager.reset();
        ModelEvents::setDispatcher(nullptr);
        delete LocalizationManager::_instance;
        LocalizationManager::_instance = savedLocalization;
        root.reset();
        std::filesystem::remove_all(folder);
    }

    // The progress database in the test's folder, copied from the game's built resource.
    ProgressDatabase::Options options(const std::string& name = "database.sqlite") const {
        ProgressDatabase::Options result;
        result.path = folder + "/" + name;
        result.resourceName = eng::testkit::gameResourceFolder() + "database.sqlite";
        return result;
    }
    // The main string table in English, used from the first look-up on.
    void writeStrings(const std::string& json) {
        std::ofstream(folder + "/i18n/en.json") << json;
        delete LocalizationManager::_instance;
        LocalizationManager::_instance = new LocalizationManager("en", "");
    }
    // Sets the classic world's star total: three stars per level, the remainder on the next one.
    void setStarTotal(int total) {
        for (LevelDescriptor* level : classic.world->levels) level->stars = -1;
        for (int i = 0; total > 0; ++i, total -= 3) classic.at(i).setStars(total >= 3 ? 3 : total);
    }
    // Counts the custom events of that name heard from now on, by their data.
    void listen(const std::string& name) {
        dispatcher.addCustomEventListener(
            name, [this, name](eng::EventCustom* event) { heard[name].push_back(event->userData); });
    }
    size_t heardCount(const std::string& name) { return heard[name].size(); }

    eng::AutoreleasePool::Scope pool;
    std::string folder;
    std::optional<eng::testkit::ScopedResourceRoot> root;
    LocalizationManager* savedLocalization = nullptr;
    eng::EventDispatcher dispatcher;
    std::map<std::string, std::vector<void*>> heard;
    TestWorld classic{0, 420, 20};
    std::unique_ptr<WorldManager> manager;
};
