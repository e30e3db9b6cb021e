#pragma once

#include <functional>

class SoundManager;

// A sound that refuses to play again until `minimumInterval` seconds have passed since its last
// play; a call inside the interval is dropped, not deferred. Time is read from `clock`: by
// default a monotonic wall clock, in seconds since the process started; the level runner and the
// tests give it the game clock (frames played ÷ 60) or set it by hand.
class RepeatSoundPlayer {
  public:
    using Clock = std::function<double()>;

    RepeatSoundPlayer();
    virtual ~RepeatSoundPlayer() = default;

    // Plays when now − lastPlayTime ≥ minimumInterval, and records now.
    void play();
    // The next play plays under the same rule as the first.
    void reset();
    // The sound itself, unconditionally; nothing here.
    virtual void playSoundToExtend();

    // A null clock stands for the monotonic one.
    void setClock(Clock newClock);
    // Seconds of the monotonic clock since the process started.
    static double monotonicSeconds();

    SoundManager* soundManager;  // shared, not owned
    double lastPlayTime = 0.0;
    double minimumInterval = 0.0;
    Clock clock;
};
