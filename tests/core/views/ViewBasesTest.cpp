/*
 * Checks the two base classes that views build on: one converts lengths, points and rectangles by
 * a scale, the other derives bounds from a frame. Small subclasses make them usable in a test
 * without replacing their arithmetic. Layout reads the visible size from the shared DeviceInfo, so
 * a fixture saves and restores it around each test.
 */
#include "core/metrics/DeviceInfo.h"
#include "core/views/FrameCompatible.h"
#include "core/views/OpenGLES2ViewToExtend.h"
#include "engine/base/AutoreleasePool.h"

#include <gtest/gtest.h>

namespace {

// Adds a factory and nothing else, so the tests see the base class's own behaviour.
class ScaledView : public OpenGLES2ViewToExtend {
  public:
    static ScaledView* create() { return eng::createAutoreleased<ScaledView>(); }
};

// Restores the shared metrics after a test that sets them.
class ScaledViewTest : public ::testing::Test {
  protected:
    void SetUp() override { saved = DeviceInfo::getInstance()->visibleSize; }
    void TearDown() override { DeviceInfo::getInstance()->visibleSize = saved; }
    eng::AutoreleasePool::Scope pool;
    eng::Size saved;
};

TEST_F(ScaledViewTest, UnitScaleLeavesValues) {
    ScaledView* view = ScaledView::create();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->scale, 1.0f);
    EXPECT_EQ(view->frame, eng::Rect());
    EXPECT_EQ(view->scaledValue(3.5f), 3.5f);
    EXPECT_EQ(view->scaledPoint({1.5f, -2}), eng::Vec2(1.5f, -2));
    EXPECT_EQ(view->scaledRect({1, 2, 3, 4}), eng::Rect(1, 2, 3, 4));
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
    const struct { float in, out; } rounding[] = {{2.5f, 3}, {-2.5f, -3}, {2.4f, 2}, {-0.4f, 0}, {7, 7}};
    for (const auto& r : rounding) EXPECT_EQ(view->roundedScaledValue(r.in), r.out) << r.in;
}

TEST_F(ScaledViewTest, ScaledAndDividedConversions) {
    ScaledView* view = ScaledView::create();
    view->scale = 2.0f;
    EXPECT_EQ(view->scaledValue(3.5f), 7.0f);
    // Scaling comes before rounding. Rounding 1.25 first would give 1 and then 2.
    EXPECT_EQ(view->roundedScaledValue(1.25f), 3.0f);  // 2.5 rounds away from zero
    EXPECT_EQ(view->scaledPoint({1, 2}), eng::Vec2(2, 4));
    EXPECT_EQ(view->scaledSize({3, 4}), eng::Size(6, 8));
    EXPECT_EQ(view->scaledRect({1, 2, 3, 4}), eng::Rect(2, 4, 6, 8));
    // The dividing conversions take their own divisor, whatever the scale.
    EXPECT_EQ(view->point({10, 20}, 4), eng::Vec2(2.5f, 5));
    EXPECT_EQ(view->size({10, 20}, 4), eng::Size(2.5f, 5));
    EXPECT_EQ(view->rect({10, 20, 30, 40}, 10), eng::Rect(1, 2, 3, 4));
}

TEST_F(ScaledViewTest, LayoutCoversTheVisibleSize) {
    const struct {
        eng::Size visible;
        float scale;
        eng::Rect frame, rounded;
    } cases[] = {
        {{720, 1280}, 1, {0, 0, 720, 1280}, {0, 0, 720, 1280}},
        {{333, 201}, 1.5f, {0, 0, 499.5f, 301.5f}, {0, 0, 500, 302}},
    };
    for (const auto& c : cases) {
        // Must be set before layout(), which takes the size at the time of the call.
        DeviceInfo::getInstance()->visibleSize = c.visible;
        ScaledView* view = ScaledView::create();
        view->scale = c.scale;
        view->layout();
        EXPECT_EQ(view->frame, c.frame);
        EXPECT_EQ(view->roundedFrame, c.rounded);
    }
}

class FramedView : public FrameCompatible {
  public:
    // Calls the base first, since that is what stores the frame, and then counts the call.
    void setFrame(const eng::Rect& rect) override {
        FrameCompatible::setFrame(rect);
        ++layouts;
    }
    int layouts = 0;
};

TEST(FrameCompatibleTest, FrameGivesBoundsAndInvertedBounds) {
    FramedView view;
    EXPECT_FALSE(view.frameSet);
    EXPECT_EQ(view.tag, 0);
    EXPECT_EQ(view.getFrame(), eng::Rect());
    EXPECT_EQ(view.getBounds(), eng::Rect());
    EXPECT_EQ(view.getInvertedBounds(), eng::Rect());

    // Calling through a base reference shows that setFrame is virtual, because the subclass's
    // counter has to move.
    FrameCompatible& base = view;
    base.setFrame({10, 20, 100, 50});  // through the base, as owners call it
    EXPECT_EQ(view.layouts, 1);
    EXPECT_TRUE(view.frameSet);
    EXPECT_EQ(view.getFrame(), eng::Rect(10, 20, 100, 50));
    EXPECT_EQ(view.getBounds(), eng::Rect(0, 0, 100, 50));
    // Inverted bounds keep the size but start at y equal to the height, here 50, where plain
    // bounds start at 0.
    EXPECT_EQ(view.getInvertedBounds(), eng::Rect(0, 50, 100, 50));

    // A second frame replaces the first completely, and its negative x does not reach either kind
    // of bounds.
    base.setFrame({-5, 0, 30, 40});
    EXPECT_EQ(view.getBounds(), eng::Rect(0, 0, 30, 40));
    EXPECT_EQ(view.getInvertedBounds(), eng::Rect(0, 40, 30, 40));
}

}  // namespace
