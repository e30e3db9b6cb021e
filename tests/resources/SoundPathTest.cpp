// The game's own path to its sounds: the sound manager on the build's folder, through the
// SDL2_mixer back end (SDL's dummy driver, which plays in real time).
#include "ResourceTestKit.h"

#include "core/resources/ResourceSearchPaths.h"
#include "core/sound/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/Files.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using eng::AudioEngine;

class GameSoundPath : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        eng::MainThreadQueue::shared().runPending();
        ASSERT_EQ(eng::Files::shared().resourceRoot(), resource_kit::gameFolder());
        // The list after the root itself.
        savedSearchPaths_ = eng::Files::shared().searchPaths();
        savedSearchPaths_.erase(savedSearchPaths_.begin());
        appendResourceSearchPaths(eng::Files::shared());
        // A new shared engine: the game's, over SDL2_mixer.
        AudioEngine::end();
    }
    void TearDown() override {
        AudioEngine::end();
        eng::MainThreadQueue::shared().runPending();
        eng::Files::shared().setSearchPaths(savedSearchPaths_);
    }

    // Plays for `seconds` of real time, running the main-thread queue.
    static void pump(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            eng::MainThreadQueue::shared().runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    static std::string text(const eng::LogCapture& log) {
        std::string out;
        for (const std::string& line : log.lines()) out += line + "\n";
        return out;
    }

    std::vector<std::string> savedSearchPaths_;
};

TEST_F(GameSoundPath, TheSoundtrackLoopsAtItsVolumeAndTheBombPlaysFromTheSoundFolder) {
    eng::LogCapture log;
    SoundManager sounds;
    sounds.setMuteMusic(false);
    AudioEngine& engine = AudioEngine::shared();
    ASSERT_TRUE(engine.hasDevice());
    const int music = sounds.backgroundMusicId;
    ASSERT_NE(music, AudioEngine::INVALID_AUDIO_ID) << text(log);
    EXPECT_EQ(engine.backgroundMusicId(), music);
    EXPECT_FLOAT_EQ(engine.volume(music), 0.3f);
    EXPECT_EQ(engine.state(music), AudioEngine::State::Playing);
    ASSERT_EQ(Mix_PlayingMusic(), 1);

    // Near its end the stream runs on into its start instead of stopping.
    const double duration = Mix_MusicDuration(nullptr);
    ASSERT_GT(duration, 60.0);
    ASSERT_EQ(Mix_SetMusicPosition(duration - 0.1), 0) << Mix_GetError();
    pump(0.6);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(engine.state(music), AudioEngine::State::Playing);
    const double position = Mix_GetMusicPosition(nullptr);
    EXPECT_GE(position, 0.0);
    EXPECT_LT(position, 1.0);

    EXPECT_EQ(eng::Files::shared().fullPathForFilename("bomb.ogg"),
              resource_kit::gameFolder() + "sound/bomb.ogg");
    const int before = engine.activeCount();
    sounds.playBomb();
    EXPECT_EQ(engine.activeCount(), before + 1) << text(log);
    // Ids count up from the music's.
    const int bomb = music + 1;
    EXPECT_EQ(engine.state(bomb), AudioEngine::State::Playing);
    EXPECT_FLOAT_EQ(engine.volume(bomb), 0.4f);
    EXPECT_FALSE(log.contains("cannot play")) << text(log);
}

}  // namespace
