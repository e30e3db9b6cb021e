#pragma once

namespace eng {

// Real time for the director's loop: the steady clock, or a synthetic one in tests.
class LoopClock {
  public:
    virtual ~LoopClock() = default;
    // Seconds on a clock that never goes back.
    virtual double now() = 0;
    virtual void sleepFor(double seconds) = 0;

    // std::chrono::steady_clock, sleeping with std::this_thread::sleep_for.
    static LoopClock& steady();
};

// What a program adds to each turn of the director's loop (`Director::mainLoop`). A turn is:
// the wait for the next update (real time only), the view's events, `beginTurn`, the updates
// that are due and one draw, `endTurn`.
class LoopHost {
  public:
    virtual ~LoopHost() = default;
    // Before the turn's updates: the inputs of the turn. False ends the loop.
    virtual bool beginTurn(int /*turn*/) { return true; }
    // After the turn; `drawn` says whether it drew a frame (a stopped director draws nothing).
    // False ends the loop.
    virtual bool endTurn(int /*turn*/, bool /*drawn*/) { return true; }
};

enum class LoopPacing {
    // Real time drives the updates: each is exactly one animation interval, those that are due run
    // (at most 4 before a draw; a longer backlog is dropped and counted), then one draw; when
    // nothing is due the loop sleeps until the next update is, so frames are drawn at most 60 a
    // second whatever the display does (with vsync the swap waits for the display besides).
    RealTime,
    // One update and one draw per turn, as fast as they go: scripted headless runs, which must
    // come out the same on every machine.
    OneUpdatePerDraw,
};

struct LoopOptions {
    LoopPacing pacing = LoopPacing::RealTime;
    LoopClock* clock = nullptr;  // null: LoopClock::steady()
    LoopHost* host = nullptr;    // null: nothing added
};

}  // namespace eng
