/*
 * Checks which sound files a sword starts for each of its actions, depending on its index. The
 * fixture puts a recording back end under the shared sound manager, and a helper runs one action
 * and reads the started files out of the recorded calls. A table then pairs each index with the
 * files expected, in order, and with the answer of the special sound.
 */
#include "core/sound/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "themes/swords/SwordTheme.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The shared sound manager over a recording audio back end that knows the files of the sword sounds.
class SwordSounds : public ::testing::Test {
  protected:
    void SetUp() override {
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        // The engine takes ownership below, so this plain pointer is kept for the tests and must
        // not be used once the engine has let the back end go.
        backend_ = backend.get();
        for (const char* file :
             {"Torch.ogg", "blood-01.ogg", "sword_swing.ogg", "sword_impact.ogg", "tarvostar.ogg"}) {
            backend_->addSound(file, 0.1f);
        }
        eng::AudioEngine::useBackend(std::move(backend));
        // The manager is shared, so a mute left by an earlier test would otherwise carry over.
        SoundManager::sharedInstance()->setMute(false);
        backend_->clearCalls();
    }
    void TearDown() override {
        eng::AudioEngine::end();
        eng::MainThreadQueue::shared().runPending();
    }

    // The files started by one call, in order.
    std::vector<std::string> filesPlayedBy(const std::function<void()>& play) {
        // Drops the calls of earlier actions, so that the list holds this one's alone.
        backend_->clearCalls();
        play();
        std::vector<std::string> files;
        for (const auto& call : backend_->calls()) {
            if (call.rfind("start ", 0) != 0) continue;
            // The file name lies between the second word and " loop=". In "start 1 Torch.ogg
            // loop=0" the search from 6 finds the space at 7, so the name runs from 8 up to 17.
            const size_t from = call.find(' ', 6) + 1;
            files.push_back(call.substr(from, call.find(" loop=") - from));
        }
        // Moves well past the 0.1 given to each sound and runs what is queued, so nothing pending
        // reaches the next action. The files were gathered before this.
        backend_->advance(1.0f);
        eng::MainThreadQueue::shared().runPending();
        return files;
    }

    eng::LogCapture log_;
    eng::RecordingAudioBackend* backend_ = nullptr;
};

using Files = std::vector<std::string>;

// One row of expectations; an empty list means that the action must start no file.
struct SoundCase {
    int32_t index;
    Files slice;
    Files swing;
    Files impact;
    Files shurikenThrow;
    Files special;
    bool specialAnswer;
};

TEST_F(SwordSounds, EachSwordNumberPlaysItsSounds) {
    const Files torch{"Torch.ogg"};
    const Files slice{"sword_swing.ogg"};
    const Files impact{"sword_impact.ogg"};
    const Files star{"tarvostar.ogg"};
    const auto blood = [](const std::string& then) { return Files{"blood-01.ogg", then}; };
    const std::vector<SoundCase> cases = {
        // Plain swords, the burning ice sword among them, and numbers outside 0 to 10.
        {0, slice, slice, impact, star, {}, false},
        {4, slice, slice, impact, star, {}, false},
        {5, slice, slice, impact, star, {}, false},
        {6, slice, slice, impact, star, {}, false},
        {11, slice, slice, impact, star, {}, false},
        {-1, slice, slice, impact, star, {}, false},
        // Torch swords: the torch alone, but the impact sound follows it.
        {1, torch, torch, {"Torch.ogg", "sword_impact.ogg"}, torch, torch, true},
        {2, torch, torch, {"Torch.ogg", "sword_impact.ogg"}, torch, torch, true},
        {3, torch, torch, {"Torch.ogg", "sword_impact.ogg"}, torch, torch, true},
        {9, torch, torch, {"Torch.ogg", "sword_impact.ogg"}, torch, torch, true},
        // Blood swords: blood before every plain sound.
        {7,
         blood("sword_swing.ogg"),
         blood("sword_swing.ogg"),
         blood("sword_impact.ogg"),
         blood("tarvostar.ogg"),
         {"blood-01.ogg"},
         false},
        {8,
         blood("sword_swing.ogg"),
         blood("sword_swing.ogg"),
         blood("sword_impact.ogg"),
         blood("tarvostar.ogg"),
         {"blood-01.ogg"},
         false},
        {10,
         blood("sword_swing.ogg"),
         blood("sword_swing.ogg"),
         blood("sword_impact.ogg"),
         blood("tarvostar.ogg"),
         {"blood-01.ogg"},
         false},
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE("sword index " + std::to_string(c.index));
        SwordTheme sword;
        sword.index = c.index;
        EXPECT_EQ(filesPlayedBy([&] { sword.playSlice(); }), c.slice);
        EXPECT_EQ(filesPlayedBy([&] { sword.playSwordSwing(); }), c.swing);
        EXPECT_EQ(filesPlayedBy([&] { sword.playSwordImpact(); }), c.impact);
        EXPECT_EQ(filesPlayedBy([&] { sword.playShurikenThrow(); }), c.shurikenThrow);
        // Starts as the opposite of the expected answer, so the check fails unless the call really
        // sets it.
        bool answer = !c.specialAnswer;
        EXPECT_EQ(filesPlayedBy([&] { answer = sword.playSpecialSound(); }), c.special);
        EXPECT_EQ(answer, c.specialAnswer);
    }
}

}  // namespace
