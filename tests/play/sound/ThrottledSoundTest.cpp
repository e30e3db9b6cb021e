// The throttled players: a play inside the minimum interval since the last one is dropped.
#include "play/sound/BloodSound.h"
#include "play/sound/ContactSound.h"
#include "play/sound/ExplosionSound.h"
#include "play/sound/VictimContactSound.h"

#include "core/sound/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A sound manager over the recording back end, which knows every file the four players play.
class ThrottledSounds : public ::testing::Test {
  protected:
    void SetUp() override {
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        // The engine takes ownership of the back end below, so the test keeps a bare pointer for
        // reading the recorded calls.
        backend_ = backend.get();
        for (const char* file : {"pelnoq-jump-1.ogg", "bomb.ogg", "blood-01.ogg"})
            backend_->addSound(file, 0.5f);
        for (const auto& file : SoundManager::impactSounds()) backend_->addSound(file, 0.5f);
        eng::AudioEngine::useBackend(std::move(backend));
        // Made only once the recording back end is in place, so that whatever it asks of the audio
        // engine goes there. The calls recorded up to here are then cleared, leaving only what the
        // players cause.
        sounds_ = std::make_unique<SoundManager>();
        backend_->clearCalls();
    }
    void TearDown() override {
        // The manager goes while the engine it uses still exists. The queue runs last, so that
        // nothing posted during the test or the shutdown is left for the next one.
        sounds_.reset();
        eng::AudioEngine::end();
        eng::MainThreadQueue::shared().runPending();
    }

    // A player on the test's sound manager and hand-set clock.
    template <typename Player>
    std::unique_ptr<Player> player(double interval) {
        auto p = std::make_unique<Player>();
        p->soundManager = sounds_.get();
        p->minimumInterval = interval;
        // The clock reads the fixture's now at each call, so setting now moves the time for every
        // player at once. It captures the fixture, so a player must not outlive it.
        p->setClock([this] { return now; });
        return p;
    }

    // The files started so far, in order.
    std::vector<std::string> started() const {
        std::vector<std::string> files;
        for (const std::string& call : backend_->calls()) {
            if (call.rfind("start ", 0) != 0) continue;
            // Position 6 lies just behind "start ", so the search finds the space after the second
            // word and the name begins behind it. In "start 7 bomb.ogg loop=0" the name starts at
            // 8 and " loop=" at 16, which gives the eight characters of bomb.ogg.
            const size_t from = call.find(' ', 6) + 1;
            files.push_back(call.substr(from, call.find(" loop=") - from));
        }
        return files;
    }

    double now = 0.0;
    eng::RecordingAudioBackend* backend_ = nullptr;
    std::unique_ptr<SoundManager> sounds_;
};

TEST_F(ThrottledSounds, APlayInsideTheIntervalIsDroppedAndOneAtItsEndPlays) {
    auto blood = player<BloodSound>(2.0);
    now = 10.0;
    blood->play();
    // 11.9 − 10 = 1.9 is below the interval of 2. The next call at 12.0 plays, as an elapsed time
    // equal to the interval is enough.
    now = 11.9;
    blood->play();
    EXPECT_EQ(started().size(), 1u) << "1.9 s after the first";
    EXPECT_EQ(blood->lastPlayTime, 10.0) << "a dropped call keeps the last play time";
    now = 12.0;
    blood->play();
    EXPECT_EQ(started().size(), 2u) << "exactly the interval after the first plays";
    EXPECT_EQ(blood->lastPlayTime, 12.0);
}

TEST_F(ThrottledSounds, ASteadyStreamPlaysOncePerInterval) {
    auto blood = player<BloodSound>(2.0);
    std::vector<double> played;
    for (int tick = 1; tick <= 20; ++tick) {  // a call every 0.5 s up to 10 s
        // Multiples of 0.5 are exact in binary, so 4.0 − 2.0 is exactly the interval and the
        // comparison does not hang on rounding.
        now = 0.5 * tick;
        // The recorded calls pile up over the whole test, so only a growth in their number shows
        // that this call played. If dropped calls moved the last play time, steps of 0.5 would
        // never reach 2 and nothing would play.
        const size_t before = started().size();
        blood->play();
        if (started().size() > before) played.push_back(now);
    }
    // The first plays once the clock reads the interval (the last play time starts at 0).
    EXPECT_EQ(played, (std::vector<double>{2.0, 4.0, 6.0, 8.0, 10.0}));
}

TEST_F(ThrottledSounds, AfterResetTheNextPlayFollowsTheFirstPlaysRule) {
    auto contact = player<ContactSound>(0.08);
    now = 0.05;
    contact->play();
    EXPECT_TRUE(started().empty()) << "a fresh player at a clock below its interval";
    now = 0.08;
    contact->play();
    EXPECT_EQ(started().size(), 1u);

    now = 5.0;
    contact->play();
    // reset() puts the last play time back to 0. At 5.01 the elapsed time is then 5.01 rather than
    // 0.01, so the next call plays.
    contact->reset();
    EXPECT_EQ(contact->lastPlayTime, 0.0);
    now = 5.01;
    contact->play();
    EXPECT_EQ(started().size(), 3u) << "right after a reset it plays at once";

    auto explosion = player<ExplosionSound>(0.1);
    now = 0.05;
    // At 0.05 the time since 0 is below 0.1, before the reset as well as after it, so neither call
    // plays and the count stays at three.
    explosion->play();
    explosion->reset();
    explosion->play();
    EXPECT_EQ(started().size(), 3u) << "but not while the clock reads less than the interval";
}

TEST_F(ThrottledSounds, EachPlayerPlaysItsOwnSound) {
    // Far beyond the longest interval used here, so the first call of each fresh player is let
    // through.
    now = 100.0;
    auto contact = player<ContactSound>(0.08);
    auto explosion = player<ExplosionSound>(0.1);
    auto victim = player<VictimContactSound>(0.08);
    auto blood = player<BloodSound>(2.0);
    contact->play();
    explosion->play();
    victim->play();
    blood->play();
    const std::vector<std::string> files = started();
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0], "pelnoq-jump-1.ogg");
    EXPECT_EQ(files[1], "bomb.ogg");
    EXPECT_EQ(files[2].rfind("impact-body-", 0), 0u) << files[2] << ": one of the body impacts";
    EXPECT_EQ(files[3], "blood-01.ogg");
}

TEST(ThrottledSoundClock, TheDefaultClockIsMonotonicSecondsSinceTheProcessStarted) {
    const double first = RepeatSoundPlayer::monotonicSeconds();
    const double second = RepeatSoundPlayer::monotonicSeconds();
    EXPECT_GE(first, 0.0);
    // Equal is allowed: two readings this close together may fall on the same tick.
    EXPECT_GE(second, first);
    EXPECT_LT(first, 3600.0) << "counted from the start of this test process, not of the machine";
    ContactSound contact;
    contact.setClock([] { return 42.0; });
    contact.setClock(nullptr);
    EXPECT_LT(contact.clock(), 3600.0) << "a null clock gives the monotonic one back";
}

}  // namespace
