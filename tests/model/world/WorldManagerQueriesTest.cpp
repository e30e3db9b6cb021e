/*
 * Checks what the manager answers from memory, without a database write: unlock costs, the last
 * level and its predecessor, worlds by index, and the event parameters summed over the listed
 * worlds.
 */
#include "../locks/ProgressFixture.h"

#include "model/records/UserDescriptor.h"

namespace {

class WorldManagerQueries : public ProgressFixture {};

TEST_F(WorldManagerQueries, ExperienceLadder) {
    EXPECT_EQ(manager->unlockableCosts,
              (std::vector<int>{300, 500, 500, 500, 600, 600, 600, 700, 700, 700, 800}));
}

TEST_F(WorldManagerQueries, SetLastLevelKeepsThePreviousAndPostsTheNew) {
    listen(WorldManager::kLastLevelEvent);
    manager->setLastLevel(&classic.at(3));
    manager->setLastLevel(&classic.at(9));
    EXPECT_EQ(manager->previousLastLevel, &classic.at(3));
    EXPECT_EQ(manager->lastLevel, &classic.at(9));
    ASSERT_EQ(heardCount(WorldManager::kLastLevelEvent), 2u);
    EXPECT_EQ(heard[WorldManager::kLastLevelEvent][1], &classic.at(9));
}

// The index is checked at both ends: with two worlds, 2 is one past the last and gives null, as -1
// does.
TEST_F(WorldManagerQueries, WorldAtIndexInsideTheListOnly) {
    TestWorld shuriken(1, 192, 16);
    manager->worlds.push_back(shuriken.world.get());
    EXPECT_EQ(manager->worldAtIndex(0), classic.world.get());
    EXPECT_EQ(manager->worldAtIndex(1), shuriken.world.get());
    EXPECT_EQ(manager->worldAtIndex(2), nullptr);
    EXPECT_EQ(manager->worldAtIndex(-1), nullptr);
    // The added world is a local of this test, so it leaves the list before it is destroyed.
    manager->worlds.pop_back();
}

TEST_F(WorldManagerQueries, GlobalParametersHoldCoinsAndStarsOnly) {
    TestWorld shuriken(1, 192, 16);
    manager->worlds.push_back(shuriken.world.get());
    UserDescriptor user;
    user.coins = 350;
    manager->user = &user;
    setStarTotal(39);
    shuriken.at(4).setStars(2);
    shuriken.at(5).setStars(0);
    // The total runs over both worlds: 39 in the first, plus 2 and 0 in the second.
    EXPECT_EQ(manager->numberOfSpecialComplete(), 41);
    EXPECT_EQ(manager->globalEventParameters(),
              (eng::ValueMap{{"cashBalance", eng::Value(350)}, {"starsTotal", eng::Value(41)}}));
    EXPECT_EQ(manager->numberOfOnlineVictories(), 0);
    manager->worlds.pop_back();
    manager->user = nullptr;
}

}  // namespace
