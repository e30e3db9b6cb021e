/*
 * Checks the small rules of the item records without a world manager: limits in setters, names
 * built from a key, and the dictionaries handed to event reports. Play counts live in a settings
 * store shared by all mini games, so those tests set it and take it away again. Duels form a tree
 * in which a parent reports the sums of its stages.
 */
#include "engine/platform/SettingsStore.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/MiniGameDescriptor.h"
#include "model/records/OnlineMiniGameDescriptor.h"
#include "model/records/PowerUpDescriptor.h"
#include "model/records/SwordDescriptor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// A negative count becomes 0. Type 5 and the types tried above it share one fallback name.
TEST(PowerUps, CountNeverNegativeAndAnalyticsNames) {
    std::unique_ptr<PowerUpDescriptor> powerUp(PowerUpDescriptor::powerUpWithType(5));
    EXPECT_EQ(powerUp->databaseId, -1);
    powerUp->setCount(-3);
    EXPECT_EQ(powerUp->count, 0);
    powerUp->setCount(4);
    EXPECT_EQ(powerUp->count, 4);

    const char* names[] = {"power_up_none",        "power_up_golden_gun", "power_up_reload",
                           "power_up_launcher",    "power_up_grenade",    "power_up_not_defined",
                           "power_up_not_defined", "power_up_not_defined"};
    for (int type = 0; type < 8; ++type) {
        powerUp->type = type;
        EXPECT_EQ(powerUp->typeToString(), names[type]) << type;
    }
}

// The name reported is the second argument of create(), passed on with its case unchanged.
TEST(SkinsAndSwords, EventDictionaryNamesTheItem) {
    std::unique_ptr<CharacterDescriptor> character(CharacterDescriptor::create(nullptr, "GIRL", nullptr));
    std::unique_ptr<SwordDescriptor> sword(SwordDescriptor::create(nullptr, "FIRE", nullptr));
    EXPECT_EQ(character->eventDictionary(), (eng::ValueMap{{"name", eng::Value("GIRL")}}));
    EXPECT_EQ(sword->eventDictionary(), (eng::ValueMap{{"name", eng::Value("FIRE")}}));
}

class MiniGames : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "minigame-XXXXXX").string();
        // mkdtemp() replaces the X characters inside the string, so the folder name is read from
        // it afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        // The store is a local of the test body and is gone by now, so the shared pointer must not
        // outlive it.
        MiniGameDescriptor::setSettingsStore(nullptr);
        std::filesystem::remove_all(folder);
    }
    std::string folder;
};

// The inner block ends the first store before a second one opens the same file, which stands for a
// restart. The game object itself lives on, so the count of 2 has to come from the file.
TEST_F(MiniGames, PlayCounterIsStoredAndSurvivesARestart) {
    std::unique_ptr<MiniGameDescriptor> game(
        MiniGameDescriptor::create(1, "Bulletz", "bulletz", 3, nullptr, "b.png"));
    {
        eng::SettingsStore store(folder + "/settings.sqlite");
        MiniGameDescriptor::setSettingsStore(&store);
        // A key that was never written counts as 0 plays.
        EXPECT_EQ(game->playEventDictionary()["play count"], eng::Value(0));
        game->play();
        game->play();
        EXPECT_EQ(store.getInt("bulletz_PLAYED"), 2);
        EXPECT_EQ(game->playEventDictionary(),
                  (eng::ValueMap{{"name", eng::Value("bulletz")}, {"play count", eng::Value(2)}}));
        // Detached before the closing brace destroys the store.
        MiniGameDescriptor::setSettingsStore(nullptr);
    }
    eng::SettingsStore reopened(folder + "/settings.sqlite");
    MiniGameDescriptor::setSettingsStore(&reopened);
    EXPECT_EQ(reopened.getInt("bulletz_PLAYED"), 2);
    EXPECT_EQ(game->dnaEventDictionary(40), (eng::ValueMap{{"minigameID", eng::Value("bulletz")},
                                                           {"score", eng::Value(40)},
                                                           {"count", eng::Value(2)}}));
    EXPECT_EQ(game->playKey(), "bulletz_PLAYED");
}

// The best score only rises: 7 after 12 changes nothing.
TEST(MiniGameRecord, LeaderboardAndBestScore) {
    std::unique_ptr<MiniGameDescriptor> game(MiniGameDescriptor::create(0, "Flip", "flip", 1, nullptr, ""));
    EXPECT_EQ(game->leaderboardId, "minigame.flip.leaderboard");
    EXPECT_EQ(game->databaseId, -1);
    game->setBestScore(12);
    game->setBestScore(7);
    EXPECT_EQ(game->bestScore, 12);
    EXPECT_EQ(game->eventDictionary(), (eng::ValueMap{{"name", eng::Value("flip")}}));
}

// A duel without stages reports its own results, here 5 wins and 4 draws. Once it has stages, only
// their sums count: 1 + 2 = 3 wins and no draws.
TEST(Duels, StagesReportTheirSumsAndFrozenStagesKeepTheirResults) {
    std::unique_ptr<OnlineMiniGameDescriptor> duel(
        OnlineMiniGameDescriptor::create(0, "Duel", "duel", 1, nullptr, nullptr, ""));
    duel->setWins(5);
    duel->setDraws(4);
    EXPECT_EQ(duel->wins(), 5);
    EXPECT_EQ(duel->leaderboardId, "minigame.duel.leaderboard");

    // Passing a parent to create() also enters the new stage in the parent's children.
    std::unique_ptr<OnlineMiniGameDescriptor> a(
        OnlineMiniGameDescriptor::create(0, "A", "a", 2, duel.get(), nullptr, ""));
    std::unique_ptr<OnlineMiniGameDescriptor> b(
        OnlineMiniGameDescriptor::create(0, "B", "b", 3, duel.get(), nullptr, ""));
    ASSERT_EQ(duel->children.size(), 2u);
    EXPECT_EQ(a->parent, duel.get());
    a->setWins(1);
    b->setWins(2);
    b->setLoses(6);
    EXPECT_EQ(duel->wins(), 3);
    EXPECT_EQ(duel->draws(), 0);
    EXPECT_EQ(duel->loses(), 6);

    // Freezing makes the setters do nothing, so the stage keeps its 2 wins and a best score of 0,
    // and the parent's sum stays at 3.
    b->resultsFrozen = true;
    b->setWins(4);
    b->setBestScore(100);
    EXPECT_EQ(b->wins(), 2);
    EXPECT_EQ(b->bestScore, 0);
    EXPECT_EQ(duel->wins(), 3);
}

}  // namespace
