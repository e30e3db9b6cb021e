// The runner's pieces on a play view of a test's own scene: level points, scripted touches
// through the engine's injection, and the recording delegate.
#include "desktop/runner/EventRecorder.h"
#include "desktop/runner/LevelPoints.h"
#include "desktop/runner/Script.h"

#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "tests/play/view/PlayViewFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts what reaches the view's handlers.
class CountingView : public GameView {
  public:
    static CountingView* create() { return eng::createAutoreleased<CountingView>(); }
    // The touch is noted before GameView sees it, so it counts even if GameView turns it down.
    // Passing on GameView's own answer keeps the real decision on whether the view claims the
    // touch.
    bool onTouchBegan(eng::Touch* touch) override {
        began.push_back(touch->location());
        return GameView::onTouchBegan(touch);
    }
    bool onTouchMoved(eng::Touch* touch) override {
        ++moved;
        return GameView::onTouchMoved(touch);
    }
    bool onTouchEnded(eng::Touch* touch) override {
        ++ended;
        return GameView::onTouchEnded(touch);
    }
    std::vector<eng::Vec2> began;
    int moved = 0, ended = 0;
};

// The node called behind joins the scene before the view, so the view lies in front of it and gets
// each touch first. Tests read reachedBehind to learn whether a touch got past the view.
class RunnerPieces : public play_test::PlayScreen {
  protected:
    void SetUp() override {
        PlayScreen::SetUp();
        // Behind the view: a node that would take any touch the view let through.
        behind = eng::Node::create();
        behind->setContentSize(eng::Size(320, 568));
        scene()->addChild(behind);
        auto* listener = eng::EventListenerTouchOneByOne::create();
        // Returning true claims the touch, as a real control behind the view would; the counter
        // rises as soon as the touch is offered.
        listener->onTouchBegan = [this](eng::Touch*) {
            ++reachedBehind;
            return true;
        };
        eng::EventDispatcher::instance()->addEventListenerWithSceneGraphPriority(listener, behind);
        view = CountingView::create();
        scene()->addChild(view.get());
        // The level is an empty JSON object. The temporary document that owns it lives until the
        // end of this statement, so the reference is valid for the whole call.
        view->loadLevel(rapidjson::Document().SetObject());
    }
    void TearDown() override {
        // The scene's hold on the view goes first, then the fixture's own, both before the base
        // class takes the screen down.
        view->removeFromParent();
        view.reset();
        PlayScreen::TearDown();
    }

    eng::Node* behind = nullptr;
    int reachedBehind = 0;
    ForwardRefPtr<CountingView> view;
};

TEST_F(RunnerPieces, LevelPointsFollowTheViewsScaleAndOrigin) {
    GameView::finalScale = 0.5f;
    view->levelOrigin = eng::Vec2(160, 300);
    // The view point is the origin plus the scaled level point: 160 + 100 * 0.5 = 210 and 300 - 40
    // * 0.5 = 280. The next line runs the same numbers backwards.
    EXPECT_EQ(runner::levelToView(*view, {100, -40}), eng::Vec2(210, 280));
    EXPECT_EQ(runner::viewToLevel(*view, {210, 280}), eng::Vec2(100, -40));
    view->setPosition(10, 20);  // hosted somewhere in a scene: touches are in scene space
    // Only the view's position is added here: 210 + 10 and 280 + 20. Scale and origin have already
    // been applied to a view point.
    EXPECT_EQ(runner::viewToTouch(*view, {210, 280}), eng::Vec2(220, 300));
}

TEST_F(RunnerPieces, AScriptedTouchReachesTheViewAndIsSwallowed) {
    std::vector<runner::ScriptStep> steps;
    rapidjson::Document script;
    // Off the origin, where the buttons of a view not laid out sit (and take their touches).
    script.Parse(R"([{"tap": [10, 20]}, {"stroke": [2, 2, 42, 2], "moves": 4, "frames": 2},
                     {"down": [5, 5], "view": true}, {"cancel": true}])");
    std::string error;
    // An assertion, not an expectation: the checks below index into touches that exist only if the
    // whole script was parsed.
    ASSERT_TRUE(runner::parseScript(script, steps, error)) << error;
    int frames = 0;
    // The player calls this function whenever a step of the script needs a frame, so the test both
    // drives the engine and counts the frames asked for.
    runner::ScriptPlayer player(*view, [&] {
        step();
        ++frames;
    }, [](const std::string&) {});
    for (const runner::ScriptStep& s : steps) player.run(s);
    // Three touches begin: the tap, the stroke and the separate "down". The "cancel" begins none;
    // it finishes the touch that "down" left open.
    ASSERT_EQ(view->began.size(), 3u);
    EXPECT_EQ(view->began[0], eng::Vec2(10, 20));  // level points at scale 1 from origin (0, 0)
    EXPECT_EQ(view->began[2], eng::Vec2(5, 5));
    // All four moves belong to the stroke; neither the tap nor the down and cancel pair sends one.
    EXPECT_EQ(view->moved, 4);
    EXPECT_EQ(view->ended, 3);  // tap, stroke, and the cancel taken as an end
    // Both frames come from the stroke's "frames": 2. The tap, the down and the cancel ask for no
    // frame of their own.
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(reachedBehind, 0);
}

TEST_F(RunnerPieces, AStrokeSpreadsItsMovesOverItsFrames) {
    rapidjson::Document script;
    script.Parse(R"([{"stroke": [2, 2, 32, 2], "moves": 3, "frames": 6}])");
    std::vector<runner::ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(runner::parseScript(script, steps, error)) << error;
    std::vector<int> movesAfterFrame;
    runner::ScriptPlayer player(*view, [&] {
        step();
        // Sampled after the frame has been stepped, so entry n holds the total of moves delivered
        // by the end of frame n + 1.
        movesAfterFrame.push_back(view->moved);
    }, [](const std::string&) {});
    player.run(steps[0]);
    // Three moves over six frames make one move every second frame, and the first already shows
    // after the first frame. Sending them all at once would give 3 in each entry.
    EXPECT_EQ(movesAfterFrame, (std::vector<int>{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(view->ended, 1);  // after the last frame
}

// Steps are numbered from 0 in the messages, so a bad second step is "step 1". A script whose root
// is no array has no step to name. The lower limits differ: "moves" starts at 1, while "frames"
// may be 0.
TEST_F(RunnerPieces, BadScriptsNameTheirStep) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {R"({"frames": 1})", "the script is not an array of steps"},
        {R"([{"frames": 1}, 3])", "step 1: not an object"},
        {R"([{"stroke": [0, 0, 1]}])", "step 0: \"stroke\" takes 4 numbers"},
        {R"([{"tap": [0, 0], "up": [0, 0]}])", "step 0: both \"up\" and \"tap\""},
        {R"([{"tap": [0, 0], "moves": 2}])", "step 0: unknown key \"moves\""},
        {R"([{"stroke": [0, 0, 1, 1], "moves": 0}])", "step 0: \"moves\" takes a whole number from 1"},
        {R"([{"frames": -1}])", "step 0: \"frames\" takes a whole number from 0"},
        {R"([{"cancel": false}])", "step 0: \"cancel\" takes true"},
        {R"([{"png": 3}])", "step 0: \"png\" takes a file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        rapidjson::Document script;
        script.Parse(c.script);
        // Steps and error are new for each case, so a message left by an earlier script cannot
        // satisfy the comparison.
        std::vector<runner::ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(runner::parseScript(script, steps, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(RunnerPieces, TheRecordingDelegateKeepsEveryCallWithItsFrame) {
    runner::EventRecorder recorder;
    runner::RecordingDelegate delegate(recorder);
    view->delegate = &delegate;
    // The test sets the frame number by hand, standing in for whatever steps the game. The
    // delegate stamps each call with the value the recorder holds at that moment, hence 7 and then
    // 9.
    recorder.frame = 7;
    view->tellDelegate(GameViewDelegate::Call::LevelComplete);
    recorder.frame = 9;
    view->tellDelegate(GameViewDelegate::Call::NeedsReset);
    // Clearing the pointer also matters for lifetime: the delegate is a local that dies with this
    // test body, while the view lives on until TearDown.
    view->delegate = nullptr;
    view->tellDelegate(GameViewDelegate::Call::Quit);  // no delegate: nobody hears it
    std::vector<std::string> calls;
    for (const runner::RunEvent& e : recorder.events) {
        // Other kinds of event may share the list, so only the delegate's are compared, each as
        // its frame and text, such as "7 gameViewLevelComplete".
        if (e.kind == "delegate") calls.push_back(std::to_string(e.frame) + " " + e.text);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"7 gameViewLevelComplete", "9 gameViewNeedsReset"}));
}

}  // namespace

namespace {

TEST(RunnerRecorder, LogLinesKeepTheirOrderAndNameTheRunsFoldersPlainly) {
    runner::EventRecorder recorder;
    // From here on this folder prefix is written as "<writable>/" in recorded text, so a path that
    // differs from run to run gives the same output.
    recorder.nameFolder("/tmp/level_runner-abc/", "<writable>/");
    eng::log("QuarixSdk::openAd,name=level_fail");
    recorder.frame = 2;
    eng::log("Progress database: /tmp/level_runner-abc/database.sqlite starts empty");
    // The sound is added before collectLog is called, yet must come after both log lines, since
    // they were logged earlier.
    recorder.add("sound", "blood-01.ogg");
    recorder.collectLog();
    ASSERT_EQ(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events[0].kind, "bridge");
    // This line was logged before the frame was set to 2, but a log line gets its frame when it is
    // collected, not when it is written.
    EXPECT_EQ(recorder.events[0].frame, 2);  // frames stepped when the log was collected
    EXPECT_EQ(recorder.events[1].kind, "log");
    EXPECT_EQ(recorder.events[1].text, "Progress database: <writable>/database.sqlite starts empty");
    EXPECT_EQ(recorder.events[2].kind, "sound");
}

}  // namespace
