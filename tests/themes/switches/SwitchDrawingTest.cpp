#include "core/colors/ColorManager.h"
#include "core/drawing/UCGContext.h"
#include "engine/core/Scene.h"
#include "engine/testkit/EngineFixture.h"
#include "themes/switches/SwitchTheme.h"

#include <gtest/gtest.h>

namespace {

using Utils::ColorManager;

eng::Color4B bytes(const eng::Color4F& c) {
    return eng::Color4B(static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255),
                        static_cast<uint8_t>(c.b * 255), 255);
}

// A 100 × 100 switch drawn on a canvas whose bottom-left corner is at (100, 60) of the frame.
class SwitchDrawing : public eng::testkit::EngineFixture {
  protected:
    SwitchDrawing() : EngineFixture(320, 240) {}

    void draw(bool raised) {
        theme_.switchColor = ColorManager::colorForHex("fd3f26");
        theme_.baseColor = ColorManager::colorForHex("747474");
        eng::Node* canvas = eng::Node::create();
        canvas->setContentSize(eng::Size(100, 100));
        canvas->setPosition(100, 60);
        scene()->addChild(canvas);
        context_ = Utils::UCGContext::createWithParent(canvas);
        Utils::UCGContextSetFillColorWithColor(context_, {0, 1, 0, 1});
        theme_.drawSwitchInContext(context_, eng::Rect(0, 0, 100, 100), raised);
        step();
    }

    // A point of the switch's own coordinates.
    ::testing::AssertionResult shows(float x, float y, const eng::Color4B& expected) {
        return pixelNear(static_cast<int>(100 + x), static_cast<int>(60 + y), expected, 3);
    }

    eng::Color4B s() const { return bytes(theme_.switchColor); }
    eng::Color4B sDark() const {
        return bytes(ColorManager::addOffsetToComponentsOfColor(-0.2f, theme_.switchColor));
    }
    eng::Color4B stripe() const {
        const eng::Color4F c = theme_.switchColor;
        return bytes({c.r * 0.75f + 0.25f, c.g * 0.75f + 0.25f, c.b * 0.75f + 0.25f, 1});
    }
    eng::Color4B p() const { return bytes(theme_.baseColor); }
    eng::Color4B pDark() const {
        return bytes(ColorManager::addOffsetToComponentsOfColor(-0.1f, theme_.baseColor));
    }

    SwitchTheme theme_;
    Utils::UCGContext* context_ = nullptr;
    const eng::Color4B background{0, 0, 0, 255};
};

TEST_F(SwitchDrawing, RaisedButtonOverItsPlate) {
    draw(true);
    dumpFrame("switch_raised");
    // Button squircle (8, 0, 84, 100), radius 20; inner band 10 wide; stripes x 20–40 and 45–55.
    EXPECT_TRUE(shows(60, 60, s()));
    EXPECT_TRUE(shows(30, 60, stripe()));
    EXPECT_TRUE(shows(50, 60, stripe()));
    EXPECT_TRUE(shows(42, 60, s()));
    EXPECT_TRUE(shows(12, 60, sDark()));
    EXPECT_TRUE(shows(88, 60, sDark()));
    EXPECT_TRUE(shows(60, 95, sDark()));
    EXPECT_TRUE(shows(5, 60, background));
    EXPECT_TRUE(shows(95, 60, background));
    // Rounded corner: outside the quarter circle of radius 20.
    EXPECT_TRUE(shows(10, 98, background));
    // Plate (0, −20, 100, 40), radius 12, inner band 8 wide, over the button's foot.
    EXPECT_TRUE(shows(60, 8, p()));
    EXPECT_TRUE(shows(60, -8, p()));
    EXPECT_TRUE(shows(60, 16, pDark()));
    EXPECT_TRUE(shows(60, -16, pDark()));
    EXPECT_TRUE(shows(3, 0, pDark()));
    EXPECT_TRUE(shows(60, 22, s()));
    EXPECT_TRUE(shows(60, -23, background));
    // The caller's fill colour and state are its own.
    EXPECT_EQ(context_->fillColour, eng::Color4F(0, 1, 0, 1));
    EXPECT_EQ(context_->clipper, nullptr);
}

TEST_F(SwitchDrawing, PressedButtonSinksIntoThePlate) {
    draw(false);
    dumpFrame("switch_pressed");
    // Button from y −65 to 35: only its top shows above the plate.
    EXPECT_TRUE(shows(60, 30, sDark()));
    EXPECT_TRUE(shows(60, 23, s()));
    EXPECT_TRUE(shows(30, 23, stripe()));
    EXPECT_TRUE(shows(60, 40, background));
    EXPECT_TRUE(shows(60, 8, p()));
}

TEST_F(SwitchDrawing, PlateRoundsUpItsUnit) {
    // 12 high: b = ceil(2.4) = 3, a plate from −3 to 3 (2.4 would give 4.8).
    theme_.switchColor = ColorManager::colorForHex("2654fd");
    theme_.baseColor = ColorManager::colorForHex("ffffff");
    eng::Node* canvas = eng::Node::create();
    canvas->setContentSize(eng::Size(60, 12));
    canvas->setPosition(100, 100);
    scene()->addChild(canvas);
    theme_.drawSwitchInContext(Utils::UCGContext::createWithParent(canvas), eng::Rect(0, 0, 60, 12), true);
    step();
    // Frame rows 97 to 103: its fill in the middle, its band of 1.2 at both edges.
    EXPECT_TRUE(pixelNear(130, 99, {255, 255, 255, 255}, 3));
    EXPECT_TRUE(pixelNear(130, 100, {255, 255, 255, 255}, 3));
    EXPECT_TRUE(pixelNear(130, 97, {229, 229, 229, 255}, 3));
    EXPECT_TRUE(pixelNear(130, 102, {229, 229, 229, 255}, 3));
    EXPECT_TRUE(pixelNear(130, 95, {0, 0, 0, 255}, 3));
    EXPECT_TRUE(pixelNear(140, 104, bytes(theme_.switchColor), 3));
}

}  // namespace
