/*
 * Checks how a frame size becomes a screen class and a scale, and how those two steer the value
 * conversions. A test sets the frame on the director's view before it calls initialize, because
 * that call is the step that reads the frame; conversions made before it would have no scale to
 * work with. The device record is checked apart from this, against a design resolution, and one
 * test runs outside the fixture so that there is no view.
 */
#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "engine/core/Director.h"
#include "engine/platform/GLView.h"
#include "engine/testkit/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

class ScreenMetricsTest : public eng::testkit::EngineFixture {
  protected:
    // The frame the screen classes read; the pixels drawn stay those of the headless surface.
    void setFrame(float width, float height) { director()->view()->setFrameSize(width, height); }
};

TEST_F(ScreenMetricsTest, ClassesAndConvertsByFrame) {
    const float smallFactor = 0.84f;
    // The class follows height over width: below 1.51 is short, above 2 is tall, and both limits
    // themselves are normal. So 1620 / 1080 = 1.5 is short and 2340 / 1080 = 2.17 is tall. The
    // scale is the width over 320 whatever the height: 1080 / 320 = 3.375.
    const struct {
        float width, height;
        ScreenManager::ScreenType type;
        float scale;
    } cases[] = {
        {1080, 1920, ScreenManager::ScreenTypeNormal, 3.375f},
        {1080, 1620, ScreenManager::ScreenTypeShort, 3.375f},
        {1080, 2340, ScreenManager::ScreenTypeTall, 3.375f},
        {720, 1440, ScreenManager::ScreenTypeNormal, 2.25f},   // exactly 2
        {100, 151, ScreenManager::ScreenTypeNormal, 0.3125f},  // exactly the single-precision 1.51
        {100, 150.9f, ScreenManager::ScreenTypeShort, 0.3125f},
        {100, 200.1f, ScreenManager::ScreenTypeTall, 0.3125f},
        {1920, 1080, ScreenManager::ScreenTypeShort, 6.0f},  // landscape
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        setFrame(c.width, c.height);
        // A new manager for each case, because a second initialize keeps an earlier short or tall
        // class when the frame is normal.
        ScreenManager screen;
        EXPECT_EQ(screen.screenType, ScreenManager::ScreenTypeNormal);
        screen.initialize();
        EXPECT_EQ(screen.screenType, c.type);
        EXPECT_FLOAT_EQ(screen.screenScale, c.scale);
        EXPECT_EQ(screen.frameSize, eng::Size(c.width, c.height));
        EXPECT_EQ(screen.smallScreenFactor, smallFactor);

        const bool isShort = c.type == ScreenManager::ScreenTypeShort;
        const bool isTall = c.type == ScreenManager::ScreenTypeTall;
        const float s = c.scale;
        // The second argument is a factor for short screens alone. At scale 3.375 a short screen
        // gets 16 * 0.5 * 3.375 = 27 and the others 54.
        EXPECT_FLOAT_EQ(screen.convertFloat(16, 0.5f), isShort ? s * 8 : s * 16);
        EXPECT_FLOAT_EQ(screen.convertFloatWithSmallScreenFactor(10),
                        isShort ? s * (10 * smallFactor) : s * 10);
        EXPECT_FLOAT_EQ(screen.convertFloatWithSmallScreenRatio(1, 2), s * (isShort ? 1 : 2));
        EXPECT_EQ(screen.selectFloat(1, 2), isShort ? 1.0f : 2.0f);
        // The third value is for tall screens. The two-value calls above have no tall choice, so a
        // tall screen takes their second value.
        EXPECT_FLOAT_EQ(screen.convertFloatWithAllScreenRatios(1, 2, 3), s * (isShort ? 1 : isTall ? 3 : 2));
    }
}

// The figures the screens are laid out by, to the last bit of single precision.
TEST_F(ScreenMetricsTest, ExactFigures) {
    setFrame(1080, 1920);
    ScreenManager normal;
    normal.initialize();
    EXPECT_EQ(normal.convertFloat(16, 1), 54.0f);

    setFrame(1080, 1620);
    ScreenManager shortScreen;
    shortScreen.initialize();
    // Compared with EXPECT_EQ because the result is one step below the float nearest 28.35, a
    // difference EXPECT_FLOAT_EQ would let through.
    EXPECT_EQ(shortScreen.convertFloatWithSmallScreenFactor(10), 28.349998f);
    EXPECT_EQ(shortScreen.smallScreenFactor, 0.8399999737739563f);

    setFrame(1080, 2340);
    ScreenManager tall;
    tall.initialize();
    EXPECT_EQ(tall.convertFloatWithAllScreenRatios(1, 2, 3), 10.125f);
    EXPECT_EQ(tall.convertFloatWithSmallScreenRatio(1, 2), 6.75f);
}

TEST_F(ScreenMetricsTest, SecondInitializeNeverReturnsToNormal) {
    ScreenManager screen;
    setFrame(1080, 1620);
    screen.initialize();
    ASSERT_EQ(screen.screenType, ScreenManager::ScreenTypeShort);
    setFrame(1080, 1920);
    screen.initialize();
    // 1920 / 1080 = 1.78 is neither short nor tall, so the class stays as it was, while the frame
    // size is taken over.
    EXPECT_EQ(screen.screenType, ScreenManager::ScreenTypeShort);
    EXPECT_EQ(screen.frameSize, eng::Size(1080, 1920));
    setFrame(1080, 2340);
    screen.initialize();
    EXPECT_EQ(screen.screenType, ScreenManager::ScreenTypeTall);
    setFrame(720, 1280);
    screen.initialize();
    EXPECT_EQ(screen.screenType, ScreenManager::ScreenTypeTall);
    // The scale follows the new width, 720 / 320, although the class is still the one from the
    // earlier frame.
    EXPECT_FLOAT_EQ(screen.screenScale, 2.25f);
}

TEST_F(ScreenMetricsTest, SharedInstancesLastTheRun) {
    ScreenManager* screen = ScreenManager::sharedInstance();
    EXPECT_EQ(ScreenManager::sharedInstance(), screen);
    EXPECT_EQ(ScreenManager::_instance, screen);
    DeviceInfo* device = DeviceInfo::getInstance();
    EXPECT_EQ(DeviceInfo::getInstance(), device);
    EXPECT_EQ(DeviceInfo::_instance, device);
}

TEST_F(ScreenMetricsTest, DeviceInfoRecordsTheVisibleSize) {
    DeviceInfo fresh;
    EXPECT_EQ(fresh.visibleSize, eng::Size(0, 0));
    EXPECT_EQ(fresh.center, eng::Vec2(0, 0));

    setFrame(1080, 1920);
    director()->view()->setDesignResolutionSize(1080, 1920, eng::ResolutionPolicy::NO_BORDER);
    ASSERT_EQ(director()->visibleSize(), eng::Size(1080, 1920));
    DeviceInfo device;
    // The screen size comes from the argument and the visible size from the director, so they can
    // differ. The ratio is 1080 / 2160 = 0.5 and the center is half the visible size.
    device.init({2160, 3840});
    EXPECT_EQ(device.visibleSize, eng::Size(1080, 1920));
    EXPECT_EQ(device.screenSize, eng::Size(2160, 3840));
    EXPECT_EQ(device.center, eng::Vec2(540, 960));
    EXPECT_EQ(device.widthRatio, 0.5f);
    EXPECT_EQ(device.widthUnit, 16.875f);
}

// Without a view there is nothing to measure: one log line, and the screen stays as it was.
TEST(ScreenManagerWithoutView, KeepsItsValues) {
    // Holds only while no other test leaves a view behind in the shared director; the assert stops
    // the test before initialize could measure one.
    ASSERT_EQ(eng::Director::instance()->view(), nullptr);
    eng::LogCapture logs;
    ScreenManager screen;
    screen.initialize();
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(screen.screenType, ScreenManager::ScreenTypeNormal);
    EXPECT_EQ(screen.screenScale, 0.0f);
    EXPECT_EQ(screen.frameSize, eng::Size(0, 0));
}

}  // namespace
