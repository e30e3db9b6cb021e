// The director's loop (the one the desktop program runs) on a synthetic clock and display: real
// time drives the updates whatever the display's rate or the cost of a draw.
#include "engine/core/Director.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/GLViewHeadless.h"

namespace {

constexpr double kUpdate = 1.0 / 60.0;

class SyntheticClock : public eng::LoopClock {
  public:
    double now() override { return t; }
    void sleepFor(double seconds) override {
        t += seconds;
        ++sleeps;
    }
    double t = 100.0;
    int sleeps = 0;
};

// A display of `refreshHz` over a headless view: a draw costs `drawSeconds` of the clock, and
// with vsync the present then waits for the display's next refresh.
class SyntheticDisplay : public eng::GLView {
  public:
    SyntheticDisplay(SyntheticClock& clock, double refreshHz, double drawSeconds, bool vsync)
        : clock_(clock), refresh_(refreshHz), draw_(drawSeconds), vsync_(vsync) {
        inner_ = eng::GLViewHeadless::create(32, 32);
        if (inner_) {
            inner_->retain();
            setFrameSize(32, 32);
        }
    }
    ~SyntheticDisplay() override {
        if (inner_) inner_->release();
    }
    bool ok() const { return inner_ != nullptr; }
    bool isContextReady() const override { return inner_ && inner_->isContextReady(); }
    void makeCurrent() override { inner_->makeCurrent(); }
    void present() override {
        clock_.t += draw_;
        if (vsync_) clock_.t = (std::floor(clock_.t * refresh_ + 1e-9) + 1.0) / refresh_;
        inner_->present();
        ++presents;
    }
    void end() override {
        if (inner_) inner_->end();
    }
    int presents = 0;

  private:
    SyntheticClock& clock_;
    double refresh_, draw_;
    bool vsync_;
    eng::GLViewHeadless* inner_ = nullptr;
};

// Runs the loop for `seconds` of the clock and checks at every turn, right before its updates,
// that the game time (updates × 1/60 s) is real time within one update.
class Turns : public eng::LoopHost {
  public:
    Turns(SyntheticClock& clock, double seconds) : clock_(clock), start_(clock.t), seconds_(seconds) {}
    bool beginTurn(int) override {
        before = eng::Director::instance()->frameCount();
        realAtUpdates = clock_.t - start_;
        return true;
    }
    bool endTurn(int turn, bool drawn) override {
        const uint64_t frames = eng::Director::instance()->frameCount();
        const double game = static_cast<double>(frames) * kUpdate;
        worstLag = std::max(worstLag, std::fabs(realAtUpdates - game));
        maxUpdatesPerDraw = std::max<uint64_t>(maxUpdatesPerDraw, frames - before);
        draws += drawn ? 1 : 0;
        turns = turn + 1;
        return realAtUpdates < seconds_;
    }
    double worstLag = 0;
    uint64_t before = 0, maxUpdatesPerDraw = 0;
    double realAtUpdates = 0;
    int draws = 0, turns = 0;

  private:
    SyntheticClock& clock_;
    double start_, seconds_;
};

struct LoopRun {
    uint64_t updates;
    uint64_t dropped;
    Turns turns;
    int presents;
};

// Shows an empty scene on a synthetic display driven by `clock` and runs the director's loop with
// `host` until it stops; answers the display's presents. The director keeps what the loop left
// (frame count, dropped updates) until the caller resets it.
int runOnDisplay(SyntheticClock& clock, double refreshHz, double drawSeconds, bool vsync, eng::LoopHost& host,
                 eng::LoopPacing pacing = eng::LoopPacing::RealTime) {
    eng::Director* director = eng::Director::instance();
    director->reset();
    auto* display = new SyntheticDisplay(clock, refreshHz, drawSeconds, vsync);
    display->autorelease();
    EXPECT_TRUE(display->ok());
    director->setView(display);
    director->runWithScene(eng::Scene::create());
    eng::LoopOptions options;
    options.pacing = pacing;
    options.clock = &clock;
    options.host = &host;
    display->retain();  // past the loop's end, for its count
    director->mainLoop(options);
    const int presents = display->presents;
    display->release();
    return presents;
}

LoopRun runLoop(double refreshHz, double drawSeconds, bool vsync, double seconds,
                eng::LoopPacing pacing = eng::LoopPacing::RealTime) {
    SyntheticClock clock;
    Turns turns(clock, seconds);
    const int presents = runOnDisplay(clock, refreshHz, drawSeconds, vsync, turns, pacing);
    eng::Director* director = eng::Director::instance();
    LoopRun run{director->frameCount(), director->droppedUpdates(), turns, presents};
    director->reset();
    return run;
}

struct DisplayCase {
    const char* name;
    double refreshHz;
    double drawSeconds;
    bool vsync;
};

TEST(FrameLoop, GameTimeKeepsToRealTimeWithinOneUpdate) {
    const DisplayCase cases[] = {
        {"30 Hz vsync", 30, 0.002, true},       {"60 Hz vsync", 60, 0.002, true},
        {"144 Hz vsync", 144, 0.002, true},     {"240 Hz vsync", 240, 0.002, true},
        {"no vsync, quick draws", 60, 0.001, false},
        {"draws of 20 ms", 60, 0.020, false},   {"draws of 35 ms", 60, 0.035, false},
        {"draws of 60 ms", 60, 0.060, false},   {"draws of 25 ms at 144 Hz", 144, 0.025, true},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LoopRun run = runLoop(c.refreshHz, c.drawSeconds, c.vsync, 3.0);
        EXPECT_LE(run.turns.worstLag, kUpdate + 1e-9);
        EXPECT_NEAR(static_cast<double>(run.updates) * kUpdate, run.turns.realAtUpdates, kUpdate + 1e-9);
        EXPECT_EQ(run.dropped, 0u);
        EXPECT_LE(run.turns.maxUpdatesPerDraw, 4u);
        // Never more than one draw per update: a fast display does not redraw the same state.
        EXPECT_LE(run.turns.draws, static_cast<int>(run.updates));
        EXPECT_EQ(run.presents, run.turns.draws);
    }
}

TEST(FrameLoop, ABacklogOfMoreThanFourUpdatesIsDroppedAndCounted) {
    // Each draw takes 100 ms: six updates fall due per drawn frame, four run.
    const LoopRun run = runLoop(60, 0.100, false, 2.0);
    EXPECT_EQ(run.turns.maxUpdatesPerDraw, 4u);
    EXPECT_GT(run.dropped, 0u);
    const double game = static_cast<double>(run.updates) * kUpdate;
    EXPECT_NEAR(game, run.turns.realAtUpdates * 4.0 / 6.0, 0.1);
    EXPECT_NEAR(static_cast<double>(run.updates + run.dropped) * kUpdate, run.turns.realAtUpdates, 0.1);
}

TEST(FrameLoop, OneUpdatePerDrawRunsUnpacedForScriptedRuns) {
    // Whatever the clock says: each turn one update and one draw, and no sleeping.
    const LoopRun run = runLoop(60, 0.050, false, 1.0, eng::LoopPacing::OneUpdatePerDraw);
    EXPECT_EQ(run.turns.maxUpdatesPerDraw, 1u);
    EXPECT_EQ(run.updates, static_cast<uint64_t>(run.turns.turns));
    EXPECT_EQ(run.turns.draws, run.turns.turns);
    EXPECT_EQ(run.dropped, 0u);
}

// Inputs of a turn reach the game before that turn's updates, in the order they came, even when
// one drawn frame runs several updates.
TEST(FrameLoop, InputsArriveInOrderBeforeTheUpdatesOfTheirTurn) {
    struct Recorder : eng::LoopHost {
        bool beginTurn(int turn) override {
            const uint64_t frames = eng::Director::instance()->frameCount();
            if (turn % 3 == 1) {
                for (int k = 0; k < 2; ++k)
                    lines.push_back("turn " + std::to_string(turn) + " input " + std::to_string(k) + " at " +
                                    std::to_string(frames));
            }
            framesBefore.push_back(frames);
            return turn < 12;
        }
        bool endTurn(int, bool) override {
            framesAfter.push_back(eng::Director::instance()->frameCount());
            return true;
        }
        std::vector<std::string> lines;
        std::vector<uint64_t> framesBefore, framesAfter;
    } recorder;
    SyntheticClock clock;
    runOnDisplay(clock, 60, 0.030, false, recorder);  // about two updates a draw
    eng::Director::instance()->reset();

    std::vector<std::string> expected;
    for (int turn = 1; turn < 12; turn += 3) {
        // Delivered when the earlier turns' updates had run, and none of this turn's.
        const uint64_t at = recorder.framesAfter[static_cast<size_t>(turn - 1)];
        for (int k = 0; k < 2; ++k)
            expected.push_back("turn " + std::to_string(turn) + " input " + std::to_string(k) + " at " +
                               std::to_string(at));
    }
    EXPECT_EQ(recorder.lines, expected);
    // And each of those turns did run updates after its inputs.
    for (int turn = 1; turn < 12; turn += 3)
        EXPECT_GT(recorder.framesAfter[static_cast<size_t>(turn)], recorder.framesBefore[static_cast<size_t>(turn)]);
}

TEST(FrameLoop, AStoppedDirectorSleepsAndDrawsNothingAndDoesNotCatchUp) {
    struct Pauser : eng::LoopHost {
        explicit Pauser(SyntheticClock& c) : clock(c) {}
        bool beginTurn(int turn) override {
            if (turn == 5) eng::Director::instance()->stopAnimation();
            if (turn == 25) eng::Director::instance()->startAnimation();
            return turn < 30;
        }
        bool endTurn(int turn, bool drawn) override {
            if (turn >= 5 && turn < 25 && drawn) ++drawnWhileStopped;
            return true;
        }
        SyntheticClock& clock;
        int drawnWhileStopped = 0;
    };
    SyntheticClock clock;
    Pauser pauser(clock);
    runOnDisplay(clock, 60, 0.001, false, pauser);
    eng::Director* director = eng::Director::instance();
    EXPECT_EQ(pauser.drawnWhileStopped, 0);
    // Five turns before, about five after: the twenty stopped intervals are not replayed.
    EXPECT_LE(director->frameCount(), 12u);
    EXPECT_GT(clock.sleeps, 25);
    director->reset();
}

}  // namespace
