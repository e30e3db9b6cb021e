/*
 * Drives the director by hand to check its frame timing, view scaling, scene stack and application
 * run. Timing tests feed it elapsed seconds and compare the updates that follow, while scene tests
 * ask for a change, step a frame and then look, because a change of scene waits for the next
 * frame. Scenes and the test application note their callbacks in lists, so that the order of calls
 * can be compared as a whole.
 */
#include "engine/core/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/platform/GLViewHeadless.h"
#include "engine/testkit/EngineFixture.h"

namespace {

using eng::testkit::EngineFixture;

class DirectorTest : public EngineFixture {
  protected:
    std::vector<std::string> log;  // outlives the scenes released at tear-down
};

TEST_F(DirectorTest, GameAdvancesSixtyFramesPerSecondWhateverTheDisplayRate) {
    struct Case {
        int refreshRate;
    } cases[] = {{30}, {60}, {75}, {144}, {240}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refreshRate);
        // The count runs on from case to case, so only the difference is compared.
        const uint64_t start = director()->frameCount();
        int drawn = 0;
        // Feeds two seconds in slices of one display refresh. At 144 Hz that is 288 calls for
        // about 120 updates, so many calls advance nothing and do not count as drawn; at 30 Hz
        // each call has about two updates due.
        for (int i = 0; i < c.refreshRate * 2; ++i) drawn += director()->advanceTime(1.0 / c.refreshRate) > 0;
        EXPECT_NEAR(static_cast<double>(director()->frameCount() - start), 120.0, 1.0);
        // The slower of display and game sets the limit: 30 * 2 + 1 = 61 at 30 Hz, and 60 * 2 + 1
        // = 121 from 60 Hz up.
        EXPECT_LE(drawn, std::min(c.refreshRate, 60) * 2 + 1);
    }
}

TEST_F(DirectorTest, StoppedLoopAdvancesNothingAndDoesNotCatchUpOnStart) {
    int updates = 0;
    auto* node = eng::Node::create();
    scene()->addChild(node);
    node->schedule([&](float) { ++updates; }, "count");
    director()->stopAnimation();
    // Time passed while stopped is thrown away. Kept, these five seconds would be 300 updates owed
    // after the start.
    EXPECT_EQ(director()->advanceTime(5.0), 0);
    EXPECT_EQ(updates, 0);
    director()->startAnimation();
    director()->advanceTime(1.0 / 60.0);
    EXPECT_EQ(updates, 1);
    // A long stall is not replayed frame by frame.
    director()->advanceTime(2.0);
    // Two seconds are worth 120 updates, but at most five may be added to the one already counted.
    EXPECT_LE(updates, 6);
}

TEST_F(DirectorTest, DesignResolutionNoBorderCoversTheFrame) {
    struct Case {
        float frameW, frameH, designW, designH;
        float visibleW, visibleH, scale;
    } cases[] = {
        {320, 240, 320, 240, 320, 240, 1},
        {320, 240, 160, 120, 160, 120, 2},
        {320, 240, 320, 320, 320, 240, 1},  // taller design: top and bottom cut off
        {200, 400, 400, 400, 200, 400, 1},  // wider design: the sides cut off
    };
    for (const auto& c : cases) {
        auto* view = eng::GLViewHeadless::create(static_cast<int>(c.frameW), static_cast<int>(c.frameH));
        ASSERT_NE(view, nullptr);
        // NO_BORDER takes the larger of the two ratios, so the frame is filled and the excess cut.
        // For a 320x240 frame and a 320x320 design that is max(1, 0.75) = 1, which leaves 240 of
        // the 320 units of height visible.
        view->setDesignResolutionSize(c.designW, c.designH, eng::ResolutionPolicy::NO_BORDER);
        EXPECT_FLOAT_EQ(view->visibleSize().width, c.visibleW);
        EXPECT_FLOAT_EQ(view->visibleSize().height, c.visibleH);
        EXPECT_FLOAT_EQ(view->scaleX(), c.scale);
        // The cut is split evenly between both sides: 400 wide with 200 visible starts at x = 100.
        EXPECT_FLOAT_EQ(view->visibleOrigin().x, (c.designW - c.visibleW) / 2);
        view->end();
    }
    // The views made above have been ended, so the director's own is made current again before
    // going on.
    director()->view()->makeCurrent();
    EXPECT_EQ(director()->visibleSize(), eng::Size(320, 240));
    EXPECT_FLOAT_EQ(director()->contentScaleFactor(), 1.0f);
}

// Writes its callbacks to a list owned by the test. log must be set before the scene is shown,
// because the callbacks use it unchecked.
struct StageLog : eng::Scene {
    std::vector<std::string>* log = nullptr;
    int timerFires = 0;
    void onEnter() override {
        eng::Scene::onEnter();
        log->push_back(name() + " enter");
    }
    void onExit() override {
        log->push_back(name() + " exit");
        eng::Scene::onExit();
    }
    void cleanup() override {
        log->push_back(name() + " cleanup");
        eng::Scene::cleanup();
    }
};

TEST_F(DirectorTest, PushPopReplaceChangeScenesAtTheNextFrame) {
    auto make = [&](const char* name) {
        auto* s = eng::createAutoreleased<StageLog>();
        s->setName(name);
        s->log = &log;
        return s;
    };
    auto* home = make("home");
    director()->replaceScene(home);
    // Lets home become the running scene first; its arrival is then cleared from the log, so the
    // next check sees only the push.
    step();
    log.clear();

    auto* level = make("level");
    director()->pushScene(level);
    EXPECT_EQ(director()->runningScene(), home);  // not before the frame
    step();
    EXPECT_EQ(director()->runningScene(), level);
    ASSERT_EQ(director()->sceneStack().size(), 2u);
    EXPECT_EQ(director()->sceneStack()[0], home);  // the scene just below the running one
    EXPECT_EQ(log, (std::vector<std::string>{"home exit", "level enter"}));  // home kept, not cleaned
    log.clear();

    int homeTimer = 0;
    home->schedule([&](float) { ++homeTimer; }, "t");
    step(2);
    EXPECT_EQ(homeTimer, 0);  // paused while covered

    // A popped scene does not come back, so level is cleaned up as well as exited, unlike home
    // when it was covered.
    director()->popScene();
    step();
    EXPECT_EQ(director()->runningScene(), home);
    EXPECT_EQ(log, (std::vector<std::string>{"level exit", "level cleanup", "home enter"}));
    EXPECT_EQ(homeTimer, 0);  // timers ran before the scene change of that frame
    step();
    EXPECT_EQ(homeTimer, 1);
    log.clear();

    auto* other = make("other");
    director()->replaceScene(other);
    step();
    // Replacing cleans up the outgoing scene too, and puts the new one in its place instead of on
    // top.
    EXPECT_EQ(log, (std::vector<std::string>{"home exit", "home cleanup", "other enter"}));
    EXPECT_EQ(director()->sceneStack().size(), 1u);

    director()->popScene();  // the last scene: the director ends
    EXPECT_TRUE(director()->isEnded());
}

// Notes the order of its hooks. With launchResult false the launch gives up before it makes a
// scene or a timer.
struct TestApp : eng::Application {
    bool launchResult = true;
    std::vector<std::string> calls;
    int timerFired = 0;
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        if (!launchResult) return false;
        auto* scene = eng::Scene::create();
        eng::Director::instance()->runWithScene(scene);
        // The launch's own 0.1 s one-shot, then the game ends itself.
        scene->scheduleOnce(
            [this](float) {
                ++timerFired;
                // This is what lets run() return; without it the loop would go on.
                eng::Director::instance()->end();
            },
            0.1f);
        return true;
    }
    void initGLContextAttrs() override {
        calls.push_back("attrs");
        eng::GLContextAttrs attrs;
        attrs.stencil = 8;
        eng::GLView::setGLContextAttrs(attrs);
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
};

TEST_F(DirectorTest, ApplicationRunsItsHooksAndTheLoopUntilTheGameEnds) {
    TestApp app;
    // Constructing the application is enough to make it the current instance.
    EXPECT_EQ(eng::Application::instance(), &app);
    EXPECT_EQ(app.version(), GAME_VERSION);
    EXPECT_FALSE(app.version().empty());
    app.enterBackground();
    app.enterForeground();
    EXPECT_EQ(app.run(), 0);
    // The first two entries come from the direct calls above. run() then asks for the context
    // attributes before the launch, since a GL context takes them when it is created.
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground", "attrs", "launch"}));
    EXPECT_EQ(app.timerFired, 1);
    EXPECT_EQ(director()->runningScene(), nullptr);  // everything released at the end
}

TEST_F(DirectorTest, FailedLaunchEndsTheRun) {
    TestApp app;
    app.launchResult = false;
    // The launch sets no timer here, so nothing calls end(): run() must return by itself, with 1
    // where a normal end gives 0.
    EXPECT_EQ(app.run(), 1);
}

}  // namespace
