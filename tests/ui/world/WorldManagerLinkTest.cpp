#include "engine/testkit/EngineFixture.h"
#include "model/records/UserDescriptor.h"
#include "model/world/WorldManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The widgets' library carries the model with it: a test linked against game::ui alone opens a
// world manager on a database of its own, writes the user record and reads the server date.
class WidgetsReachTheModel : public eng::testkit::EngineFixture {};

TEST_F(WidgetsReachTheModel, AWorldManagerRunsOnADatabaseOfTheTestsOwn) {
    ProgressDatabase::Options options;
    options.path = tempPath("database.sqlite");
    auto manager = std::make_unique<WorldManager>(options);
    manager->runMigrations();
    WorldManager::setSharedInstance(manager.get());
    UserDescriptor user;
    user.coins = 321;
    manager->user = &user;

    EXPECT_EQ(WorldManager::sharedInstance(), manager.get());
    EXPECT_TRUE(WorldManager::sharedInstance()->persistUserDescriptor(&user));
    EXPECT_GE(user.databaseId, 0);

    EXPECT_EQ(manager->currentDateBasedOnServerDate(), 0);
    manager->clock = [] { return int64_t{5'000}; };
    manager->serverDate = 1'000'000;
    manager->serverDateTakenAt = 4'990;
    EXPECT_EQ(manager->currentDateBasedOnServerDate(), 1'000'010);

    manager->user = nullptr;
    WorldManager::setSharedInstance(nullptr);
}

}  // namespace
