#include "tests/app/launch/LaunchedGame.h"

#include "engine/platform/DesktopOptions.h"
#include "engine/platform/DesktopRunner.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Image.h"

#include <unistd.h>

namespace launch_test {
namespace {

namespace fs = std::filesystem;

// The desktop program's run, in this process: `GameApplication` under the runner's headless view at
// the default 540 x 960, on a fresh writable folder and the game's assembled resource folder.
class DesktopProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = (fs::temp_directory_path() / ("desktop-program-" + std::to_string(getpid()))).string() + "/";
        fs::remove_all(folder);
        fs::create_directories(folder);
        eng::Files& files = eng::Files::shared();
        savedWritable = files.writablePath();
        files.setWritablePath(folder);
        managers.start();
    }
    void TearDown() override {
        managers.finish();
        eng::Files::shared().setWritablePath(savedWritable);
        fs::remove_all(folder);
    }
    // Runs the program for `frames` turns with the script; answers its status.
    int run(int frames, const std::string& script, const std::string& screenshot) {
        eng::DesktopOptions options;
        options.headless = true;
        options.frames = frames;
        options.screenshotPath = screenshot;
        EXPECT_EQ(options.width, 540);
        EXPECT_EQ(options.height, 960);
        eng::DesktopRunner runner(options);
        if (!script.empty()) {
            eng::InputScript input;
            std::string error;
            EXPECT_TRUE(input.parse(script, error)) << error;
            runner.setScript(input);
        }
        GameApplication app;
        const int status = runner.run(app);
        framesRun = runner.framesRun();
        return status;
    }
    static eng::Color4B at(const eng::Image& image, int x, int yFromTop) {
        const size_t i = (static_cast<size_t>(yFromTop) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
        return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
    }

    std::string folder;
    int framesRun = 0;
    FreshManagers managers;

  private:
    std::string savedWritable;
};

TEST_F(DesktopProgram, ThirtyHeadlessFramesShowTheHomeScreen) {
    storeWonLevels(folder, 1);  // a returning player: the home screen stays in front
    const std::string shot = folder + "home.png";
    eng::LogCapture log;
    EXPECT_EQ(run(30, "", shot), 0);
    eng::Image image;
    ASSERT_TRUE(eng::Image::loadPng(shot, image));
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    fs::copy_file(shot, eng::testkit::outputFolder() + "/desktop_home.png", fs::copy_options::overwrite_existing);
    // The red pattern beside the tiles, then the white borders of the classic tile (left edge at
    // 16.875, 5.0625 wide) and of the throwing-star tile, dimmed there by its closed lock.
    const eng::Color4B red = at(image, 4, 480);
    EXPECT_GT(red.r, 150);
    EXPECT_LT(red.g, 110);
    EXPECT_LT(red.b, 110);
    EXPECT_TRUE(eng::testkit::colorNear(at(image, 19, 480), {255, 255, 255, 255}, 10));
    EXPECT_TRUE(eng::testkit::colorNear(at(image, 19, 780), {102, 102, 102, 255}, 12));
}

TEST_F(DesktopProgram, AScriptedBackKeyOpensTheExitPopupAndQuitEndsTheProgram) {
    storeWonLevels(folder, 1);
    const std::string shot = folder + "exit.png";
    eng::LogCapture log;
    // Frame 20 is well after the launch; frame 60 after the popup's slide.
    EXPECT_EQ(run(600, "20 key back\n60 screenshot " + shot + "\n61 quit\n", ""), 0);
    EXPECT_LE(framesRun, 63);
    eng::Image image;
    ASSERT_TRUE(eng::Image::loadPng(shot, image));
    fs::copy_file(shot, eng::testkit::outputFolder() + "/desktop_exit.png", fs::copy_options::overwrite_existing);
    // The popup's dimmed backdrop darkens the red pattern.
    const eng::Color4B dimmed = at(image, 4, 480);
    EXPECT_LT(dimmed.r, 150);
}

}  // namespace
}  // namespace launch_test
