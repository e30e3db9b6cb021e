/*
 * Exercises reference counting, the autorelease pool, log capture and the main-thread queue. The
 * lifetime tests watch a static count of live objects that constructors raise and destructors
 * lower, so each must bring it back to zero for the next to start right. The queue tests post
 * functions that write to locals, then run the queue on the test's own thread and read the order
 * back.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

struct Counted : eng::Ref {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init(bool ok) { return ok; }
};
int Counted::alive = 0;

TEST(Ref, AutoreleasedObjectLivesUntilTheDrainUnlessRetained) {
    eng::AutoreleasePool::Scope scope;
    Counted* dropped = eng::createAutoreleased<Counted>(true);
    Counted* kept = eng::createAutoreleased<Counted>(true);
    // The pool's drain takes one reference from each object. This extra one leaves kept at 2 - 1 =
    // 1, while dropped falls to 0, is deleted and must not be dereferenced afterwards.
    kept->retain();
    EXPECT_EQ(Counted::alive, 2);
    scope.pool().drain();
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept->release();
    EXPECT_EQ(Counted::alive, 0);
    (void)dropped;
}

TEST(Ref, FailedInitDeletesAndAnswersNull) {
    eng::AutoreleasePool::Scope scope;
    EXPECT_EQ(eng::createAutoreleased<Counted>(false), nullptr);
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(scope.pool().size(), 0u);
}

TEST(Ref, RefPtrRetainsAndReleases) {
    auto* raw = new Counted();
    {
        // The count is 1 from new; a and b each add one, making 3. Leaving the block gives back
        // only what the pointers took, so the first reference must be released by hand.
        eng::RefPtr<Counted> a(raw);
        eng::RefPtr<Counted> b = a;
        EXPECT_EQ(raw->referenceCount(), 3u);
        b.reset();
        EXPECT_EQ(raw->referenceCount(), 2u);
    }
    EXPECT_EQ(raw->referenceCount(), 1u);
    raw->release();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Log, CaptureSeesFormattedLinesIncludingLongOnes) {
    eng::LogCapture capture;
    eng::log("QuarixSdk::openAd,name=%s", "banner");
    // A line of 2000 characters must come back whole, neither cut nor split.
    std::string longText(2000, 'x');
    eng::log("%s", longText.c_str());
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "QuarixSdk::openAd,name=banner");
    EXPECT_EQ(lines[1], longText);
    EXPECT_EQ(capture.count("openAd"), 1u);
}

TEST(MainThreadQueue, RunsPostsFromOtherThreadsInOrderOnTheCaller) {
    eng::MainThreadQueue queue;
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 5; ++i) queue.post([&seen, i] { seen.push_back(i); });
    });
    // Joining first puts the worker's five posts ahead of the one below and fixes the order.
    worker.join();
    // A post made while the queue runs waits for the next run.
    queue.post([&] { queue.post([&] { seen.push_back(99); }); });
    EXPECT_EQ(queue.runPending(), 6u);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(queue.runPending(), 1u);
    EXPECT_EQ(seen.back(), 99);
}

// A function that runs the queue itself runs what was posted before it, and the outer run goes
// on with its own batch.
TEST(MainThreadQueue, ARunInsideARunTakesOnlyWhatWaitsThen) {
    eng::MainThreadQueue queue;
    std::vector<int> seen;
    size_t inner = 0;
    queue.post([&] {
        seen.push_back(1);
        queue.post([&] { seen.push_back(3); });
        // The outer run has already taken its batch of two, so only the function posted just above
        // is waiting: inner becomes 1, and 3 is recorded before 2.
        inner = queue.runPending();
    });
    queue.post([&] { seen.push_back(2); });
    EXPECT_EQ(queue.runPending(), 2u);
    EXPECT_EQ(inner, 1u);
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(queue.pendingCount(), 0u);
    queue.post([&] { seen.push_back(4); });
    EXPECT_EQ(queue.runPending(), 1u);
    EXPECT_EQ(seen.back(), 4);
}

}  // namespace
