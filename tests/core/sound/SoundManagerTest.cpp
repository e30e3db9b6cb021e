/*
 * Drives the sound manager against a back end that records calls as text instead of playing them.
 * The fixture installs the recorder, builds the manager on top and wipes the log, so a test sees
 * just the calls it causes. Tests then compare recorded lines such as "music", "volume" or "start"
 * with the expected text and check the manager's public fields. The audio engine, the main-thread
 * queue and the random generator are shared by the process, so set-up and tear-down leave them
 * ready for the next test.
 */
#include "core/sound/SoundManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/SharedRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A fresh sound manager over the recording audio back end, which knows the soundtrack and every
// effect file used below.
class Sounds : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runs work still queued from before, so it cannot act on the new back end.
        eng::MainThreadQueue::shared().runPending();
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        // The unique_ptr moves into the engine below, so the raw pointer has to be taken first. It
        // only observes; the engine is the owner.
        backend_ = backend.get();
        backend_->addSound("Soundtrack17.ogg", 120.0f);
        for (const char* file : {"bomb.ogg", "shoot.ogg", "ricochet.ogg", "DT8_30c.ogg", "DT8_29c.ogg",
                                 "blood-01.ogg", "Poum-3.ogg", "win-star.ogg", "sword_swing.ogg"}) {
            backend_->addSound(file, 0.5f);
        }
        for (const auto& file : SoundManager::impactSounds()) backend_->addSound(file, 0.5f);
        for (const auto& file : SoundManager::screamSounds()) backend_->addSound(file, 0.5f);
        eng::AudioEngine::useBackend(std::move(backend));
        // The manager is built after the back end is installed, so anything its construction asks
        // of the engine goes to the recorder. The clearCalls that follows drops those lines.
        sounds_ = std::make_unique<SoundManager>();
        backend_->clearCalls();
    }
    void TearDown() override {
        // The manager goes before the engine it plays through, and the queue is emptied last to
        // run what the shutdown may have posted.
        sounds_.reset();
        eng::AudioEngine::end();
        eng::MainThreadQueue::shared().runPending();
    }

    // The recorded calls that start with the prefix.
    std::vector<std::string> calls(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& call : backend_->calls()) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (call.rfind(prefix, 0) == 0) found.push_back(call);
        }
        return found;
    }
    // The file of each "start" call, in order.
    std::vector<std::string> startedFiles() const {
        std::vector<std::string> files;
        for (const auto& call : calls("start ")) {
            // Position 6 is just behind "start ", so the search finds the space after the id. In
            // "start 3 bomb.ogg loop=0" that space is at 7 and the name runs from 8 up to "
            // loop=".
            size_t from = call.find(' ', 6) + 1;
            files.push_back(call.substr(from, call.find(" loop=") - from));
        }
        return files;
    }

    eng::LogCapture log_;
    eng::RecordingAudioBackend* backend_ = nullptr;
    std::unique_ptr<SoundManager> sounds_;
};

TEST_F(Sounds, MusicStartsMuted) {
    EXPECT_TRUE(sounds_->musicMuted);
    EXPECT_FALSE(sounds_->effectsMuted);
    EXPECT_EQ(eng::AudioEngine::shared().maxAudioInstances(), 24);
    // While the music is muted, neither starting nor resetting reaches the back end, and the id
    // keeps -1, the value for no track.
    sounds_->startBackgroundMusic();
    sounds_->resetBackgroundMusic();
    EXPECT_TRUE(calls("music").empty());
    EXPECT_EQ(sounds_->backgroundMusicId, -1);
}

TEST_F(Sounds, UnmutingTwiceStartsTheSoundtrackOnce) {
    sounds_->setMuteMusic(false);
    // The second call finds the track already running and must not start another on top of it.
    sounds_->setMuteMusic(false);
    EXPECT_EQ(calls("music"), (std::vector<std::string>{"music 0 Soundtrack17.ogg loop=1 volume=1.00"}));
    // The track is started at full volume and brought down to 0.30 by a separate call, which needs
    // the id the start returned.
    EXPECT_EQ(calls("volume"), (std::vector<std::string>{"volume 0 0.30"}));
    EXPECT_EQ(sounds_->backgroundMusicId, 0);
}

TEST_F(Sounds, MutingPausesAndUnmutingResumesTheSameTrack) {
    sounds_->setMuteMusic(false);
    // Muting pauses and keeps the track, so unmuting can resume id 0 where it stopped instead of
    // starting a new one.
    sounds_->setMuteMusic(true);
    sounds_->setMuteMusic(false);
    EXPECT_EQ(calls("music").size(), 1u);
    EXPECT_EQ(calls("pause"), (std::vector<std::string>{"pause 0"}));
    EXPECT_EQ(calls("resume"), (std::vector<std::string>{"resume 0"}));
    EXPECT_EQ(eng::AudioEngine::shared().state(0), eng::AudioEngine::State::Playing);
}

TEST_F(Sounds, ResetRestartsTheSoundtrackFromItsStart) {
    sounds_->setMuteMusic(false);
    // Reset stops the old track and starts a new one with a new id, so the volume has to be set
    // again for id 1.
    sounds_->resetBackgroundMusic();
    EXPECT_EQ(calls("stop"), (std::vector<std::string>{"stop 0"}));
    EXPECT_EQ(calls("music"), (std::vector<std::string>{"music 0 Soundtrack17.ogg loop=1 volume=1.00",
                                                        "music 1 Soundtrack17.ogg loop=1 volume=1.00"}));
    EXPECT_EQ(calls("volume").back(), "volume 1 0.30");

    sounds_->stopBackgroundMusic();
    EXPECT_EQ(sounds_->backgroundMusicId, -1);
    EXPECT_EQ(eng::AudioEngine::shared().activeCount(), 0);
}

TEST_F(Sounds, MissingSoundtrackIsTriedAgain) {
    eng::AudioEngine::end();
    auto backend = std::make_unique<eng::RecordingAudioBackend>();
    auto* recording = backend.get();
    // Puts in a back end that knows no files while the manager stays the same. From here the calls
    // are read through recording, not backend_.
    eng::AudioEngine::useBackend(std::move(backend));
    sounds_->setMuteMusic(false);
    // A failed start leaves the id at -1, so the next start is a real attempt and not taken for a
    // running track. The failure uses up no id: the second attempt gets 0 as well.
    EXPECT_EQ(sounds_->backgroundMusicId, -1);
    EXPECT_EQ(recording->count("music 0 Soundtrack17.ogg"), 1u);  // tried, not found

    recording->addSound("Soundtrack17.ogg", 60.0f);
    sounds_->startBackgroundMusic();
    EXPECT_EQ(recording->count("music 0 Soundtrack17.ogg"), 2u);
    EXPECT_EQ(sounds_->backgroundMusicId, 0);
}

TEST_F(Sounds, NamedEffectsTable) {
    struct Case {
        const char* name;
        std::function<void(SoundManager&)> play;
        const char* file;
        const char* volume;
    };
    // Member function pointers fit the std::function directly; playSettings takes a bool, so its
    // two rows need lambdas.
    const Case cases[] = {
        {"bomb", &SoundManager::playBomb, "bomb.ogg", "0.40"},
        {"shoot", &SoundManager::playShoot, "shoot.ogg", "0.40"},
        {"ricochet", &SoundManager::playRicochet, "ricochet.ogg", "0.50"},
        {"blood", &SoundManager::playBlood, "blood-01.ogg", "1.00"},
        {"popup open", &SoundManager::playPopupOpen, "Poum-3.ogg", "1.00"},
        {"victory star", &SoundManager::playVictoryStar, "win-star.ogg", "1.00"},
        {"slice", &SoundManager::playSlice, "sword_swing.ogg", "1.00"},
        {"settings on", [](SoundManager& s) { s.playSettings(true); }, "DT8_30c.ogg", "1.00"},
        {"settings off", [](SoundManager& s) { s.playSettings(false); }, "DT8_29c.ogg", "1.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend_->clearCalls();
        c.play(*sounds_);
        const auto started = calls("start ");
        ASSERT_EQ(started.size(), 1u);
        // The space in front and " loop" behind enclose the name, so a longer file name that
        // merely ends in the expected one does not match.
        EXPECT_NE(started[0].find(std::string(" ") + c.file + " loop=0 volume=" + c.volume),
                  std::string::npos)
            << started[0];
    }
}

TEST_F(Sounds, EffectsArePreloadedOnceByName) {
    sounds_->playBomb();
    sounds_->playBomb();
    sounds_->playEffect("missing.ogg", 1.0f);
    sounds_->playEffect("missing.ogg", 1.0f);
    // A name is remembered even when the file is missing, so the preload is not repeated for it.
    // The missing effect still produces no start call.
    EXPECT_EQ(sounds_->preloadedEffects, (std::vector<std::string>{"bomb.ogg", "missing.ogg"}));
    EXPECT_EQ(startedFiles(), (std::vector<std::string>{"bomb.ogg", "bomb.ogg"}));
}

TEST_F(Sounds, MutedEffectsPlayNothingButScreamsStillMove) {
    sounds_->setMute(true);
    sounds_->playBomb();
    sounds_->playSettings(true);
    sounds_->playImpact();
    const double before = static_cast<double>(ApplicationUtils::getCurrentTime());
    // A muted scream is still taken out of the pool, 25 - 1 = 24, and still sets the time that
    // decides when a burst ends.
    sounds_->playRandomScream();
    EXPECT_TRUE(backend_->calls().empty());
    EXPECT_TRUE(sounds_->preloadedEffects.empty());
    EXPECT_EQ(sounds_->remainingScreams.size(), 24u);
    EXPECT_GE(sounds_->lastScreamTime, before);
}

TEST_F(Sounds, ImpactIsDrawnEvenWhileMuted) {
    eng::SharedRandom::seed(7);
    // Foretells the draws: with the same seed the muted impact uses up the first number, so the
    // audible one gets the second. The range 0 to 4 has to match the one the manager draws from,
    // or the forecast fails.
    eng::SharedRandom::intInRange(0, 4);
    const int second = eng::SharedRandom::intInRange(0, 4);

    eng::SharedRandom::seed(7);
    sounds_->setMute(true);
    sounds_->playImpact();
    sounds_->setMute(false);
    // Victim contact draws from the same list as playImpact, which is why the second forecast
    // number fits it.
    sounds_->playVictimContact();
    EXPECT_EQ(startedFiles(), (std::vector<std::string>{SoundManager::impactSounds()[second]}));
}

TEST_F(Sounds, ScreamsDoNotRepeatWithinABurst) {
    EXPECT_EQ(SoundManager::screamSounds().front(), "sound/Screams/scream-01.ogg");
    EXPECT_EQ(SoundManager::screamSounds().back(), "sound/Screams/scream-25.ogg");
    // Twenty-five draws empty the pool exactly, so the number of distinct files equals the number
    // played.
    for (int i = 0; i < 25; ++i) {
        sounds_->playRandomScream();
        // Each scream ends before the next, so the 24-sound cap never drops one.
        backend_->advance(1.0f);
        eng::MainThreadQueue::shared().runPending();
    }
    std::vector<std::string> played = startedFiles();
    std::set<std::string> distinct(played.begin(), played.end());
    EXPECT_EQ(played.size(), 25u);
    EXPECT_EQ(distinct.size(), 25u);
    EXPECT_TRUE(sounds_->remainingScreams.empty());

    sounds_->playRandomScream();  // the pool refills
    EXPECT_EQ(sounds_->remainingScreams.size(), 24u);
}

TEST_F(Sounds, APauseOfMoreThanThreeSecondsStartsANewBurst) {
    // Five draws in quick succession leave 25 - 5 = 20 in the pool.
    for (int i = 0; i < 5; ++i) sounds_->playRandomScream();
    ASSERT_EQ(sounds_->remainingScreams.size(), 20u);
    // Moving the stored time back stands in for waiting. Two seconds are under the limit of three,
    // so the pool shrinks on to 19.
    sounds_->lastScreamTime -= 2;  // still within the burst, however the clock ticks
    sounds_->playRandomScream();
    EXPECT_EQ(sounds_->remainingScreams.size(), 19u);
    // Four seconds exceed the limit: the pool is filled up to 25 before the draw, leaving 24
    // instead of 18.
    sounds_->lastScreamTime -= 4;
    sounds_->playRandomScream();
    EXPECT_EQ(sounds_->remainingScreams.size(), 24u);
}

}  // namespace
