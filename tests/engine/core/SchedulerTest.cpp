/*
 * Steps the director frame by frame and checks when scheduled callbacks run, in which order, and
 * who keeps whom alive. Frames last 1/60 s, so delays translate into exact frame numbers, which
 * the tests compare through frameCount() or through counters. Two ways in are covered: the
 * scheduler directly, with any reference-counted target, and the methods of a node, whose
 * callbacks also wait while the node is off stage. Many callbacks capture locals by reference, so
 * updates and ticks that would go on running are unscheduled before their test ends.
 */
#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/testkit/EngineFixture.h"

namespace {

using eng::testkit::EngineFixture;

// Counts its living instances, so that a test can tell whether the scheduler still holds a target
// after the test has released its own reference.
struct Target : eng::Ref {
    static int alive;
    Target() { ++alive; }
    ~Target() override { --alive; }
};
int Target::alive = 0;

class SchedulerTest : public EngineFixture {
  protected:
    eng::Scheduler* scheduler() { return director()->scheduler(); }
};

TEST_F(SchedulerTest, OneShotFiresOnceOnTheFrameItsDelayIsReached) {
    // dt = 1/60 s; time counts from the frame after scheduling.
    struct Case {
        // The frame is delay × 60, but at least 1: 0.25 s is 15 frames, and a delay of 0 still
        // waits for the next frame. Sums of 1/60 in floating point need not hit 0.1 exactly, yet
        // the timer must fire on frame 6 and not slip to 7.
        float delay;
        int frame;
    } cases[] = {{0.0f, 1}, {1.0f / 60.0f, 1}, {0.1f, 6}, {0.3f, 18}, {0.25f, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        auto* target = new Target();
        std::vector<uint64_t> fired;
        const uint64_t start = director()->frameCount();
        scheduler()->scheduleOnce(
            target, [&](float) { fired.push_back(director()->frameCount() - start); }, c.delay);
        target->release();  // the pending timer keeps it alive
        EXPECT_EQ(Target::alive, 1);
        // The ten extra frames would reveal a timer that fires a second time.
        step(c.frame + 10);
        EXPECT_EQ(fired, std::vector<uint64_t>{static_cast<uint64_t>(c.frame)});
        EXPECT_EQ(Target::alive, 0);  // released once the timer is done
    }
}

TEST_F(SchedulerTest, TwoOneShotsOfTheSameTargetAndFunctionBothFire) {
    // Two timed blocks started 0.1 s apart end 0.3 s after each start.
    auto* manager = new Target();
    std::vector<uint64_t> ends;
    auto endBlock = [&](float) { ends.push_back(director()->frameCount()); };
    const uint64_t start = director()->frameCount();
    scheduler()->scheduleOnce(manager, endBlock, 0.3f);
    step(6);
    // The first timer has 12 frames left here. The second must neither replace nor restart it:
    // they end at 18 and at 6 + 18 = 24.
    scheduler()->scheduleOnce(manager, endBlock, 0.3f);
    step(40);
    EXPECT_EQ(ends, (std::vector<uint64_t>{start + 18, start + 24}));
    manager->release();
}

TEST_F(SchedulerTest, KeyedCallbackIsReplacedAndUnscheduledByKey) {
    auto* node = eng::Node::create();
    scene()->addChild(node);
    int first = 0, second = 0, other = 0;
    node->schedule([&](float) { ++first; }, "dailyRay");
    node->schedule([&](float) { ++other; }, "other");
    step(2);
    // The same key on the same node replaces the callback, so first stays at the 2 frames it has
    // had. The timer under "other" runs through all 2 + 3 + 2 = 7 frames.
    node->schedule([&](float) { ++second; }, "dailyRay");
    step(3);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 3);
    node->unschedule("dailyRay");
    EXPECT_FALSE(node->isScheduled("dailyRay"));
    step(2);
    EXPECT_EQ(second, 3);
    EXPECT_EQ(other, 7);
}

TEST_F(SchedulerTest, RepeatingTimerFiresTheRepeatCountPlusOneAndReportsElapsedTime) {
    auto* node = eng::Node::create();
    scene()->addChild(node);
    std::vector<float> dts;
    // The arguments are interval, repeat count, first delay and key. A repeat count of 2 means two
    // firings after the first, hence three.
    node->schedule([&](float dt) { dts.push_back(dt); }, 0.1f, 2, 0.05f, "pulse");
    step(60);
    // This has to stop the test on failure, because the next lines index into the vector.
    ASSERT_EQ(dts.size(), 3u);  // at 0.05, 0.15, 0.25 s
    // The callback gets the time since its previous firing, or since the start for the first one:
    // 0.05, then 0.1.
    EXPECT_NEAR(dts[0], 0.05f, 1e-3f);
    EXPECT_NEAR(dts[1], 0.1f, 1e-3f);
    EXPECT_FALSE(node->isScheduled("pulse"));
}

TEST_F(SchedulerTest, NodeUpdatesAndTimersWaitWhileOffStage) {
    struct Counter : eng::Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    auto* node = eng::createAutoreleased<Counter>();
    // The test takes the node out of the scene twice and adds it again, so it needs a reference of
    // its own in between.
    node->retain();
    int timer = 0;
    // Scheduling is accepted off stage, but nothing runs and no frames are made up for later:
    // after entering, three steps give exactly three calls.
    node->scheduleUpdate();
    node->schedule([&](float) { ++timer; }, "tick");
    step(3);
    EXPECT_EQ(node->updates, 0);
    EXPECT_EQ(timer, 0);

    scene()->addChild(node);
    step(3);
    EXPECT_EQ(node->updates, 3);
    EXPECT_EQ(timer, 3);

    node->removeFromParentAndCleanup(false);  // off stage, not cleaned: paused
    step(3);
    EXPECT_EQ(node->updates, 3);
    scene()->addChild(node);
    step(1);
    EXPECT_EQ(node->updates, 4);
    // The timer went from 3 to 4, so it too was held during the three frames off stage, and its
    // registration survived them.
    EXPECT_EQ(timer, 4);

    node->removeFromParent();  // with clean-up: gone for good
    scene()->addChild(node);
    step(2);
    EXPECT_EQ(node->updates, 4);
    EXPECT_EQ(timer, 4);
    node->release();
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenSchedulingOrder) {
    std::vector<std::string> order;
    auto* a = new Target();
    auto* b = new Target();
    auto* c = new Target();
    auto* d = new Target();
    scheduler()->scheduleUpdate(a, 0, [&](float) { order.push_back("a0"); });
    scheduler()->scheduleUpdate(b, -5, [&](float) { order.push_back("b-5"); });
    scheduler()->scheduleUpdate(c, 0, [&](float) { order.push_back("c0"); });
    scheduler()->scheduleUpdate(d, 3, [&](float) { order.push_back("d3"); });
    step(1);
    // Lower numbers run first. "a0" and "c0" share a priority and keep the order in which they
    // were scheduled.
    EXPECT_EQ(order, (std::vector<std::string>{"b-5", "a0", "c0", "d3"}));
    for (auto* t : {a, b, c, d}) {
        scheduler()->unscheduleAllForTarget(t);
        t->release();
    }
}

TEST_F(SchedulerTest, CallbacksMayRemoveAndReleaseTheirOwnNode) {
    struct SelfRemoving : eng::Node {
        // Removing the node drops the scene's reference in the middle of its own callback. The
        // scheduler must hold the node until the callback returns, or the setTag call would touch
        // freed memory.
        void update(float) override {
            removeFromParent();
            setTag(7);  // still alive here
        }
    };
    auto* updating = eng::createAutoreleased<SelfRemoving>();
    auto* timed = eng::Node::create();
    scene()->addChild(updating);
    scene()->addChild(timed);
    // Without this drain the pool would still hold both nodes, and the test would pass even if the
    // scheduler did not protect them.
    eng::AutoreleasePool::current().drain();  // the scene is now their only owner
    updating->scheduleUpdate();
    timed->scheduleOnce(
        [timed](float) {
            timed->removeFromParent();
            timed->setName("done");
        },
        0.05f);
    step(6);
    EXPECT_EQ(scene()->childrenCount(), 0u);
}

TEST_F(SchedulerTest, FrameRunsQueueUpdatesTimersSystemTicksSceneChangeThenDrawing) {
    std::vector<std::string> order;
    struct Recording : eng::Scene {
        std::vector<std::string>* order = nullptr;
        void onEnter() override {
            eng::Scene::onEnter();
            order->push_back("scene change");
        }
        // Drawing is only recorded. It must come after "scene change", which shows that the new
        // scene is already drawn in the frame that brings it in.
        void draw(eng::Renderer*, const eng::Mat4&, uint32_t) override { order->push_back("draw"); }
    };
    auto* next = eng::createAutoreleased<Recording>();
    next->order = &order;
    auto* target = new Target();
    scheduler()->scheduleUpdate(target, 0, [&](float) { order.push_back("update"); });
    scheduler()->scheduleOnce(
        target, [&](float) { order.push_back("timer"); }, 0.0f);
    director()->addSystemTick("actions", [&](float) { order.push_back("system"); });
    // Joining the thread makes sure the block is queued before the frame starts; it then runs
    // within the frame, ahead of the updates.
    std::thread([&] { eng::MainThreadQueue::shared().post([&] { order.push_back("queue"); }); }).join();
    // The change is only requested here. The scene enters during the next frame, after updates,
    // timers and system ticks have run.
    director()->replaceScene(next);
    step(1);
    EXPECT_EQ(order,
              (std::vector<std::string>{"queue", "update", "timer", "system", "scene change", "draw"}));
    director()->removeSystemTick("actions");
    scheduler()->unscheduleAllForTarget(target);
    target->release();
}

TEST_F(SchedulerTest, PausingHoldsTimeAndCancelledTimersNeverFire) {
    auto* manager = new Target();
    std::vector<uint64_t> fired;
    const uint64_t start = director()->frameCount();
    auto record = [&](float) { fired.push_back(director()->frameCount() - start); };
    scheduler()->scheduleOnce(manager, record, 0.1f);  // due on frame 6
    const auto cancelled = scheduler()->scheduleOnce(manager, record, 0.05f);
    EXPECT_TRUE(scheduler()->isTimerPending(cancelled));
    // This timer would have been due on frame 3, which the next step reaches, so a cancellation
    // without effect would show up in fired.
    scheduler()->unscheduleTimer(cancelled);
    EXPECT_FALSE(scheduler()->isTimerPending(cancelled));
    step(3);
    scheduler()->pauseTarget(manager);  // e.g. the power-up store stops the display stack
    step(10);
    EXPECT_TRUE(fired.empty());
    scheduler()->resumeTarget(manager);
    step(10);
    // Frames 1 to 3 count, the 10 paused ones do not, and 3 more complete the 6: 3 + 10 + 3 = 16.
    EXPECT_EQ(fired, std::vector<uint64_t>{16});  // 3 frames before the pause + 3 after
    manager->release();

    // A running node paused explicitly holds its updates until resumed.
    auto* node = eng::Node::create();
    scene()->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "t");
    node->pause();
    step(2);
    EXPECT_EQ(ticks, 0);
    node->resume();
    step(2);
    EXPECT_EQ(ticks, 2);
}

// Many targets paused and resumed in a mixed order, twice over, and some forgotten by
// unscheduling: each holds exactly while it is paused, whatever the others do.
TEST_F(SchedulerTest, EachOfManyTargetsHoldsOnlyWhilePaused) {
    constexpr int kTargets = 12;
    std::vector<Target*> targets;
    std::vector<int> ticks(kTargets, 0);
    for (int i = 0; i < kTargets; ++i) {
        targets.push_back(new Target());
        // The index is captured by value because i changes with the loop. The vector of ticks
        // keeps its size, so the reference stays good for every callback.
        scheduler()->scheduleUpdate(targets[i], 0, [&ticks, i](float) { ++ticks[i]; });
    }
    std::vector<bool> paused(kTargets, false);
    // Runs one frame and compares each target with the expected state in paused: no tick for a
    // paused one, exactly one for the others.
    auto check = [&](const char* when) {
        std::vector<int> before = ticks;
        step(1);
        for (int i = 0; i < kTargets; ++i) {
            EXPECT_EQ(scheduler()->isTargetPaused(targets[i]), paused[i]) << when << ", target " << i;
            EXPECT_EQ(ticks[i] - before[i], paused[i] ? 0 : 1) << when << ", target " << i;
        }
    };
    // Each index appears once, in an order unrelated to that of scheduling, so pausing and
    // resuming hit arbitrary places in the scheduler's records.
    const int order[kTargets] = {7, 2, 11, 0, 5, 9, 3, 10, 1, 6, 8, 4};
    for (int round = 0; round < 2; ++round) {
        for (int i : order) {
            scheduler()->pauseTarget(targets[i]);
            scheduler()->pauseTarget(targets[i]);  // a second pause changes nothing
            paused[i] = true;
            // Checks part of the way as well, after targets 0, 9, 3 and 6, when 4, 6, 7 and 10
            // targets are paused.
            if (i % 3 == 0) check("pausing");
        }
        check("all paused");
        // One resume must undo the two pauses above: the paused state is a flag and not a count.
        // The second loop takes the remaining targets and resumes them twice, which must do no
        // harm either.
        for (int k = kTargets - 1; k >= 0; k -= 2) {
            scheduler()->resumeTarget(targets[order[k]]);
            paused[order[k]] = false;
        }
        check("every other resumed");
        for (int k = kTargets - 2; k >= 0; k -= 2) {
            scheduler()->resumeTarget(targets[order[k]]);
            scheduler()->resumeTarget(targets[order[k]]);
            paused[order[k]] = false;
        }
        check("all resumed");
    }
    // Unscheduling forgets the paused state: a new update of that target runs at once.
    scheduler()->pauseTarget(targets[4]);
    scheduler()->unscheduleAllForTarget(targets[4]);
    EXPECT_FALSE(scheduler()->isTargetPaused(targets[4]));
    scheduler()->scheduleUpdate(targets[4], 0, [&ticks](float) { ++ticks[4]; });
    // paused[4] was left false, so this expects target 4 to tick in the very next frame.
    check("after unscheduling");
    for (Target* t : targets) {
        scheduler()->unscheduleAllForTarget(t);
        t->release();
    }
}

TEST_F(SchedulerTest, PendingTimersDoNotKeepADroppedNodeAlive) {
    struct Tracked : eng::Node {
        bool* destroyed = nullptr;
        ~Tracked() override { *destroyed = true; }
    };
    bool destroyed = false;
    int fired = 0;
    auto* node = eng::createAutoreleased<Tracked>();
    node->destroyed = &destroyed;
    scene()->addChild(node);
    // Unlike the scheduler's timers for a plain target, which retain it, those set through a node
    // must not own it; otherwise a dropped node would live until its last timer ended.
    node->schedule([&](float) { ++fired; }, 0.5f, "forever");
    node->scheduleOnce([&](float) { ++fired; }, 0.2f);
    // After this frame the autorelease reference is gone too and the scene is the only owner left,
    // so the removal below destroys the node at once.
    step();
    node->removeFromParentAndCleanup(false);  // paused, then nobody holds it
    EXPECT_TRUE(destroyed);
    // One second passes both due times, 0.2 and 0.5 s; a timer left behind would call into the
    // destroyed node's callbacks.
    step(60);
    EXPECT_EQ(fired, 0);
}

}  // namespace
