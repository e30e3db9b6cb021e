/*
 * Runs a whole desktop program without a window to check that leaving through the exit popup ends
 * it. The fixture first prepares a temporary folder with the two button pictures, a recording
 * audio backend and settings of its own. The runner then starts ExitingApp, which sets up the
 * screen, shows the popup and schedules a tap on the leave button. That tap ends the director, the
 * runner's loop stops, and the test compares the frames run with the frame of the tap.
 */
#include "app/exit/ExitView.h"
#include "core/localization/LocalizationManager.h"
#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/SoundManager.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopRunner.h"
#include "engine/platform/Files.h"
#include "engine/platform/GLView.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/testkit/ResourceRoot.h"
#include "engine/ui/ImageView.h"
#include "ui/views/NodeWithTopPadding.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A desktop program whose first scene shows the exit popup, as the back key would, and whose
// player taps the leave button once the popup has slid in. Without a Java VM (the desktop) the
// porting bridge offers no exit dialog.
class ExitingApp : public eng::Application {
  public:
    bool applicationDidFinishLaunching() override {
        eng::Director* director = eng::Director::instance();
        // A view that is already there is kept; a new one is made only when the director has none.
        if (!director->view()) {
            eng::GLView* view = eng::GLView::create("exit");
            if (!view) return false;
            director->setView(view);
        }
        // The design size equals the frame size, so layout and touches use the same units. The
        // screen measures are set from it before the popup is created.
        const eng::Size frame = director->view()->frameSize();
        director->view()->setDesignResolutionSize(frame.width, frame.height,
                                                  eng::ResolutionPolicy::NO_BORDER);
        DeviceInfo::getInstance()->init(frame);
        ScreenManager::sharedInstance()->initialize();
        eng::Scene* scene = eng::Scene::create();
        director->runWithScene(scene);
        ExitView* popup = ExitView::create();
        if (!popup) return false;
        popup->show(scene);
        // Half a second later, a tap on the middle of the leave picture (the left one).
        scene->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.5f), eng::CallFunc::create([this, popup] {
                 // The pictures are told apart by place alone: the content node's image with the
                 // smallest x is taken as the leave button.
                 eng::ImageView* leave = nullptr;
                 for (eng::Node* child : popup->contentNode->children())
                     if (auto* image = dynamic_cast<eng::ImageView*>(child))
                         if (!leave || image->position().x < leave->position().x) leave = image;
                 // Without a picture no tap happens and tappedAt stays 0, which the test reports
                 // as a failure.
                 if (!leave) return;
                 const eng::Size size = leave->contentSize();
                 const eng::Vec2 at = leave->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
                 // Noted before the touch, because ending the touch is what makes the program
                 // leave.
                 tappedAt = eng::Director::instance()->frameCount();
                 eng::EventDispatcher::instance()->touchBegan(at);
                 eng::EventDispatcher::instance()->touchEnded(at);
             })}));
        return true;
    }
    // The director's frame count at the tap; 0 means that it never came.
    uint64_t tappedAt = 0;
};

class ExitProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name keeps test programs running at the same time out of each
        // other's folders.
        folder_ = fs::temp_directory_path() / ("exit-program-" + std::to_string(getpid()));
        fs::create_directories(folder_ / "image");
        eng::Files& files = eng::Files::shared();
        savedWritable_ = files.writablePath();
        files.setWritablePath(folder_.string());
        // The folder's own pictures are the only ones found.
        root_ = std::make_unique<eng::testkit::ScopedResourceRoot>(folder_.string());
        for (const char* name : {"image/crlk_button.png", "image/jxyx_button.png"})
            ASSERT_TRUE(eng::testkit::writeSolidPng((folder_ / name).string(), 120, 60, {200, 60, 50, 255}));
        // In place before the sound manager is asked for below, so the test needs no real audio
        // output.
        eng::AudioEngine::useBackend(std::make_unique<eng::RecordingAudioBackend>());
        store_ = std::make_unique<eng::SettingsStore>((folder_ / "switches.sqlite").string());
        localization_ = std::make_unique<LocalizationManager>("en", "");
        savedSettings_ = SettingsManager::_instance;
        // The manager receives the store and the localization by dereferenced pointer, so both are
        // created before it and are still there when TearDown() deletes it.
        SettingsManager::_instance = new SettingsManager(*store_, *eng::EventDispatcher::instance(),
                                                         *SoundManager::sharedInstance(), *localization_);
    }
    void TearDown() override {
        // Taken down in dependent order: the manager goes before the store it was given, and the
        // store, whose file lies in the folder, before the folder is removed. The saved instance
        // and writable path are put back for later tests.
        delete SettingsManager::_instance;
        SettingsManager::_instance = savedSettings_;
        store_.reset();
        eng::AudioEngine::end();
        root_.reset();
        eng::Files::shared().setWritablePath(savedWritable_);
        fs::remove_all(folder_);
    }

  private:
    fs::path folder_;
    std::string savedWritable_;
    std::unique_ptr<eng::testkit::ScopedResourceRoot> root_;
    std::unique_ptr<eng::SettingsStore> store_;
    std::unique_ptr<LocalizationManager> localization_;
    SettingsManager* savedSettings_ = nullptr;
};

// Leaving without a channel dialog ends the director, which ends the desktop program's loop at its
// next turn with status 0, long before its frame limit.
TEST_F(ExitProgram, LeavingEndsTheDesktopProgramWithStatusZero) {
    eng::DesktopOptions options;
    options.headless = true;
    options.width = 320;
    options.height = 568;
    // An upper bound in case leaving does not work: the loop would then stop at 600 frames and
    // fail the comparison below instead of running on.
    options.frames = 600;
    eng::DesktopRunner runner(options);
    eng::LogCapture log;
    ExitingApp app;
    EXPECT_EQ(runner.run(app), 0);
    ASSERT_GT(app.tappedAt, 0u);
    // Two frames of slack after the tap: a tap at frame 40 allows at most 42 frames. This ties the
    // end to the tap, which the status alone would not show.
    EXPECT_LE(runner.framesRun(), static_cast<int>(app.tappedAt) + 2);
    EXPECT_LT(runner.framesRun(), 600);
    EXPECT_EQ(eng::Director::instance()->view(), nullptr);  // everything released
}

}  // namespace
