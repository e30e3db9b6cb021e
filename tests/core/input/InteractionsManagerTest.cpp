#include "core/input/InteractionsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A fresh manager per test whose platform hook records "begin" / "end".
class Interactions : public ::testing::Test {
  protected:
    void SetUp() override {
        manager = new InteractionsManager();
        manager->platformHook = [this](bool blocked) { hooks.push_back(blocked ? "begin" : "end"); };
    }
    void TearDown() override { manager->release(); }

    InteractionsManager* manager = nullptr;
    std::vector<std::string> hooks;
};

TEST_F(Interactions, NestedBlocks) {
    EXPECT_TRUE(manager->acceptsInteractions());
    manager->beginIgnoringInteractionEvents();
    manager->beginIgnoringInteractionEvents();
    manager->endIgnoringInteractionEvents();
    EXPECT_EQ(manager->ignoreCount, 1);
    EXPECT_FALSE(manager->acceptsInteractions());
    EXPECT_EQ(hooks, (std::vector<std::string>{"begin"}));

    manager->endIgnoringInteractionEvents();
    EXPECT_EQ(manager->ignoreCount, 0);
    EXPECT_TRUE(manager->acceptsInteractions());
    EXPECT_EQ(hooks, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(Interactions, EndWithoutBlockStaysAtZeroAndRunsTheEndHook) {
    manager->endIgnoringInteractionEvents();
    manager->ignoreInteractions_endFunc(0.3f);
    EXPECT_EQ(manager->ignoreCount, 0);
    EXPECT_EQ(hooks, (std::vector<std::string>{"end", "end"}));
}

TEST_F(Interactions, ScheduledEndLowersOneBlock) {
    for (int i = 0; i < 3; ++i) manager->beginIgnoringInteractionEvents();
    manager->ignoreInteractions_endFunc(0.3f);
    EXPECT_EQ(manager->ignoreCount, 2);
    manager->ignoreInteractions_endFunc(0.3f);
    manager->ignoreInteractions_endFunc(0.3f);
    EXPECT_EQ(manager->ignoreCount, 0);
    EXPECT_EQ(hooks, (std::vector<std::string>{"begin", "end"}));
}

TEST(InteractionsShared, OneInstanceStartingUnblocked) {
    InteractionsManager* shared = InteractionsManager::sharedInstance();
    EXPECT_EQ(shared, InteractionsManager::sharedInstance());
    EXPECT_EQ(shared->ignoreCount, 0);
}

}  // namespace
