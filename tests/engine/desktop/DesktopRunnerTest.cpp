/*
 * Runs small apps through DesktopRunner from launch to exit and compares what they drew, which
 * inputs arrived and when, and what run() returned. Each test hands the runner its script,
 * injector or clock before run(), and reads the records kept by the app or injector afterwards.
 * Scripts and SDL events give window pixels with y growing downwards, while the expectations are
 * in engine space with y growing upwards. All apps share the one Director, whose view is gone once
 * a run ends, so anything needed from the view is copied during launch. The later tests open a
 * real window under SDL's offscreen driver, some with a clock that moves only when told to.
 */
#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopRunner.h"
#include "engine/platform/GLViewSdl.h"
#include "engine/render/Image.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/ui/Widget.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A white screen with a red 10 × 10 square at the bottom-left corner of engine space.
class TestApp : public eng::Application {
  public:
    // A view the director already holds is kept, and one is created only when there is none.
    // Returning false here makes run() answer 1.
    bool applicationDidFinishLaunching() override {
        eng::Director* director = eng::Director::instance();
        if (!director->view()) {
            eng::GLView* view = eng::GLView::create("test");
            if (!view) return false;
            director->setView(view);
        }
        eng::GLView* view = director->view();
        frame = view->frameSize();
        // The design size equals the frame size, so one engine point is one pixel. The coordinates
        // expected in the scripted tests rely on this.
        view->setDesignResolutionSize(frame.width, frame.height, eng::ResolutionPolicy::NO_BORDER);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(eng::ColorLayer::create({255, 255, 255, 255}));
        // Added after the white layer so that it is drawn on top; in the other order the white
        // would cover it.
        scene->addChild(eng::ColorLayer::create({255, 0, 0, 255}, 10, 10));
        director->runWithScene(scene);
        return true;
    }
    // Notes the frame count before stopping the animation. The foreground handler notes it again,
    // so two equal numbers show that no frame ran in between.
    void applicationDidEnterBackground() override {
        events.push_back("background at " + std::to_string(eng::Director::instance()->frameCount()));
        eng::Director::instance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        events.push_back("foreground at " + std::to_string(eng::Director::instance()->frameCount()));
        eng::Director::instance()->startAnimation();
    }

    // Copied at launch because the director's view is null again once run() has returned.
    eng::Size frame;
    std::vector<std::string> events;
};

// Turns every input into a line of text, so that a test can compare the whole sequence, order
// included, with one list. Touch lines carry the director's frame count; key lines do not.
class RecordingInjector : public eng::InputInjector {
  public:
    void touchBegan(const eng::Vec2& p) override { add("began", p); }
    void touchMoved(const eng::Vec2& p) override { add("moved", p); }
    void touchEnded(const eng::Vec2& p) override { add("ended", p); }
    void touchCancelled(const eng::Vec2& p) override { add("cancelled", p); }
    void keyPressed(int code) override { lines.push_back("pressed " + std::to_string(code)); }
    void keyReleased(int code) override { lines.push_back("released " + std::to_string(code)); }

    void add(const char* what, const eng::Vec2& p) {
        char text[64];
        // %g prints whole coordinates without decimals, so 10.0f becomes "10" and the expected
        // strings stay short. The count is cast to match %llu on every platform.
        std::snprintf(text, sizeof text, "%s %g %g at %llu", what, static_cast<double>(p.x),
                      static_cast<double>(p.y),
                      static_cast<unsigned long long>(eng::Director::instance()->frameCount()));
        lines.push_back(text);
    }
    std::vector<std::string> lines;
};

// The number of frames counts turns of the runner's loop, not frames the director draws: the
// background test still gets its full 10 after the animation has stopped.
eng::DesktopOptions options(bool headless, int width, int height, int frames) {
    eng::DesktopOptions o;
    o.headless = headless;
    o.width = width;
    o.height = height;
    o.frames = frames;
    return o;
}

std::string outputPath(const std::string& name) {
    return eng::testkit::outputFolder() + name;
}

// The picture must be white with the red square at its bottom-left corner (PNG rows top-down).
void expectWhiteWithRedCorner(const std::string& path, int width, int height) {
    eng::Image image;
    std::string error;
    // A failed ASSERT leaves only this helper, not the test that called it. It still keeps the
    // pixel reads below from running on a picture that is absent or of the wrong size.
    ASSERT_TRUE(eng::Image::loadPng(path, image, &error)) << path << ": " << error;
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    auto pixel = [&](int x, int yFromTop) {
        // Four bytes per pixel, rows from the top. In a picture 60 wide, pixel (3, 76) starts at
        // (76 * 60 + 3) * 4 = 18252. The cast widens the product before it is used as an index.
        const uint8_t* p = &image.pixels[(static_cast<size_t>(yFromTop) * width + x) * 4];
        return eng::Color4B(p[0], p[1], p[2], p[3]);
    };
    // With a height of 80 the square fills rows 70 to 79, so row 76 lies inside it. The two white
    // samples, top left and bottom right, would catch a picture that is flipped either way.
    EXPECT_TRUE(eng::testkit::colorNear(pixel(3, height - 4), {255, 0, 0, 255}));
    EXPECT_TRUE(eng::testkit::colorNear(pixel(3, 3), {255, 255, 255, 255}));
    EXPECT_TRUE(eng::testkit::colorNear(pixel(width - 4, height - 4), {255, 255, 255, 255}));
}

TEST(DesktopRunner, HeadlessRunDrawsTheFramesAndWritesTheLastAsPng) {
    eng::LogCapture log;
    auto o = options(true, 60, 80, 3);
    o.screenshotPath = outputPath("desktop-headless.png");
    // Removes the picture of an earlier run, which could otherwise pass the check when this run
    // writes nothing.
    std::remove(o.screenshotPath.c_str());
    eng::DesktopRunner runner(o);
    TestApp app;
    ASSERT_EQ(runner.run(app), 0);
    EXPECT_EQ(runner.framesRun(), 3);
    EXPECT_EQ(app.frame, eng::Size(60, 80));
    expectWhiteWithRedCorner(o.screenshotPath, 60, 80);
    EXPECT_EQ(eng::Director::instance()->view(), nullptr);  // reset after the run
}

TEST(DesktopRunner, ScriptedTouchesAndKeysArriveInEngineSpaceOnTheirFrames) {
    eng::InputScript script;
    std::string error;
    // A tap presses on its own frame and lifts on the next, so the tap at 1 gives began at 1 and
    // ended at 2. The y value is taken from the height of 80: 70 becomes 10, 79 becomes 1, and 0
    // becomes 80.
    ASSERT_TRUE(
        script.parse("1 tap 10 70\n"
                     "3 down 0 0\n"
                     "3 move 59 79\n"
                     "4 up 30 40\n"
                     "5 key back\n",
                     error))
        << error;
    eng::DesktopRunner runner(options(true, 60, 80, 8));
    RecordingInjector injector;
    runner.setInjector(&injector);
    runner.setScript(script);
    TestApp app;
    ASSERT_EQ(runner.run(app), 0);
    // Inputs of loop turn n come before the director's frame n + 1.
    const std::vector<std::string> expected = {
        "began 10 10 at 1", "ended 10 10 at 2", "began 0 80 at 3", "moved 59 1 at 3",
        "ended 30 40 at 4", "pressed 6",        "released 6",
    };
    EXPECT_EQ(injector.lines, expected);
}

// No injector is set here, so the touches go the runner's own way to the widget instead of into a
// recorder.
TEST(DesktopRunner, AScriptedMouseClickReachesAWidgetsClickListener) {
    // A 20 × 20 widget centred at (30, 60) in engine space of a 60 × 80 frame: in window pixels
    // (origin top-left) it covers x 20..40, y 10..30.
    struct ButtonApp : TestApp {
        bool applicationDidFinishLaunching() override {
            // The base launch must come first: it sets the view and starts a scene, which
            // replaceScene() below then swaps for the one with the button.
            if (!TestApp::applicationDidFinishLaunching()) return false;
            eng::Widget* button = eng::Widget::create();
            button->setContentSize({20, 20});
            button->setPosition(30, 60);
            button->setTouchEnabled(true);
            button->addClickEventListener(
                [this](eng::Ref*) { clicks.push_back(eng::Director::instance()->frameCount()); });
            scene = eng::Scene::create();
            scene->addChild(button);
            eng::Director::instance()->replaceScene(scene);
            return true;
        }
        eng::Scene* scene = nullptr;
        std::vector<uint64_t> clicks;
    } app;
    eng::InputScript script;
    std::string error;
    // A click is counted at the release. The tap at 2 lifts at 3 and gives 3; the tap at 4 lands
    // at engine y 30, below the widget's 50 to 70; the press at 6 is released outside. The last
    // press and release share frame 9 and still count, which gives 9.
    ASSERT_TRUE(
        script.parse("2 tap 30 20\n"   // on the button
                     "4 tap 30 50\n"   // below it
                     "6 down 25 15\n"  // pressed on it, dragged off: no click
                     "7 move 50 70\n"
                     "8 up 50 70\n"
                     "9 down 35 25\n9 up 35 25\n",
                     error))
        << error;
    eng::DesktopRunner runner(options(true, 60, 80, 12));
    runner.setScript(script);
    ASSERT_EQ(runner.run(app), 0);
    EXPECT_EQ(app.clicks, (std::vector<uint64_t>{3, 9}));
}

// Turns count from 0, so two frames have been made when turn 2 begins. The count is still 2 at
// turn 6, because the stopped director made none meanwhile, yet the loop kept turning and so could
// read the foreground command.
TEST(DesktopRunner, BackgroundStopsFramesAndForegroundRestartsThem) {
    eng::InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse("2 background\n6 foreground\n", error));
    eng::DesktopRunner runner(options(true, 32, 32, 10));
    runner.setScript(script);
    TestApp app;
    ASSERT_EQ(runner.run(app), 0);
    EXPECT_EQ(app.events, (std::vector<std::string>{"background at 2", "foreground at 2"}));
    EXPECT_EQ(runner.framesRun(), 10);
}

TEST(DesktopRunner, QuitEndsTheRunAtItsFrame) {
    eng::InputScript script;
    std::string error;
    // Turns 0 to 3 run in full and the quit is met at the start of turn 4, before its frame, so 4
    // frames are counted out of the 100 allowed.
    ASSERT_TRUE(script.parse("4 quit\n", error));
    eng::DesktopRunner runner(options(true, 32, 32, 100));
    runner.setScript(script);
    TestApp app;
    ASSERT_EQ(runner.run(app), 0);
    EXPECT_EQ(runner.framesRun(), 4);
}

TEST(DesktopRunner, FailedLaunchIsExitStatusOne) {
    class FailingApp : public TestApp {
        // Private here, but run() calls it through the Application interface, where access is
        // checked against the base class.
        bool applicationDidFinishLaunching() override { return false; }
    } app;
    // Must exist before run() so that it catches the line logged during the launch.
    eng::LogCapture log;
    eng::DesktopRunner runner(options(true, 32, 32, 1));
    EXPECT_EQ(runner.run(app), 1);
    EXPECT_TRUE(log.contains("Desktop: the application did not launch"));
}

TEST(DesktopRunner, EngineSpaceFollowsTheDesignScale) {
    eng::testkit::HeadlessSession session(100, 200);
    ASSERT_TRUE(session.ok());
    eng::GLView* view = session.view();
    // The x and y are window pixels from the top left of a 100 × 200 frame; the expected point is
    // in design units from the bottom left.
    struct Case {
        eng::Size design;
        float x, y;
        eng::Vec2 expected;
    };
    // For the design of 50 × 100 the scale is 2, so (25, 50) becomes 25 / 2 = 12.5 and (200 - 50)
    // / 2 = 75. For the square design the larger ratio, 200 / 100 = 2, wins: it is 200 pixels
    // wide, 50 hang over on each side, and x 50 becomes (50 + 50) / 2 = 50.
    const Case cases[] = {
        {{100, 200}, 0, 0, {0, 200}},
        {{100, 200}, 25, 50, {25, 150}},
        {{50, 100}, 25, 50, {12.5f, 75}},  // twice as many pixels as points
        {{100, 100},
         50,
         100,
         {50, 50}},  // no border: the design square is scaled to 200 and cut at the sides
    };
    for (const Case& c : cases) {
        // All cases share one view, so the design size has to be set again before each conversion.
        view->setDesignResolutionSize(c.design.width, c.design.height, eng::ResolutionPolicy::NO_BORDER);
        const eng::Vec2 p = eng::DesktopRunner::toEngineSpace(*view, c.x, c.y);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.x << "," << c.y;
    }
}

// The window back end under SDL's offscreen video driver (no display needed).
class DesktopWindowTest : public ::testing::Test {
  protected:
    // The last argument replaces a value already in the environment. The setting outlives the
    // test, so doing this before each one also undoes the bad driver name that the last test sets.
    void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
};

TEST_F(DesktopWindowTest, WindowHasTheAskedContextAndShowsTheScene) {
    // The attributes are static and shared by the whole process, so the defaults are put back
    // before run() opens the window.
    eng::GLView::setGLContextAttrs(eng::GLContextAttrs{});
    auto o = options(false, 64, 96, 2);
    o.screenshotPath = outputPath("desktop-window.png");
    std::remove(o.screenshotPath.c_str());
    eng::DesktopRunner runner(o);
    struct WindowApp : TestApp {
        bool applicationDidFinishLaunching() override {
            if (!TestApp::applicationDidFinishLaunching()) return false;
            // The cast succeeds only for the SDL window view. The attributes are read now because
            // the view is not there after the run.
            auto* window = dynamic_cast<eng::GLViewSdl*>(eng::Director::instance()->view());
            if (window) attrs = window->actualAttributes();
            isWindow = window != nullptr;
            return true;
        }
        bool isWindow = false;
        eng::GLContextAttrs attrs;
    } app;
    ASSERT_EQ(runner.run(app), 0);
    EXPECT_TRUE(app.isWindow);
    EXPECT_EQ(app.frame, eng::Size(64, 96));
    EXPECT_EQ(app.attrs.red, 8);
    EXPECT_EQ(app.attrs.alpha, 8);
    // A driver may give more depth bits than were asked for, so only the lower bound is fixed.
    EXPECT_GE(app.attrs.depth, 24);
    EXPECT_EQ(app.attrs.stencil, 8);
    expectWhiteWithRedCorner(o.screenshotPath, 64, 96);
}

// Time stands still except when the loop sleeps or a test node adds to it. Runs are therefore
// repeatable and finish without real waiting.
class SyntheticClock : public eng::LoopClock {
  public:
    double now() override { return t; }
    void sleepFor(double seconds) override { t += seconds; }
    // Starts away from zero, so code that takes the clock's first reading for 0 would show up.
    double t = 50.0;
};

// A node whose drawing costs `seconds` of the synthetic clock.
class SlowDraw : public eng::Node {
  public:
    SlowDraw(SyntheticClock& clock, double seconds) : clock_(clock), seconds_(seconds) { init(); }
    // Draws nothing and only moves the clock on, so 60 drawn frames cost 60 * 0.030 = 1.8 seconds.
    void draw(eng::Renderer*, const eng::Mat4&, uint32_t) override { clock_.t += seconds_; }

  private:
    // Held by reference, so the clock must outlive the node; the test declares it before the app
    // and the runner.
    SyntheticClock& clock_;
    double seconds_;
};

// The window's run keeps real time: with draws of 30 ms the game still advances 60 updates a
// second of the clock, about two per drawn frame.
TEST_F(DesktopWindowTest, WindowRunKeepsRealTimeUnderSlowDraws) {
    SyntheticClock clock;
    struct SlowApp : TestApp {
        explicit SlowApp(SyntheticClock& c) : clock(c) {}
        bool applicationDidFinishLaunching() override {
            if (!TestApp::applicationDidFinishLaunching()) return false;
            auto* scene = eng::Scene::create();
            auto* slow = new SlowDraw(clock, 0.030);
            slow->autorelease();
            // The callback runs once per update and not once per draw, which lets the two rates be
            // compared.
            slow->schedule([this](float) { ++updates; }, "count");
            scene->addChild(slow);
            eng::Director::instance()->replaceScene(scene);
            return true;
        }
        SyntheticClock& clock;
        int updates = 0;
    } app(clock);
    eng::DesktopRunner runner(options(false, 32, 32, 60));
    runner.setClock(&clock);
    const double start = clock.t;
    ASSERT_EQ(runner.run(app), 0);
    EXPECT_EQ(runner.framesRun(), 60);
    // Shows that the offscreen driver really was in use and SDL had not picked another.
    EXPECT_NE(runner.startLine().find("video driver offscreen"), std::string::npos) << runner.startLine();
    // At 1.8 seconds about 108 updates are due. The tolerance below is 2 / 60 + 0.030, about 0.063
    // seconds or not quite 4 updates, so one update per draw, 60 in all, would fail clearly.
    const double real = clock.t - start;
    EXPECT_GT(real, 60 * 0.030);
    // Updates ran for all but the last draw and the time not yet due.
    // Less the first update (before the scene change), the time not yet due and the last draw.
    EXPECT_NEAR(static_cast<double>(app.updates) / 60.0, real, 2.0 / 60.0 + 0.030);
    EXPECT_GT(app.updates, 60 + 30);  // more updates than draws
}

// Events of the window itself (here pushed into SDL's queue during frame 3's update) reach the
// injector at the next turn, before its updates, in the order they came.
TEST_F(DesktopWindowTest, WindowEventsReachTheGameInOrderAtTheNextTurn) {
    SyntheticClock clock;
    struct PushingApp : TestApp {
        bool applicationDidFinishLaunching() override {
            if (!TestApp::applicationDidFinishLaunching()) return false;
            auto* node = eng::Node::create();
            eng::Director::instance()->runningScene();
            node->schedule(
                [](float) {
                    // The callback runs at every update, and this lets it push the events on one
                    // frame only. The count goes up before a frame's updates, so the next turn's
                    // inputs still read 3.
                    if (eng::Director::instance()->frameCount() != 3) return;
                    auto button = [](Uint32 type, int x, int y) {
                        // Zeroed, so the fields not set below have a known value.
                        SDL_Event e{};
                        e.type = type;
                        e.button.button = SDL_BUTTON_LEFT;
                        e.button.x = x;
                        e.button.y = y;
                        // SDL copies the event into its queue, so the local one may go out of
                        // scope at once.
                        SDL_PushEvent(&e);
                    };
                    button(SDL_MOUSEBUTTONDOWN, 4, 8);
                    SDL_Event move{};
                    move.type = SDL_MOUSEMOTION;
                    move.motion.x = 10;
                    move.motion.y = 12;
                    SDL_PushEvent(&move);
                    button(SDL_MOUSEBUTTONUP, 10, 12);
                    SDL_Event key{};
                    key.type = SDL_KEYDOWN;
                    // Only the press is pushed, so the expected list ends with "pressed 6" and has
                    // no release.
                    key.key.keysym.sym = SDLK_ESCAPE;
                    SDL_PushEvent(&key);
                },
                "push");
            scene = eng::Scene::create();
            scene->addChild(node);
            eng::Director::instance()->replaceScene(scene);
            return true;
        }
        eng::Scene* scene = nullptr;
    } app;
    eng::DesktopRunner runner(options(false, 32, 32, 8));
    runner.setClock(&clock);
    RecordingInjector injector;
    runner.setInjector(&injector);
    ASSERT_EQ(runner.run(app), 0);
    // 32 x 32 frame, one point per pixel: window y 8 is engine y 24.
    const std::vector<std::string> expected = {"began 4 24 at 3", "moved 10 20 at 3", "ended 10 20 at 3",
                                               "pressed 6"};
    EXPECT_EQ(injector.lines, expected);
}

TEST_F(DesktopWindowTest, NoVideoSystemIsALoggedFailure) {
    // Replaces the driver chosen in SetUp. SDL reads the name when its video part starts, so it
    // must be set before create().
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    eng::LogCapture log;
    EXPECT_EQ(eng::GLViewSdl::create("test", 64, 64), nullptr);
    EXPECT_TRUE(log.contains("GLViewSdl: no video system"));
    TestApp app;
    // The same missing driver met during a run must end in exit status 1, just like a refused
    // launch.
    eng::DesktopRunner runner(options(false, 64, 64, 1));
    EXPECT_EQ(runner.run(app), 1);
}

}  // namespace
