/*
 * Checks that the haptic calls of the shared SoundManager follow the haptics switch in the
 * settings and ignore the effects mute. The suite installs a temporary writable folder and a
 * recording audio back end first, and each test then fetches the shared managers. A test sets the
 * switch, makes a call and compares the Java call log or the recorded vibrations. The managers
 * outlive a test, so each test puts the switch in a known state before it relies on it.
 */
#include "core/settings/SettingsManager.h"
#include "core/sound/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "tests/engine/java/JvmHarness.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::string>;

// The shared sound and settings managers, with the key-value store in a temporary writable folder
// and the recording audio back end; the Java side is the stand-ins' haptics class.
class HapticImpact : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The process id keeps two runs at the same time from sharing a folder and deleting each
        // other's files.
        folder_ = fs::temp_directory_path() / ("haptic-impact-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        eng::Files::shared().setWritablePath(folder_.string());
        eng::AudioEngine::useBackend(std::make_unique<eng::RecordingAudioBackend>());
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }
    void SetUp() override {
        STANDIN_REQUIRE_JVM();
        standin::reset();
        eng::Device::clearRecord();
        settings = SettingsManager::sharedInstance();
        sounds = SoundManager::sharedInstance();
    }

    static fs::path folder_;
    SettingsManager* settings = nullptr;
    SoundManager* sounds = nullptr;
};
fs::path HapticImpact::folder_;

TEST_F(HapticImpact, FollowsTheHapticsSwitchOnly) {
    struct Case {
        bool hapticDisabled;
        bool effectsMuted;
        Calls javaCalls;
        size_t vibrations;
    };
    const Case cases[] = {
        {false, false, {"com.marrowkin.cpp.HapticManager.cpp_impactOccurred()"}, 1},
        {false, true, {"com.marrowkin.cpp.HapticManager.cpp_impactOccurred()"}, 1},
        {true, false, {}, 0},
        {true, true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hapticDisabled ? "haptics off" : "haptics on") +
                     (c.effectsMuted ? ", effects muted" : ""));
        settings->hapticDisabled = c.hapticDisabled;
        sounds->setMute(c.effectsMuted);
        // Vibrations add up until they are cleared, so the count below covers this row alone. The
        // Java log needs no such step: takeCallLog empties it.
        eng::Device::clearRecord();
        sounds->hapticImpact();
        EXPECT_EQ(standin::takeCallLog(), c.javaCalls);
        sounds->impactOccurred();
        EXPECT_EQ(eng::Device::vibrations().size(), c.vibrations);
        // A row that expects no vibration has no first element to read.
        if (c.vibrations) {
            EXPECT_FLOAT_EQ(eng::Device::vibrations()[0], 0.05f);
        }
    }
}

TEST_F(HapticImpact, TheStoredSwitchDecides) {
    settings->initialize();
    // Whatever value the store held, haptics are enabled after this line, so the first impact must
    // reach Java and the next inversion must silence it.
    if (settings->hapticDisabled) settings->invertHapicDisabled();
    sounds->hapticImpact();
    EXPECT_EQ(standin::takeCallLog().size(), 1u);
    settings->invertHapicDisabled();
    sounds->hapticImpact();
    EXPECT_TRUE(standin::takeCallLog().empty());
    // Leaves haptics enabled in the shared settings, as they were for the first impact.
    settings->invertHapicDisabled();
}

}  // namespace
