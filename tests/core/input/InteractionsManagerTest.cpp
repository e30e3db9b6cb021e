/*
 * Exercises the counter behind blocked input: each begin raises it, each end lowers it, and
 * interactions are accepted at zero. The platform hook is expected when blocking starts and when
 * an end leaves the count at zero, not at the levels between. Timed blocks are run by ticking the
 * director's scheduler by hand, so no real time passes.
 */
#include "core/input/InteractionsManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A fresh manager per test whose platform hook records "begin" / "end".
class Interactions : public ::testing::Test {
  protected:
    void SetUp() override {
        manager = new InteractionsManager();
        // The hook captures the fixture, so it must not run after the fixture is destroyed.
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
    // The count stops at zero instead of going negative, which would swallow a later begin. The
    // end hook still runs for both calls, although no begin came before them.
    manager->endIgnoringInteractionEvents();
    manager->ignoreInteractions_endFunc(0.3f);
    EXPECT_EQ(manager->ignoreCount, 0);
    EXPECT_EQ(hooks, (std::vector<std::string>{"end", "end"}));
}

TEST_F(Interactions, ScheduledEndLowersOneBlock) {
    // Three begins give one hook call, and the count then goes 3, 2, 1, 0 with the end hook at the
    // last step alone. The 0.3 passed in does not change how much is taken off.
    for (int i = 0; i < 3; ++i) manager->beginIgnoringInteractionEvents();
    manager->ignoreInteractions_endFunc(0.3f);
    EXPECT_EQ(manager->ignoreCount, 2);
    manager->ignoreInteractions_endFunc(0.3f);
    manager->ignoreInteractions_endFunc(0.3f);
    EXPECT_EQ(manager->ignoreCount, 0);
    EXPECT_EQ(hooks, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(Interactions, OverlappingTimedBlocksEachEndAfterTheirDelay) {
    eng::Scheduler* scheduler = eng::Director::instance()->scheduler();
    const float dt = 1.0f / 60.0f;
    int firstEnd = -1;
    int secondEnd = -1;
    manager->ignoreInteractions(0.3f);
    for (int frame = 1; frame <= 40; ++frame) {
        scheduler->tick(dt);
        if (frame == 6) manager->ignoreInteractions(0.3f);  // 0.1 s later
        // Up to frame 6 a count of 1 means that the second block has not started. After it the
        // count is 2, so a return to 1 marks the end of the first block.
        if (firstEnd < 0 && frame > 6 && manager->ignoreCount == 1) firstEnd = frame;
        if (secondEnd < 0 && manager->ignoreCount == 0) secondEnd = frame;
        if (secondEnd < 0) {
            EXPECT_FALSE(manager->acceptsInteractions()) << frame;
        }
    }
    // 0.3 s is 18 frames; float time may need one more.
    EXPECT_GE(firstEnd, 18);
    EXPECT_LE(firstEnd, 19);
    // The second block starts after tick 6 and lasts 18 frames, so it ends at frame 24, or 25 with
    // rounding. A single timer restarted by the second call would fail the check on the first end.
    EXPECT_GE(secondEnd, 24);
    EXPECT_LE(secondEnd, 25);
    // The blocks overlap, so the count does not touch zero between them and the platform sees one
    // pair.
    EXPECT_EQ(hooks, (std::vector<std::string>{"begin", "end"}));
    EXPECT_TRUE(manager->acceptsInteractions());
}

TEST(InteractionsShared, OneInstanceStartingUnblocked) {
    InteractionsManager* shared = InteractionsManager::sharedInstance();
    EXPECT_EQ(shared, InteractionsManager::sharedInstance());
    // The fixture's tests use managers of their own, so their blocks do not show up in this count.
    EXPECT_EQ(shared->ignoreCount, 0);
}

}  // namespace
