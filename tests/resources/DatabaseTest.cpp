// The progress database the build made into its folder, as a first launch copies and opens it.
#include "ResourceTestKit.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "model/database/Database.h"
#include "model/world/ProgressDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(GameDatabase, TheFirstLaunchCopiesItOpensItAndItPassesQuickCheck) {
    // Declared first and so torn down last, after the log capture, the resource root and the
    // temporary folder.
    eng::AutoreleasePool::Scope pool;
    eng::LogCapture log;
    eng::testkit::ScopedResourceRoot game(resource_kit::gameFolder());
    resource_kit::TempFolder writable;
    ProgressDatabase::Options options;
    options.path = writable.path() + "database.sqlite";
    Database* database = ProgressDatabase::open(options);
    ASSERT_NE(database, nullptr);
    // An object alone does not prove that the file opened, so the handle is checked too, and the
    // first captured log line is shown as the likely reason.
    ASSERT_NE(database->getSqlite3Handle(), nullptr) << (log.lines().empty() ? "" : log.lines().front());
    EXPECT_EQ(database->stringForQuery("PRAGMA quick_check"), "ok");
    for (const char* table : {"Worlds", "Levels", "Users", "PowerUps", "Operations_v3", "Opponents_v3", "Offers"}) {
        SCOPED_TRACE(table);
        // sqlite_master lists the schema, so the count is 1 for a table that exists and 0 for one
        // that does not.
        EXPECT_EQ(database->intForQuery("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?",
                                        std::string(table)),
                  1);
    }
    // The database that is copied must not bring a user along.
    EXPECT_EQ(database->intForQuery("SELECT count(*) FROM Users"), 0);
    std::string reason;
    EXPECT_EQ(ProgressDatabase::check(database, true, reason), ProgressDatabase::Check::Healthy) << reason;
    database->close();
    // The folder began empty, so a file here shows that the copy was made.
    EXPECT_TRUE(std::filesystem::exists(options.path));
}

}  // namespace
