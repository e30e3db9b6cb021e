/*
 * Throttles a sound: play() reads the clock, drops calls that come too soon, and otherwise records
 * the time before calling the subclass's playSoundToExtend().
 */
#include "play/sound/RepeatSoundPlayer.h"

#include "core/sound/SoundManager.h"

#include <chrono>
#include <utility>

namespace {
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();
}

RepeatSoundPlayer::RepeatSoundPlayer()
    : soundManager(SoundManager::sharedInstance()), clock(monotonicSeconds) {}

double RepeatSoundPlayer::monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
}

// lastPlayTime is kept and still holds a reading of the old clock; reset() puts it back to 0.
void RepeatSoundPlayer::setClock(Clock newClock) {
    clock = newClock ? std::move(newClock) : Clock(monotonicSeconds);
}

void RepeatSoundPlayer::play() {
    const double now = clock();
    // lastPlayTime starts at 0, so the first play is tested too: with an interval of 2.0, a call
    // when the clock reads 1.5 is dropped.
    if (now - lastPlayTime < minimumInterval) return;
    lastPlayTime = now;
    playSoundToExtend();
}

void RepeatSoundPlayer::reset() {
    lastPlayTime = 0.0;
}

void RepeatSoundPlayer::playSoundToExtend() {}
