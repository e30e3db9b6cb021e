#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

using eng::AudioEngine;

class SdlMixerBackendTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/eng-audio-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        tone_ = folder_ + "/tone.ogg";
        const std::string command = "sox -n -r 44100 -c 2 '" + tone_ + "' synth 0.2 sine 440";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ofstream(folder_ + "/not-audio.ogg") << "this is no Ogg stream";
    }
    static void TearDownTestSuite() { std::system(("rm -rf '" + folder_ + "'").c_str()); }

    void SetUp() override {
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
        return done();
    }

    static std::string folder_;
    static std::string tone_;
};

std::string SdlMixerBackendTest::folder_;
std::string SdlMixerBackendTest::tone_;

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
    engine.stop(music);
    EXPECT_EQ(engine.activeCount(), 0);
    // A short sound played after the stop ends normally; the loop's end never reports.
    bool shortEnded = false;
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
    bool toneLoaded = false;
    engine.preload(tone_, [&](bool ok) { toneLoaded = ok; });
    eng::MainThreadQueue::shared().runPending();
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(toneLoaded);
}

TEST_F(SdlMixerBackendTest, NoDeviceMeansOneLogLineAndSilence) {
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
    eng::Files::shared().setResourceRoot(folder_);
    AudioEngine& engine = AudioEngine::shared();
    ASSERT_TRUE(engine.hasDevice());
    EXPECT_NE(engine.play2d("tone.ogg"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(engine.play2d("missing.ogg"), AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::end();
}

}  // namespace
