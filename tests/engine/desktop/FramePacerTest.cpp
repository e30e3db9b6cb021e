#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Runs `frames` frames where each frame's work takes `work` seconds; answers when the last began.
double simulate(eng::FramePacer& pacer, int frames, double work, double start = 10.0) {
    double now = start;
    double began = now;
    for (int i = 0; i < frames; ++i) {
        now += pacer.waitBefore(now);
        began = now;
        pacer.frameStarted(now);
        now += work;
    }
    return began;
}

TEST(FramePacer, SixtyFramesTakeOneSecondWhateverTheWorkTakes) {
    for (double work : {0.0, 0.002, 0.010, kFrame * 0.99}) {
        eng::FramePacer pacer;
        const double start = 10.0;
        const double last = simulate(pacer, 61, work, start);
        EXPECT_NEAR(last - start, 1.0, 1e-9) << "work " << work;
    }
}

TEST(FramePacer, ADueFrameWaitsNothingAndAnEarlyOneWaitsTheRest) {
    eng::FramePacer pacer;
    EXPECT_EQ(pacer.waitBefore(5.0), 0.0);
    pacer.frameStarted(5.0);
    EXPECT_NEAR(pacer.waitBefore(5.005), kFrame - 0.005, 1e-12);
    EXPECT_EQ(pacer.waitBefore(5.0 + kFrame), 0.0);
}

TEST(FramePacer, AStallDoesNotCauseABurstOfFrames) {
    eng::FramePacer pacer;
    pacer.frameStarted(0.0);
    // One second lost: the next frame starts at once, the one after waits a whole interval.
    pacer.frameStarted(1.0);
    EXPECT_NEAR(pacer.waitBefore(1.0), kFrame, 1e-12);
    // A frame a little late keeps the rhythm: the next is due one interval after the planned time.
    eng::FramePacer steady;
    steady.frameStarted(0.0);
    steady.frameStarted(kFrame + 0.004);
    EXPECT_NEAR(steady.waitBefore(kFrame + 0.004), kFrame - 0.004, 1e-12);
}

}  // namespace
