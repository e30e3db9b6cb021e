/*
 * Checks that economy reports carry the user's live balances and that reporting writes nothing to
 * disk. The fixture connects a recording sink to a bridge, and launch() loads the user whose
 * balances the bridge reads. One test changes those balances between reports and then closes the
 * manager; the other compares the bytes of the database and settings files before and after a
 * series of reports.
 */
#include "LaunchKit.h"

#include "services/analytics/RecordingAnalyticsSink.h"
#include "services/consent/GDPRManager.h"
#include "services/publisher/VaroManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Keys = std::vector<std::string>;

// A file that cannot be opened gives an empty string, so a missing write-ahead log is no error.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The launch load on the test's folder hands the current user's balances to a bridge of the test's
// own (on the folder's settings), whose reports a recording sink keeps.
class EconomyReport : public launch::LaunchFixture {
  protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        consent = std::make_unique<GDPRManager>(*settings);
        VaroManager::setSharedInstance(VaroManager::create(settings.get(), consent.get()));
        bridge = VaroManager::sharedInstance();
        sink.attach(bridge);
    }
    // The manager is closed while the bridge still exists, because closing it also clears the
    // bridge's balance provider.
    void TearDown() override {
        sink.detach();
        closeManager();
        VaroManager::setSharedInstance(nullptr);
        consent.reset();
        LaunchFixture::TearDown();
    }
    // Needs at least one report; back() on an empty list is undefined.
    const AnalyticsEvent& lastReport() const { return sink.events().back(); }
    // The folder's files: the database and the settings, with their write-ahead logs.
    std::string filesBytes() {
        // SQLite in write-ahead mode puts new pages in the -wal file first, so comparing the main
        // files alone could miss a write.
        std::string bytes;
        for (const std::string& path : {databasePath(), folder + "/settings.sqlite"})
            bytes += fileBytes(path) + "|" + fileBytes(path + "-wal") + "|";
        return bytes;
    }

    std::unique_ptr<GDPRManager> consent;
    VaroManager* bridge = nullptr;
    RecordingAnalyticsSink sink;
};

TEST_F(EconomyReport, TheBalancesAreTheUsersAtTheMomentOfTheReport) {
    WorldManager& manager = launch();
    ASSERT_NE(manager.user, nullptr);
    // Set in memory without a save, so the 2 reported below can only come from the live record.
    manager.user->tickets = 2;
    bridge->trackGameEconomyEvent("level_summary", "earned", "cash", 150, "", "", -1, -1, -1);
    ASSERT_EQ(sink.events().size(), 1u);
    EXPECT_EQ(lastReport().name, "game_economy");
    // The empty texts and the -1s add no keys.
    EXPECT_EQ(lastReport().keys(),
              (Keys{"context", "transaction_type", "item_name", "item_quantity", "cash_balance", "ticket_balance"}));
    EXPECT_EQ(lastReport().parameter("cash_balance")->asInt(), 100);  // a new player's start
    EXPECT_EQ(lastReport().parameter("ticket_balance")->asInt(), 2);

    // Reported after the coins were added: the new balance.
    manager.user->addCoins(150);
    // Level 0 is a real value and is reported; -1 is what leaves the key out.
    bridge->trackGameEconomyEvent("level_summary", "earned", "cash", 150, "", "", 0, -1, -1);
    EXPECT_EQ(lastReport().parameter("cash_balance")->asInt(), 250);
    ASSERT_NE(lastReport().parameter("player_level"), nullptr);
    EXPECT_EQ(lastReport().parameter("player_level")->asInt(), 0);

    // Once the world manager is gone, nothing reads its freed records: the balances read 0.
    closeManager();
    // The manager reference is dangling from here on, so the rest goes through the bridge alone.
    EXPECT_EQ(bridge->balanceProvider(), nullptr);
    bridge->trackGameEconomyEvent("level_summary", "earned", "cash", 150, "", "", -1, -1, -1);
    EXPECT_EQ(lastReport().parameter("cash_balance")->asInt(), 0);
}

TEST_F(EconomyReport, ReportingChangesNeitherTheDatabaseNorTheStore) {
    WorldManager& manager = launch();
    LevelDescriptor* level = manager.levels.at(0);
    // Taken after the launch, whose own writes would otherwise count as a change.
    const std::string before = filesBytes();
    bridge->trackGameEconomyEvent("level_summary", "earned", "xp", 50, "classic", "", 2, -1, 40);
    bridge->trackEvent("levelCompleted", eng::ValueMap{{"stars", 3}, {"xp", 50}}, 4u);
    bridge->trackEvent("RESET_LEVEL", manager.globalEventParameters());
    bridge->trackEvent("Skip Used");
    bridge->trackOpenLevel(level);
    bridge->trackCompleteLevel(level);
    bridge->trackFailLevel(level);
    EXPECT_EQ(filesBytes(), before);
    // Opening, completing and failing a level are kept apart from the four named events, so index
    // 1 is the completion.
    ASSERT_EQ(sink.levelReports().size(), 3u);
    EXPECT_EQ(sink.levelReports()[1].level, level);
    EXPECT_EQ(sink.events().size(), 4u);
}

}  // namespace
