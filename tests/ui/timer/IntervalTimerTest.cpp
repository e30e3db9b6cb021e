#include "../world/WidgetWorld.h"

#include "engine/core/ColorLayer.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "ui/timer/IntervalTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using widget_test::WidgetWorld;

// The server date is driven by hand: the world manager's clock reads `clockValue`, and the date
// it answers is the server date plus the seconds since it was taken.
class Timer : public WidgetWorld {
  protected:
    void SetUp() override {
        WidgetWorld::SetUp();
        writeStrings(R"({"timer.future": "Starts in", "timer.progress": "Ends in",)"
                     R"( "timer.day": "D", "timer.hour": "H"})");
        const eng::Color4B white{255, 255, 255, 255}, clear{0, 0, 0, 0};
        ASSERT_TRUE(eng::testkit::writePng(tempPath("IconViewTypeTick.png"), 32, 32, [&](int x, int y) {
            return (std::abs(y - (x < 12 ? 14 + x : 37 - x)) < 3 && x > 3 && x < 29) ? white : clear;
        }));
    }

    // A timer of 200 × 80 on the scene for the period [start, end] around the present `now`,
    // counting its callbacks with the state each one saw.
    IntervalTimer* makeTimer(int64_t start, int64_t end) {
        IntervalTimer* timer = IntervalTimer::create();
        timer->fontSize = 24;
        timer->startDate = start;
        timer->endDate = end;
        timer->stateCallback = [this](IntervalTimer* t) { heard.push_back(t->state); };
        scene()->addChild(timer);
        timer->setFrame(eng::Rect(60, 400, 200, 80));
        return timer;
    }
    // Moves the present on by `seconds`.
    void pass(int64_t seconds) { clockValue += seconds; }

    std::vector<int> heard;
};

TEST_F(Timer, DurationTexts) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {125, "2:05"},
        {59, "0:59"},
        {0, "0:00"},
        {59.9, "0:59"},
        {3599, "59:59"},
        {3600, "1H00"},
        {3725, "1H02"},
        {86400 + 3600, "1D1H00"},
        {86400 + 300, "1D0H5"},  // a literal 0 hours, the minutes unpadded
        {86400, "1D0H0"},
        {3 * 86400 + 23 * 3600 + 59 * 60 + 59, "3D23H59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(IntervalTimer::timeString(c.seconds), c.text);
    }
    // A date far off stays inside int instead of overflowing the conversion.
    EXPECT_EQ(IntervalTimer::timeString(1e300).substr(0, 10), "2147483647");
}

TEST_F(Timer, LabelsAreCentredAsAPairWithTheHeadingAbove) {
    IntervalTimer* timer = makeTimer(0, 0);
    EXPECT_EQ(timer->fontName, "sans-serif-black");
    EXPECT_EQ(timer->anchorPoint(), eng::Vec2(0, 1));
    EXPECT_EQ(timer->position(), eng::Vec2(60, 400));
    ASSERT_NE(timer->timeLabel, nullptr);
    ASSERT_NE(timer->statusLabel, nullptr);
    const float th = timer->timeLabel->contentSize().height, sh = timer->statusLabel->contentSize().height;
    EXPECT_GT(th, sh);
    const float y0 = (80 - (th + sh)) / 2;
    EXPECT_EQ(timer->timeLabel->position(), eng::Vec2(100, y0));
    EXPECT_EQ(timer->statusLabel->position(), eng::Vec2(100, y0 + th));
    EXPECT_EQ(timer->timeLabel->anchorPoint(), eng::Vec2(0.5f, 0));
    EXPECT_FLOAT_EQ(timer->timeLabel->contentSize().width, 200);
    // A second frame replaces the labels.
    timer->setFrame(eng::Rect(0, 300, 100, 100));
    EXPECT_EQ(timer->childrenCount(), 2u);
}

// No server date: the single spaces stay and no callback comes, whatever the dates.
TEST_F(Timer, WithoutAServerDateItKeepsWhatItShows) {
    IntervalTimer* timer = makeTimer(clockValue + 100, clockValue + 200);
    timer->start();
    step(100);
    EXPECT_EQ(timer->timeLabel->string(), " ");
    EXPECT_EQ(timer->statusLabel->string(), " ");
    EXPECT_EQ(timer->doneIcon, nullptr);
    EXPECT_TRUE(heard.empty());
}

TEST_F(Timer, StartedAfterItsEndItShowsTheTickAtOnceAndSilently) {
    setServerDate(2'000'000);
    IntervalTimer* timer = makeTimer(1'000'000, 1'500'000);
    timer->start();
    step();
    ASSERT_NE(timer->doneIcon, nullptr);
    EXPECT_EQ(timer->state, IntervalTimer::After);
    EXPECT_FALSE(timer->timeLabel->isVisible());
    EXPECT_FALSE(timer->statusLabel->isVisible());
    EXPECT_FLOAT_EQ(timer->doneIcon->contentSize().width, 52);  // 0.65 × the smaller side, 80
    EXPECT_EQ(timer->doneIcon->position(), eng::Vec2(100, 40));
    EXPECT_EQ(timer->doneIcon->anchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(timer->doneIcon->color(), eng::Color3B(0, 0, 0));
    step(60);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(timer->childrenCount(), 3u);  // one icon, made once
}

// Before the start it counts down to the start, then to the end; the callback hears each change.
TEST_F(Timer, StartedBeforeItsStartItCallsBackWhenThePeriodBeginsAndEnds) {
    setServerDate(1'000'000);
    IntervalTimer* timer = makeTimer(1'000'125, 1'000'125 + 3725);
    timer->start();
    step();
    EXPECT_EQ(timer->statusLabel->string(), "Starts in");
    EXPECT_EQ(timer->timeLabel->string(), "2:05");
    EXPECT_EQ(timer->state, IntervalTimer::Before);
    EXPECT_TRUE(heard.empty());

    pass(125);
    step(20);
    EXPECT_EQ(timer->statusLabel->string(), "Ends in");
    EXPECT_EQ(timer->timeLabel->string(), "1H02");
    EXPECT_EQ(heard, std::vector<int>{IntervalTimer::During});

    pass(3725 - 59);
    step(20);
    EXPECT_EQ(timer->timeLabel->string(), "0:59");
    pass(59);
    step(20);
    EXPECT_EQ(heard, (std::vector<int>{IntervalTimer::During, IntervalTimer::After}));
    EXPECT_NE(timer->doneIcon, nullptr);
    step(40);
    EXPECT_EQ(heard.size(), 2u);
}

// The refresh runs on the first frame after `start`, then on every 20th.
TEST_F(Timer, ItRefreshesOnItsFirstFrameAndThenEveryTwentieth) {
    setServerDate(1'000'000);
    IntervalTimer* timer = makeTimer(1'000'000, 1'003'000);  // "m:ss": every second shows
    timer->start();
    std::vector<int> refreshes;
    std::string shown = timer->timeLabel->string();
    for (int frame = 1; frame <= 61; ++frame) {
        pass(1);  // the present moves every frame; the label shows it only when refreshed
        step();
        if (timer->timeLabel->string() != shown) refreshes.push_back(frame);
        shown = timer->timeLabel->string();
    }
    EXPECT_EQ(refreshes, (std::vector<int>{1, 21, 41, 61}));
}

// `stop` freezes the texts; a later `start` refreshes at its next frame and takes its state silently.
TEST_F(Timer, StopFreezesItAndALaterStartIsSilentAgain) {
    setServerDate(1'000'000);
    IntervalTimer* timer = makeTimer(1'000'100, 1'000'200);
    timer->start();
    step(5);
    const std::string frozen = timer->timeLabel->string();
    EXPECT_EQ(frozen, "1:40");
    timer->stop();
    pass(150);  // into the period while stopped
    step(45);
    EXPECT_EQ(timer->timeLabel->string(), frozen);
    timer->start();
    step();
    EXPECT_EQ(timer->timeLabel->string(), "0:50");
    EXPECT_EQ(timer->state, IntervalTimer::During);
    EXPECT_TRUE(heard.empty());
    pass(50);
    step(20);
    EXPECT_EQ(heard, std::vector<int>{IntervalTimer::After});
}

// The state rule on its own: silent once after `start`, then only changes call back.
TEST_F(Timer, TheStateRule) {
    IntervalTimer* timer = makeTimer(0, 0);
    timer->start();
    timer->updateState(1);
    timer->updateState(1);
    timer->updateState(0);
    timer->updateState(2);
    EXPECT_EQ(heard, (std::vector<int>{0, 2}));
    timer->stateCallback = nullptr;
    timer->updateState(1);
    EXPECT_EQ(timer->state, 1);
}

// What a person looks at: three timers before, during and after their periods.
TEST_F(Timer, TimersPng) {
    scene()->addChild(eng::ColorLayer::create({250, 230, 200, 255}, 320, 568));
    setServerDate(1'000'000);
    IntervalTimer* before = makeTimer(1'000'000 + 86400 + 3600, 1'000'000 + 2 * 86400);
    IntervalTimer* during = makeTimer(900'000, 1'000'125);
    IntervalTimer* after = makeTimer(900'000, 950'000);
    during->setFrame(eng::Rect(60, 300, 200, 80));
    after->textColor = eng::Color4F(0.1f, 0.5f, 0.2f, 1);
    after->setFrame(eng::Rect(60, 200, 200, 80));
    for (IntervalTimer* timer : {before, during, after}) timer->start();
    step();
    EXPECT_FALSE(dumpFrame("interval_timers").empty());
    EXPECT_EQ(before->timeLabel->string(), "1D1H00");
    EXPECT_EQ(during->timeLabel->string(), "2:05");
    // The tick's stroke crosses the icon's middle column in the timer's colour.
    const eng::Vec2 middle = after->convertToWorldSpace(eng::Vec2(100, 40));
    bool tinted = false;
    for (int dy = -20; dy <= 20; ++dy)
        tinted = tinted || pixelNear(int(middle.x), int(middle.y) + dy, {25, 127, 51, 255}, 6);
    EXPECT_TRUE(tinted);
}

}  // namespace
