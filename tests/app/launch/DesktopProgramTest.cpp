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

// A new player from launch to a stored result: the first run starts level 1 by itself (behind the
// chapter introduction and the tutorial finger), the finger's own stroke wins it, and the win is in
// the database when the panel shows: 3 stars and 150 coins over the 100 a new player holds.
TEST_F(DesktopProgram, ANewPlayerWinsTheFirstLevelWithTheFingersStrokeAndTheResultIsStored) {
    // The tutorial line of level 1 at 540 x 960, in screen pixels from the top.
    const int x0 = 183, y0 = 311, x1 = 349, y1 = 406;
    std::string script = "600 down " + std::to_string(x0) + " " + std::to_string(y0) + "\n";
    for (int i = 1; i <= 8; ++i) {
        script += std::to_string(600 + i) + " move " + std::to_string(x0 + (x1 - x0) * i / 8) + " " +
                  std::to_string(y0 + (y1 - y0) * i / 8) + "\n";
    }
    script += "609 up " + std::to_string(x1) + " " + std::to_string(y1) + "\n";
    const std::string shot = folder + "panel.png";
    EXPECT_EQ(run(900, script, shot), 0);
    if (fs::exists(shot))
        fs::copy_file(shot, eng::testkit::outputFolder() + "/desktop_first_level_won.png",
                      fs::copy_options::overwrite_existing);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((folder + "database.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto number = [db](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        int value = -1;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return value;
    };
    EXPECT_EQ(number("SELECT stars FROM Levels WHERE world = 0 AND position = 0"), 3);
    EXPECT_EQ(number("SELECT coins FROM Users"), 250);
    EXPECT_EQ(number("SELECT xp FROM Users"), 50);
    sqlite3_close(db);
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
