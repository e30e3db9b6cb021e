/*
 * Tests the sound engine against a back end that plays nothing: it writes down the calls it gets
 * as text lines and moves its clock when a test calls advance. The engine passes play, pause,
 * volume and stop on at once, while the end of a sound and the answer to a preload wait in the
 * process-wide main-thread queue. A test that expects an end therefore takes two steps: advance
 * the clock, then run the queue. Ids count up from 0 in each engine and are not reused, though
 * slots are.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using eng::AudioEngine;

class AudioEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The queue is shared by the whole process. Running it first uses up whatever an earlier
        // test left there, so that cannot run in the middle of this one.
        eng::MainThreadQueue::shared().runPending();
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        // Taken before the engine becomes the owner. The pointer is good as long as that engine
        // lives, so a test that resets engine_ must not touch backend_ afterwards.
        backend_ = backend.get();
        backend_->addSound("music.ogg", 60.0f);
        backend_->addSound("hit.ogg", 0.5f);
        backend_->addSound("long.ogg", 10.0f);
        engine_ = std::make_unique<AudioEngine>(std::move(backend));
        // Forgets the calls made while the engine was set up, so a test's list holds just its own.
        backend_->clearCalls();
    }
    void runMainThread() { eng::MainThreadQueue::shared().runPending(); }

    // Declared before the engine, so it is destroyed after it and takes in the log lines of the
    // engine's whole life.
    eng::LogCapture log_;
    eng::RecordingAudioBackend* backend_ = nullptr;
    std::unique_ptr<AudioEngine> engine_;
};

TEST_F(AudioEngineTest, TwentyFifthSoundIsRefusedUntilOneEnds) {
    std::vector<int> ids;
    for (int i = 0; i < 24; ++i) ids.push_back(engine_->play2d("long.ogg"));
    for (int i = 0; i < 24; ++i) EXPECT_EQ(ids[i], i);
    // The refusal happens inside the engine: the back end counts 24 starts, not 25, and no id is
    // used up, so the next accepted sound gets 24.
    EXPECT_EQ(engine_->play2d("hit.ogg"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(backend_->count("start"), 24u);
    EXPECT_TRUE(log_.contains("24 sounds already playing; \"hit.ogg\" not played"));

    // The slot frees when the end reaches the main thread, not before.
    backend_->advance(10.0f);
    EXPECT_EQ(engine_->play2d("hit.ogg"), AudioEngine::INVALID_AUDIO_ID);
    runMainThread();
    EXPECT_EQ(engine_->activeCount(), 0);
    EXPECT_EQ(engine_->play2d("hit.ogg"), 24);
}

TEST_F(AudioEngineTest, MusicHoldsASlotEvenWhilePaused) {
    const int music = engine_->play2d("music.ogg", true, 1.0f);
    ASSERT_NE(music, AudioEngine::INVALID_AUDIO_ID);
    engine_->pause(music);
    for (int i = 0; i < 23; ++i) ASSERT_NE(engine_->play2d("long.ogg"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(engine_->play2d("hit.ogg"), AudioEngine::INVALID_AUDIO_ID);
    // A stop frees the slot at once, without a run of the queue, unlike a sound that ends by
    // itself.
    engine_->stop(music);
    EXPECT_NE(engine_->play2d("hit.ogg"), AudioEngine::INVALID_AUDIO_ID);
}

// The streamed music keeps the rules of every sound: it counts toward the cap, the per-id calls
// reach it, and a new music replaces the old one (its slot frees, no finish callback).
TEST_F(AudioEngineTest, BackgroundMusicCountsTowardTheCapAndReplacesTheOldMusic) {
    const int music = engine_->playBackgroundMusic("music.ogg", true, 0.5f);
    ASSERT_EQ(music, 0);
    EXPECT_TRUE(backend_->isStreamed(music));
    EXPECT_EQ(backend_->count("load"), 0u);  // streamed, not loaded
    for (int i = 0; i < 23; ++i) ASSERT_NE(engine_->play2d("long.ogg"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(engine_->play2d("hit.ogg"), AudioEngine::INVALID_AUDIO_ID);

    engine_->pause(music);
    engine_->setVolume(music, 0.2f);
    engine_->resume(music);
    bool finished = false;
    engine_->setFinishCallback(music, [&](int, const std::string&) { finished = true; });
    // The ids so far are 0 for the music and 1 to 23 for the effects. The old music has to leave
    // its slot before the cap is applied, or this call would be refused; 23 effects and the new
    // music then make 24 again.
    const int next = engine_->playBackgroundMusic("long.ogg", false, 1.0f);  // at the cap, yet it plays
    EXPECT_EQ(next, 24);
    EXPECT_EQ(engine_->state(music), AudioEngine::State::None);
    EXPECT_EQ(engine_->activeCount(), 24);
    EXPECT_EQ(engine_->backgroundMusicId(), next);
    runMainThread();
    EXPECT_FALSE(finished);
    // The last five calls show the order: "stop 0" comes before "music 24". Setting the finish
    // callback leaves no line, since it stays inside the engine.
    const std::vector<std::string> tail(backend_->calls().end() - 5, backend_->calls().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"pause 0", "volume 0 0.20", "resume 0", "stop 0",
                                              "music 24 long.ogg loop=0 volume=1.00"}));

    EXPECT_EQ(engine_->playBackgroundMusic("missing.ogg"), AudioEngine::INVALID_AUDIO_ID);
    // After a failed start the engine names no background music, rather than still naming the
    // previous track.
    EXPECT_EQ(engine_->backgroundMusicId(), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(log_.contains("AudioEngine: cannot play \"missing.ogg\""));
}

TEST_F(AudioEngineTest, CapCanBeChanged) {
    engine_->setMaxAudioInstances(2);
    EXPECT_NE(engine_->play2d("long.ogg"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(engine_->play2d("long.ogg"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(engine_->play2d("long.ogg"), AudioEngine::INVALID_AUDIO_ID);
    // A cap of 0 is raised to 1.
    engine_->setMaxAudioInstances(0);
    EXPECT_EQ(engine_->maxAudioInstances(), 1);
}

TEST_F(AudioEngineTest, MissingFileAnswersInvalidIdAndIsLoggedOnce) {
    EXPECT_EQ(engine_->play2d("missing.ogg"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(engine_->play2d("missing.ogg"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(backend_->count("start"), 0u);
    EXPECT_EQ(engine_->activeCount(), 0);
    EXPECT_EQ(log_.count("cannot play \"missing.ogg\""), 1u);
    // A failed file takes no id: the next good play gets the first one.
    EXPECT_EQ(engine_->play2d("hit.ogg"), 0);
}

TEST_F(AudioEngineTest, PerIdControlsReachOnlyThatSound) {
    const int music = engine_->play2d("music.ogg", true, 1.0f);
    const int effect = engine_->play2d("long.ogg", false, 0.4f);
    backend_->clearCalls();

    engine_->setVolume(music, 0.3f);
    engine_->pause(music);
    engine_->pause(music);  // already paused: not forwarded again
    EXPECT_EQ(engine_->state(music), AudioEngine::State::Paused);
    EXPECT_EQ(engine_->state(effect), AudioEngine::State::Playing);
    engine_->resume(music);
    engine_->resume(effect);  // not paused: nothing to do
    engine_->stop(effect);
    engine_->stop(effect);
    engine_->setVolume(effect, 1.0f);  // stopped: ignored
    engine_->pause(12345);

    // Nine calls leave four lines. Pausing a paused sound, resuming a playing one, a second stop,
    // and calls on a stopped or unknown id end in the engine and do not reach the back end.
    const std::vector<std::string> expected = {"volume 0 0.30", "pause 0", "resume 0", "stop 1"};
    EXPECT_EQ(backend_->calls(), expected);
    EXPECT_FLOAT_EQ(engine_->volume(music), 0.3f);
    EXPECT_FLOAT_EQ(engine_->volume(effect), 0.0f);
    EXPECT_EQ(engine_->state(effect), AudioEngine::State::None);
    EXPECT_EQ(engine_->activeCount(), 1);
}

TEST_F(AudioEngineTest, VolumesAreKeptBetweenZeroAndOne) {
    struct Case {
        float given;
        float kept;
    };
    // NaN needs its own care: comparisons with it are false, so a plain clamp would hand it
    // through. It has to come out as 0, which is silence.
    const Case cases[] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::nanf(""), 0.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        const int id = engine_->play2d("hit.ogg", false, c.given);
        ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
        EXPECT_FLOAT_EQ(engine_->volume(id), c.kept) << "play at " << c.given;
        engine_->setVolume(id, c.given);
        EXPECT_FLOAT_EQ(engine_->volume(id), c.kept) << "set to " << c.given;
        engine_->stop(id);
    }
}

TEST_F(AudioEngineTest, FinishCallbackRunsOnTheMainThreadOnlyForSoundsThatEnd) {
    std::vector<std::string> finished;
    auto note = [&](int id, const std::string& file) { finished.push_back(std::to_string(id) + " " + file); };
    const int hit = engine_->play2d("hit.ogg");
    const int stopped = engine_->play2d("hit.ogg");
    const int paused = engine_->play2d("hit.ogg");
    const int looped = engine_->play2d("hit.ogg", true);
    for (int id : {hit, stopped, paused, looped}) engine_->setFinishCallback(id, note);
    engine_->stop(stopped);
    engine_->pause(paused);

    backend_->advance(0.6f);
    EXPECT_TRUE(finished.empty()) << "called from the back end's thread";
    runMainThread();
    EXPECT_EQ(finished, std::vector<std::string>{std::to_string(hit) + " hit.ogg"});
    EXPECT_EQ(engine_->state(hit), AudioEngine::State::None);
    EXPECT_EQ(engine_->state(looped), AudioEngine::State::Playing);

    // The pause came before any playing time, so the full 0.5 s is still to go and 0.6 s ends it.
    // The count of 2 also shows that the stopped and the looped sound have still not reported.
    engine_->resume(paused);
    backend_->advance(0.6f);
    runMainThread();
    EXPECT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished.back(), std::to_string(paused) + " hit.ogg");
}

TEST_F(AudioEngineTest, PreloadLoadsOnceAndCallsBackLater) {
    std::vector<std::string> results;
    engine_->preload("hit.ogg", [&](bool ok) { results.push_back(ok ? "hit ok" : "hit failed"); });
    // The second request does not load the file again, yet its own callback is answered. Answers
    // come in the order of the requests, and a file that is already loaded waits for the queue run
    // like the others.
    engine_->preload("hit.ogg", [&](bool ok) { results.push_back(ok ? "hit ok" : "hit failed"); });
    engine_->preload("missing.ogg",
                     [&](bool ok) { results.push_back(ok ? "missing ok" : "missing failed"); });
    engine_->preload("long.ogg");
    EXPECT_TRUE(results.empty());
    runMainThread();
    EXPECT_EQ(results, (std::vector<std::string>{"hit ok", "hit ok", "missing failed"}));

    engine_->play2d("hit.ogg");
    engine_->play2d("long.ogg");
    EXPECT_EQ(backend_->count("load hit.ogg"), 1u);
    EXPECT_EQ(backend_->count("load long.ogg"), 1u);
}

TEST_F(AudioEngineTest, PathResolverChoosesTheFileTheBackendOpens) {
    // SetUp registers the plain name too, so a play that succeeds proves nothing yet; the recorded
    // start line with the full path does.
    backend_->addSound("/res/sound/hit.ogg", 0.5f);
    engine_->setPathResolver([](const std::string& file) { return "/res/sound/" + file; });
    EXPECT_NE(engine_->play2d("hit.ogg"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(backend_->count("start 0 /res/sound/hit.ogg loop=0 volume=1.00"), 1u);
}

TEST_F(AudioEngineTest, CallbacksWaitingForAnEndedEngineAreDropped) {
    bool called = false;
    const int id = engine_->play2d("hit.ogg");
    engine_->setFinishCallback(id, [&](int, const std::string&) { called = true; });
    engine_->preload("hit.ogg", [&](bool) { called = true; });
    // The end and the preload answer are now both waiting in the queue. When it runs after the
    // reset, neither may reach a callback or touch the engine that is gone.
    backend_->advance(1.0f);
    engine_.reset();
    runMainThread();
    EXPECT_FALSE(called);
}

// Sounds leave their slots in any order: the others keep their own volume and state, new sounds
// take the freed slots, and stopping every sound goes in id order.
TEST_F(AudioEngineTest, SlotsFreedInAnyOrderKeepEachSoundItsOwn) {
    const int a = engine_->play2d("long.ogg", false, 0.2f);
    const int b = engine_->play2d("hit.ogg", false, 0.4f);
    const int c = engine_->play2d("long.ogg", true, 0.6f);
    const int d = engine_->play2d("hit.ogg", false, 0.8f);
    // The ids are 0 to 3 in the order of the plays. Stopping id 1 opens a gap in the middle, after
    // which the later sounds must still be found by id, wherever their slots are.
    engine_->pause(c);
    engine_->stop(b);
    EXPECT_EQ(engine_->activeCount(), 3);
    EXPECT_FLOAT_EQ(engine_->volume(a), 0.2f);
    EXPECT_EQ(engine_->state(b), AudioEngine::State::None);
    EXPECT_FLOAT_EQ(engine_->volume(b), 0.0f);
    EXPECT_EQ(engine_->state(c), AudioEngine::State::Paused);
    EXPECT_FLOAT_EQ(engine_->volume(c), 0.6f);
    EXPECT_FLOAT_EQ(engine_->volume(d), 0.8f);

    backend_->advance(0.6f);  // d ends; a and c play on
    runMainThread();
    const int e = engine_->play2d("hit.ogg", false, 1.0f);
    EXPECT_EQ(e, 4);
    EXPECT_EQ(engine_->state(d), AudioEngine::State::None);
    EXPECT_EQ(engine_->state(a), AudioEngine::State::Playing);
    EXPECT_FLOAT_EQ(engine_->volume(e), 1.0f);
    // The paused sound is stopped as well, and id 4 comes last although it started after two slots
    // had been freed.
    backend_->clearCalls();
    engine_->stopAll();
    EXPECT_EQ(backend_->calls(), (std::vector<std::string>{"stop 0", "stop 2", "stop 4"}));
    EXPECT_EQ(engine_->activeCount(), 0);
}

// A finish callback may play the next sound at once: the ended sound's name it was given stays
// its own though the new sound takes the freed slot.
TEST_F(AudioEngineTest, FinishCallbackThatPlaysAgainKeepsTheEndedName) {
    std::vector<std::string> heard;
    const int first = engine_->play2d("hit.ogg");
    engine_->setFinishCallback(first, [&](int, const std::string& file) {
        // The order matters: play2d may fill the freed slot, and the name is read after it. A
        // reference into that slot would read "long.ogg" here.
        const int next = engine_->play2d("long.ogg");
        heard.push_back(file);
        engine_->setFinishCallback(next, [&](int, const std::string& f) { heard.push_back(f); });
    });
    backend_->advance(0.6f);
    runMainThread();
    backend_->advance(10.0f);
    runMainThread();
    EXPECT_EQ(heard, (std::vector<std::string>{"hit.ogg", "long.ogg"}));
}

// An end still on its way from an ended engine never reaches the next engine's sound of the
// same id.
TEST_F(AudioEngineTest, EndsOfAnEndedEngineDoNotReachTheNextOne) {
    ASSERT_EQ(engine_->play2d("hit.ogg"), 0);
    backend_->advance(1.0f);  // its end waits in the main-thread queue
    engine_.reset();
    auto backend = std::make_unique<eng::RecordingAudioBackend>();
    backend->addSound("long.ogg", 10.0f);
    engine_ = std::make_unique<AudioEngine>(std::move(backend));
    // The new engine counts from 0 again, so the old sound's waiting end carries an id that is now
    // in use. The id alone cannot tell the two apart; an end has to be tied to its engine.
    ASSERT_EQ(engine_->play2d("long.ogg"), 0);
    runMainThread();
    EXPECT_EQ(engine_->state(0), AudioEngine::State::Playing);
}

TEST_F(AudioEngineTest, ANewPathResolverIsAskedAgain) {
    backend_->addSound("/a/hit.ogg", 0.5f);
    backend_->addSound("/b/hit.ogg", 0.5f);
    engine_->setPathResolver([](const std::string& file) { return "/a/" + file; });
    engine_->play2d("hit.ogg");
    engine_->play2d("hit.ogg");
    engine_->setPathResolver([](const std::string& file) { return "/b/" + file; });
    // This name was already resolved to /a/hit.ogg. Setting another resolver must drop any
    // remembered path, or this play would open the old file again.
    engine_->play2d("hit.ogg");
    EXPECT_EQ(backend_->count("start 0 /a/hit.ogg"), 1u);
    EXPECT_EQ(backend_->count("start 1 /a/hit.ogg"), 1u);
    EXPECT_EQ(backend_->count("start 2 /b/hit.ogg"), 1u);
}

TEST(AudioEngineDevice, WithoutADeviceEverythingIsSilentAfterOneLogLine) {
    eng::MainThreadQueue::shared().runPending();
    eng::LogCapture log;
    auto backend = std::make_unique<eng::RecordingAudioBackend>(false);
    auto* recording = backend.get();
    // The back end knows this sound, so the refusals below come from the missing device and not
    // from a missing file.
    recording->addSound("hit.ogg", 0.5f);
    AudioEngine engine(std::move(backend));
    EXPECT_FALSE(engine.hasDevice());
    EXPECT_EQ(engine.play2d("hit.ogg"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(engine.play2d("hit.ogg", true), AudioEngine::INVALID_AUDIO_ID);
    bool loaded = true;
    engine.preload("hit.ogg", [&](bool ok) { loaded = ok; });
    eng::MainThreadQueue::shared().runPending();
    EXPECT_FALSE(loaded);
    // Two plays and a preload give one line in all. The capture is made before the engine, so a
    // line logged during construction counts too.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("AudioEngine: no audio device"));
    EXPECT_EQ(recording->count("start"), 0u);
    EXPECT_EQ(recording->count("load"), 0u);
}

TEST(AudioEngineShared, UseBackendReplacesTheProcessEngine) {
    auto backend = std::make_unique<eng::RecordingAudioBackend>();
    auto* recording = backend.get();
    recording->addSound("hit.ogg", 0.5f);
    // The engine returned here is the one shared() gives from now on. It lasts until end(), after
    // which the next useBackend starts with no sounds.
    AudioEngine& installed = AudioEngine::useBackend(std::move(backend));
    EXPECT_EQ(&AudioEngine::shared(), &installed);
    EXPECT_EQ(AudioEngine::shared().play2d("hit.ogg"), 0);
    EXPECT_EQ(recording->count("start 0 hit.ogg"), 1u);
    AudioEngine::end();
    // `recording` is gone with the engine; a new shared engine starts over.
    AudioEngine& fresh = AudioEngine::useBackend(std::make_unique<eng::RecordingAudioBackend>());
    EXPECT_EQ(fresh.activeCount(), 0);
    AudioEngine::end();
}

}  // namespace
