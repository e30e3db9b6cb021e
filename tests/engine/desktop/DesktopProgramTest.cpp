#include "engine/render/Image.h"
#include "engine/testkit/EngineFixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs `program` (a path, or a name looked up on PATH) with `args` and `extraEnv` (NAME=value),
// without the variables named in `removedEnv`, its error output into `errorFile` when given;
// answers its exit status.
int runProgram(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& extraEnv = {}, const std::vector<std::string>& removedEnv = {},
               const std::string& errorFile = "") {
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText(extraEnv);
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool removed = false;
        for (const std::string& name : removedEnv) removed = removed || entry.rfind(name + "=", 0) == 0;
        if (!removed) envText.push_back(entry);
    }
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The program's writable folder for runs that name none: the test output's, never the user's home.
std::string writableEnv() {
    return "GAME_WRITABLE_DIR=" + eng::testkit::outputFolder() + "slicer-home/";
}

int runSlicer(const std::vector<std::string>& args, std::vector<std::string> extraEnv = {},
              std::vector<std::string> removedEnv = {}, const std::string& errorFile = "") {
    extraEnv.push_back(writableEnv());
    removedEnv.push_back("GAME_WRITABLE_DIR");
    return runProgram(SLICER_PATH, args, extraEnv, removedEnv, errorFile);
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A whole frame of the program's first screen (the splash covers it): the frame's size, opaque at
// the probed points.
bool isDrawnFrameProbed(const std::string& path, int width, int height) {
    eng::Image image;
    if (!eng::Image::loadPng(path, image) || image.width != width || image.height != height) return false;
    for (auto [x, y] : {std::pair{1, 1}, {width / 2, height / 2}, {width - 2, height - 2}}) {
        const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * width + x) * 4];
        if (p[3] < 253) return false;
    }
    return true;
}

TEST(DesktopProgram, HeadlessRunWithAScriptWritesItsScreenshots) {
    const std::string folder = eng::testkit::outputFolder();
    const std::string script = folder + "slicer-script.txt";
    const std::string midway = folder + "slicer-frame-2.png";
    const std::string last = folder + "slicer-headless.png";
    for (const auto& f : {midway, last}) std::remove(f.c_str());
    std::ofstream(script) << "1 tap 20 30\n2 screenshot " << midway << "\n3 key back\n";
    ASSERT_EQ(runSlicer({"--headless", "--size", "120x200", "--frames", "5", "--input", script,
                         "--screenshot", last}),
              0);
    EXPECT_TRUE(isDrawnFrameProbed(midway, 120, 200));
    EXPECT_TRUE(isDrawnFrameProbed(last, 120, 200));
}

TEST(DesktopProgram, WindowUnderTheOffscreenDriver) {
    const std::string last = eng::testkit::outputFolder() + "slicer-window.png";
    std::remove(last.c_str());
    ASSERT_EQ(
        runSlicer({"--size", "90x160", "--frames", "3", "--screenshot", last}, {"SDL_VIDEODRIVER=offscreen"}),
        0);
    EXPECT_TRUE(isDrawnFrameProbed(last, 90, 160));
}

TEST(DesktopProgram, WindowUnderXvfb) {
    const std::string last = eng::testkit::outputFolder() + "slicer-xvfb.png";
    std::remove(last.c_str());
    // Under X, libdbus keeps memory that the leak checker cannot always attribute to it (the
    // suppression then misses, now and then). Leaks of our own code are checked by the headless
    // and offscreen runs above, so this run checks the window path only.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string noLeakCheck = std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0";
    ASSERT_EQ(runProgram("xvfb-run",
                         {"-a", "-s", "-screen 0 200x300x24", SLICER_PATH, "--size", "90x160", "--frames",
                          "3", "--screenshot", last},
                         {noLeakCheck, writableEnv()}, {"GAME_WRITABLE_DIR"}),
              0);
    EXPECT_TRUE(isDrawnFrameProbed(last, 90, 160));
}

TEST(DesktopProgram, ScreenshotsWithoutANameGoToTheWritableFolder) {
    char pattern[] = "/tmp/slicer-writable-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string script = folder + "/script.txt";
    std::ofstream(script) << "0 screenshot\n1 screenshot\n";
    ASSERT_EQ(runSlicer({"--headless", "--size", "40x40", "--frames", "2", "--input", script, "--writable",
                         folder}),
              0);
    EXPECT_TRUE(isDrawnFrameProbed(folder + "/screenshot-1.png", 40, 40));
    EXPECT_TRUE(isDrawnFrameProbed(folder + "/screenshot-2.png", 40, 40));
    std::system(("rm -rf '" + folder + "'").c_str());
}

TEST(DesktopProgram, WithoutADisplayItSaysWhatToDoAndExitsWithTwo) {
    const std::string errors = eng::testkit::outputFolder() + "slicer-no-display.txt";
    EXPECT_EQ(runSlicer({"--frames", "1"}, {}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, errors), 2);
    const std::string text = readAll(errors);
    EXPECT_EQ(text, "slicer: no display: run with --headless, or under a display server\n");
    // Asked for, the offscreen driver needs no display.
    EXPECT_EQ(runSlicer({"--frames", "1"}, {"SDL_VIDEODRIVER=offscreen"}, {"DISPLAY", "WAYLAND_DISPLAY"}, errors),
              0);
}

// A display named but not running: SDL would fall back to drawing nowhere, and the program would
// run invisibly. It is no display: the same message, and nothing before it.
TEST(DesktopProgram, ADisplayThatIsNotRunningIsNoDisplay) {
    int number = 70;
    while (std::ifstream("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
    const std::string errors = eng::testkit::outputFolder() + "slicer-dead-display.txt";
    EXPECT_EQ(runSlicer({"--frames", "1"}, {"DISPLAY=:" + std::to_string(number)},
                        {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, errors),
              2);
    EXPECT_EQ(readAll(errors), "slicer: no display: run with --headless, or under a display server\n");
}

// The sound library's own lines stay out of the output: a machine without an audio device gets
// the engine's one line (and one with a device none).
TEST(DesktopProgram, NoLineOfTheSoundLibraryItself) {
    const std::string errors = eng::testkit::outputFolder() + "slicer-sound-lines.txt";
    ASSERT_EQ(runSlicer({"--size", "40x40", "--frames", "5"}, {"SDL_VIDEODRIVER=offscreen"}, {}, errors), 0);
    const std::string text = readAll(errors);
    EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
    const size_t device = text.find("AudioEngine: no audio device");
    if (device != std::string::npos) EXPECT_EQ(text.find("AudioEngine: no audio device", device + 1), std::string::npos);
}

TEST(DesktopProgram, TheFirstLineNamesTheDriverTheSizeAndTheWritableFolder) {
    char pattern[] = "/tmp/slicer-start-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string errors = folder + "/errors.txt";
    ASSERT_EQ(runSlicer({"--headless", "--size", "40x60", "--writable", folder}, {}, {}, errors), 0);
    std::string text = readAll(errors);
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "slicer: headless (EGL, no window), frame 40x60, writable folder " + folder + "/");
    ASSERT_EQ(runSlicer({"--size", "40x60", "--writable", folder, "--frames", "1"}, {"SDL_VIDEODRIVER=offscreen"},
                        {}, errors),
              0);
    text = readAll(errors);
    EXPECT_EQ(text.rfind("slicer: video driver offscreen", 0), 0u) << text;
    EXPECT_NE(text.find(", window 40x60, writable folder " + folder + "/\n"), std::string::npos) << text;
    std::system(("rm -rf '" + folder + "'").c_str());
}

TEST(DesktopProgram, BadCommandLinesExitWithTwo) {
    EXPECT_EQ(runSlicer({"--size", "big"}), 2);
    EXPECT_EQ(runSlicer({"--headless", "--input", "/nonexistent/script.txt"}), 2);
    EXPECT_EQ(runSlicer({"--help"}), 0);
}

}  // namespace
