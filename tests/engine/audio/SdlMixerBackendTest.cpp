/*
 * Runs the engine over the real SDL_mixer back end with SDL's dummy driver, which makes no sound
 * but keeps real time. The sound files are made once for the suite by the sox program, which must
 * be installed. SDL_mixer notices ends on its audio thread, so tests run the main-thread queue
 * until the report arrives or five seconds pass. One engine at a time can hold the device, so a
 * test keeps its engine in a local variable or ends the shared one before it returns.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/Files.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

namespace {

using eng::AudioEngine;

class SdlMixerBackendTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/eng-audio-XXXXXX";
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable array
        // and not a pointer to a string literal.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        tone_ = folder_ + "/tone.ogg";
        const std::string command = "sox -n -r 44100 -c 2 '" + tone_ + "' synth 0.2 sine 440";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // A track of a few seconds for the music stream, and a second one to replace it.
        track_ = folder_ + "/track.ogg";
        other_ = folder_ + "/other.ogg";
        for (const auto& [file, pitch] : {std::pair{track_, 330}, std::pair{other_, 550}}) {
            const std::string make = "sox -n -r 44100 -c 2 '" + file + "' synth 4 sine " + std::to_string(pitch);
            ASSERT_EQ(std::system(make.c_str()), 0) << make;
        }
        // This file exists and has the right ending but cannot be decoded, a different failure
        // from a missing file.
        std::ofstream(folder_ + "/not-audio.ogg") << "this is no Ogg stream";
    }
    static void TearDownTestSuite() { std::system(("rm -rf '" + folder_ + "'").c_str()); }

    void SetUp() override {
        // SDL reads the variable when audio is opened, so it must be set before a test makes its
        // engine. Setting it for each test also undoes the unknown driver name that one test puts
        // there.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        eng::MainThreadQueue::shared().runPending();
    }

    // Runs the main-thread queue until `done` or a few seconds (the dummy device plays in real time).
    template <typename Done>
    static bool pumpUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            eng::MainThreadQueue::shared().runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asks once more, so a condition met in the last round still counts.
        return done();
    }

    static std::string folder_;
    static std::string tone_;
    static std::string track_;
    static std::string other_;
};

std::string SdlMixerBackendTest::folder_;
std::string SdlMixerBackendTest::tone_;
std::string SdlMixerBackendTest::track_;
std::string SdlMixerBackendTest::other_;

// The music plays from SDL_mixer's stream: nothing of it is decoded whole (an effect of the same
// file is, about 4 s x 44,100 x 4 bytes), and pause, resume, replace and stop reach the stream.
TEST_F(SdlMixerBackendTest, MusicStreamsAndIsPausedReplacedAndStopped) {
    auto backend = std::make_unique<eng::SdlMixerBackend>();
    eng::SdlMixerBackend* mixer = backend.get();
    AudioEngine engine(std::move(backend));
    ASSERT_TRUE(engine.hasDevice());

    const int music = engine.playBackgroundMusic(track_, true, 0.3f);
    ASSERT_NE(music, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(mixer->isStreamed(music));
    EXPECT_EQ(mixer->decodedBytes(), 0u);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // Passing -1 reads the volume without changing it. 0.3 x 128 is 38.4, kept as the whole number
    // 38.
    EXPECT_EQ(Mix_VolumeMusic(-1), 38);  // 0.3 of 128
    EXPECT_EQ(engine.activeCount(), 1);  // the music holds a slot
    EXPECT_EQ(engine.backgroundMusicId(), music);

    engine.pause(music);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    EXPECT_EQ(engine.state(music), AudioEngine::State::Paused);
    engine.resume(music);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    engine.setVolume(music, 1.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);

    bool firstFinished = false;
    engine.setFinishCallback(music, [&](int, const std::string&) { firstFinished = true; });
    // SDL_mixer has one music stream, so the new track cannot play beside the old one: the count
    // stays at 1 and just the new id is streamed.
    const int next = engine.playBackgroundMusic(other_, true, 1.0f);
    ASSERT_NE(next, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(engine.state(music), AudioEngine::State::None);
    EXPECT_FALSE(mixer->isStreamed(music));
    EXPECT_TRUE(mixer->isStreamed(next));
    EXPECT_EQ(engine.activeCount(), 1);
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    engine.stop(next);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(engine.activeCount(), 0);
    EXPECT_EQ(engine.backgroundMusicId(), AudioEngine::INVALID_AUDIO_ID);
    // If the replacement had queued an end for the first track, its callback would run here,
    // before the check.
    eng::MainThreadQueue::shared().runPending();
    EXPECT_FALSE(firstFinished);  // replaced, not ended

    // The same file as an effect is decoded whole when loaded.
    engine.preload(track_);
    // With 2 channels of 2 bytes, 4 s come to 705,600 bytes; asking for 3.9 s (687,960) leaves
    // room for a slightly shorter decode. The queue has not run since the preload, so the decoding
    // takes place inside that call.
    EXPECT_GT(mixer->decodedBytes(), static_cast<size_t>(3.9 * 44100 * 4));
}

TEST_F(SdlMixerBackendTest, MusicPlayedOnceReportsItsEndAndAMissingTrackIsRefused) {
    eng::LogCapture log;
    AudioEngine engine(std::make_unique<eng::SdlMixerBackend>());
    ASSERT_TRUE(engine.hasDevice());
    EXPECT_EQ(engine.playBackgroundMusic(folder_ + "/missing.ogg"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(log.count("AudioEngine: cannot play"), 1u);
    int ended = -2;
    const int music = engine.playBackgroundMusic(tone_, false, 1.0f);
    ASSERT_NE(music, AudioEngine::INVALID_AUDIO_ID);
    // Setting the callback after the start cannot miss the end, however short the sound: the
    // engine handles the end when the queue runs, and here that happens in pumpUntil.
    engine.setFinishCallback(music, [&](int id, const std::string&) { ended = id; });
    ASSERT_TRUE(pumpUntil([&] { return ended != -2; }));
    EXPECT_EQ(ended, music);
    EXPECT_EQ(engine.activeCount(), 0);
}

TEST_F(SdlMixerBackendTest, OggPlaysToItsEndAndReportsOnTheMainThread) {
    AudioEngine engine(std::make_unique<eng::SdlMixerBackend>());
    ASSERT_TRUE(engine.hasDevice());
    const auto mainThread = std::this_thread::get_id();
    int finishedId = -2;
    std::thread::id calledOn;
    const int id = engine.play2d(tone_, false, 0.5f);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(engine.state(id), AudioEngine::State::Playing);
    engine.setFinishCallback(id, [&](int which, const std::string&) {
        finishedId = which;
        // Noted inside the callback, because the engine has to hand the end over from the mixer's
        // thread to the one that runs the queue.
        calledOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(pumpUntil([&] { return finishedId != -2; }));
    EXPECT_EQ(finishedId, id);
    EXPECT_EQ(calledOn, mainThread);
    EXPECT_EQ(engine.state(id), AudioEngine::State::None);
    EXPECT_EQ(engine.activeCount(), 0);
}

TEST_F(SdlMixerBackendTest, StoppedLoopFreesItsSlotWithoutAFinishCallback) {
    AudioEngine engine(std::make_unique<eng::SdlMixerBackend>());
    ASSERT_TRUE(engine.hasDevice());
    bool finished = false;
    const int music = engine.play2d(tone_, true, 1.0f);
    ASSERT_NE(music, AudioEngine::INVALID_AUDIO_ID);
    engine.setFinishCallback(music, [&](int, const std::string&) { finished = true; });
    engine.pause(music);
    engine.resume(music);
    engine.setVolume(music, 0.3f);
    // SDL_mixer reports a halted channel as finished too, so the engine has to tell a stop from a
    // real end.
    engine.stop(music);
    EXPECT_EQ(engine.activeCount(), 0);
    // A short sound played after the stop ends normally; the loop's end never reports.
    bool shortEnded = false;
    // Waiting for this sound gives a late report of the loop time to arrive before the last check.
    const int effect = engine.play2d(tone_);
    engine.setFinishCallback(effect, [&](int, const std::string&) { shortEnded = true; });
    ASSERT_TRUE(pumpUntil([&] { return shortEnded; }));
    EXPECT_FALSE(finished);
}

TEST_F(SdlMixerBackendTest, UnplayableFilesAnswerInvalidId) {
    eng::LogCapture log;
    AudioEngine engine(std::make_unique<eng::SdlMixerBackend>());
    ASSERT_TRUE(engine.hasDevice());
    EXPECT_EQ(engine.play2d(folder_ + "/missing.ogg"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(engine.play2d(folder_ + "/not-audio.ogg"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(log.count("AudioEngine: cannot play"), 2u);
    bool loaded = true;
    engine.preload(folder_ + "/missing.ogg", [&](bool ok) { loaded = ok; });
    // Both flags start as the opposite of the expected answer, so each also proves that its
    // callback ran.
    bool toneLoaded = false;
    engine.preload(tone_, [&](bool ok) { toneLoaded = ok; });
    eng::MainThreadQueue::shared().runPending();
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(toneLoaded);
}

TEST_F(SdlMixerBackendTest, NoDeviceMeansOneLogLineAndSilence) {
    // SDL has no driver of this name, so opening the audio fails as on a machine without sound. It
    // has to be set before the engine is made.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    eng::LogCapture log;
    AudioEngine engine(std::make_unique<eng::SdlMixerBackend>());
    EXPECT_FALSE(engine.hasDevice());
    EXPECT_EQ(engine.play2d(tone_), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(engine.play2d(tone_, true), AudioEngine::INVALID_AUDIO_ID);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("AudioEngine: no audio device"));
}

TEST_F(SdlMixerBackendTest, OnlyOneMixerEngineHoldsTheDevice) {
    AudioEngine first(std::make_unique<eng::SdlMixerBackend>());
    ASSERT_TRUE(first.hasDevice());
    eng::LogCapture log;
    AudioEngine second(std::make_unique<eng::SdlMixerBackend>());
    EXPECT_FALSE(second.hasDevice());
    EXPECT_NE(first.play2d(tone_), AudioEngine::INVALID_AUDIO_ID);
}

TEST_F(SdlMixerBackendTest, SharedEngineFindsSoundsThroughTheSearchPaths) {
    // The shared engine is given bare file names and finds them below this folder, so the root is
    // set before the first play.
    eng::Files::shared().setResourceRoot(folder_);
    AudioEngine& engine = AudioEngine::shared();
    ASSERT_TRUE(engine.hasDevice());
    EXPECT_NE(engine.play2d("tone.ogg"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(engine.play2d("missing.ogg"), AudioEngine::INVALID_AUDIO_ID);
    // Frees the device; a shared engine left alive would keep the next engine from opening it.
    AudioEngine::end();
}

}  // namespace
