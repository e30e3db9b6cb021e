#pragma once

// Test kit for anything built on the engine (library game::engine_testkit).
//
// Typical use:
//
//     class MyTest : public eng::testkit::EngineFixture {};   // 320 x 240 headless frame
//
//     TEST_F(MyTest, RedSquareShows) {
//         auto* layer = eng::ColorLayer::create({255, 0, 0, 255}, 10, 10);
//         scene()->addChild(layer);
//         step();                                    // one frame: updates, then drawing
//         EXPECT_TRUE(pixelNear(5, 5, {255, 0, 0, 255}));
//         EXPECT_TRUE(pixelNear(50, 50, {0, 0, 0, 255}));
//         dumpFrame("red_square");                   // $GAME_TEST_OUTPUT/red_square.png
//     }
//
// What the fixture sets up for each test:
// - a headless GL view (Mesa surfaceless EGL, pbuffer, 8/8/8/8 colour, 24 depth, 8 stencil) of
//   the size given to the constructor, design resolution = frame size (one point is one pixel);
// - a running empty `Scene` (`scene()`), already entered: the first `step()` shows it;
// - a quiet `LogCapture` (`logs()`) for asserting on exact log lines;
// - at the end: the director is reset (scenes, timers, textures, GL objects, view released), the
//   autorelease pool drained and the temporary folder removed.
//
// Frames: `step(n)` runs n whole frames at dt = 1/60 s (main-thread queue, scheduler, system
// ticks such as actions, scene change, drawing, autorelease drain). Pixels are read from the last
// frame drawn; coordinates are frame pixels with the origin at the bottom-left (engine space).
// Probe pixel centres away from edges: a pixel (x, y) covers [x, x+1] × [y, y+1].
//
// Tolerance: llvmpipe is deterministic for one Mesa version, but compare a few probe points with
// a small tolerance (default ±2 a channel) rather than whole images.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Types.h"

namespace eng {
class Director;
class GLView;
class Scene;
}  // namespace eng

namespace eng::testkit {

// The headless set-up without GoogleTest's fixture (benchmarks, tools): makes the view, runs an
// empty scene; the destructor resets the director.
class HeadlessSession {
  public:
    HeadlessSession(int width, int height);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    bool ok() const { return ok_; }
    Director* director() const;
    Scene* scene() const { return scene_; }
    GLView* view() const;
    // Runs n frames at the animation interval.
    void step(int frames = 1);

  private:
    bool ok_ = false;
    Scene* scene_ = nullptr;
};

// A pixel of the current framebuffer (origin bottom-left).
Color4B readPixel(int x, int y);
// Every pixel of the current framebuffer's bottom-left width × height, bottom row first.
std::vector<Color4B> readFrame(int width, int height);
// Two frames of `width` pixels a row (as readFrame answers them) alike within `tolerance` a
// channel; a failure names how many pixels differ, the largest difference and the first place.
::testing::AssertionResult framesNear(const std::vector<Color4B>& actual, const std::vector<Color4B>& expected,
                                      int width, int tolerance = 0);
// Every channel within `tolerance`.
::testing::AssertionResult colorNear(const Color4B& actual, const Color4B& expected, int tolerance = 2);
// Writes the current framebuffer's (width × height) pixels as a PNG (top row first).
bool saveFramebufferPng(const std::string& path, int width, int height);
// Where PNGs for people go: $GAME_TEST_OUTPUT (created if missing), else the working folder.
std::string outputFolder();

// ---- Fixture pictures ---------------------------------------------------------------------------
// A PNG of w × h whose pixel (x, y), y counted from the top row, is fn(x, y).
bool writePng(const std::string& path, int width, int height, const std::function<Color4B(int x, int y)>& fn);
bool writeSolidPng(const std::string& path, int width, int height, const Color4B& color);
// Four solid quadrants: top-left, top-right, bottom-left, bottom-right (as seen in the picture).
bool writeQuadrantsPng(const std::string& path, int width, int height, const Color4B& topLeft,
                       const Color4B& topRight, const Color4B& bottomLeft, const Color4B& bottomRight);

// The GoogleTest fixture (see the top of this file).
class EngineFixture : public ::testing::Test {
  protected:
    explicit EngineFixture(int width = 320, int height = 240);
    ~EngineFixture() override;

    void SetUp() override;
    void TearDown() override;

    int frameWidth() const { return width_; }
    int frameHeight() const { return height_; }
    Director* director() const;
    // The running scene made for the test.
    Scene* scene() const;

    void step(int frames = 1);

    Color4B pixel(int x, int y) const { return readPixel(x, y); }
    ::testing::AssertionResult pixelNear(int x, int y, const Color4B& expected, int tolerance = 2) const;
    // Saves the last frame as $GAME_TEST_OUTPUT/<name>.png; answers the path (empty on failure).
    std::string dumpFrame(const std::string& name) const;

    LogCapture& logs() { return *logs_; }

    // A folder of the test's own (ends with '/'), made on first use and removed after the test.
    // While the test runs it is also the writable folder of `Files::shared()` and the last of its
    // search paths, so fixture pictures written there load by their bare names.
    const std::string& tempDir();
    // tempDir() + name.
    std::string tempPath(const std::string& name) { return tempDir() + name; }

  private:
    int width_, height_;
    std::unique_ptr<HeadlessSession> session_;
    std::unique_ptr<LogCapture> logs_;
    std::string tempDir_;
    std::vector<std::string> savedSearchPaths_;
    std::string savedWritablePath_;
};

}  // namespace eng::testkit
