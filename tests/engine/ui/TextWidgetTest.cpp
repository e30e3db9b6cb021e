/*
 * Checks the text widget against a real font: its size follows the label inside it, touches go by
 * that size, and its colour arrives in the drawn pixels. When the font file cannot be found, the
 * widget must still come up with the system font and leave the file's name in the log.
 */
#include "engine/core/Scene.h"
#include "engine/event/EventDispatcher.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/testkit/ResourceRoot.h"
#include "engine/text/Label.h"
#include "engine/ui/TextWidget.h"

#include <gtest/gtest.h>

namespace {

// An absolute path outside the test data, so the font has to be installed on the machine that runs
// the tests.
const char* const kFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class TextWidgetTest : public eng::testkit::EngineFixture {};

TEST_F(TextWidgetTest, SizeFollowsTheTextAndItTakesClicks) {
    eng::TextWidget* text = eng::TextWidget::create("BOOM", kFontFile, 20);
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->label()->usesSystemFont());
    const eng::Size one = text->contentSize();
    EXPECT_GT(one.width, 0);
    EXPECT_EQ(one, text->label()->contentSize());
    text->setString("BOOM BOOM");
    EXPECT_GT(text->contentSize().width, one.width);
    EXPECT_EQ(text->string(), "BOOM BOOM");

    text->setPosition(160, 120);
    text->setTouchEnabled(true);
    scene()->addChild(text);
    int clicks = 0;
    text->addClickEventListener([&](eng::Ref*) { ++clicks; });
    auto* input = eng::EventDispatcher::instance();
    input->touchBegan({160, 120});
    input->touchEnded({160, 120});
    // The box is centred on y 120 and reaches only half its height upwards, so a full height is
    // clearly outside and adds no click.
    input->touchBegan({160, 120 + text->contentSize().height});  // above the box
    input->touchEnded({160, 120 + text->contentSize().height});
    EXPECT_EQ(clicks, 1);
}

TEST_F(TextWidgetTest, ColourReachesTheGlyphs) {
    // Full blocks fill their cells, which gives plain areas of colour instead of thin strokes with
    // soft edges.
    eng::TextWidget* text = eng::TextWidget::create("\xE2\x96\x88\xE2\x96\x88", kFontFile, 40);  // "██"
    ASSERT_NE(text, nullptr);
    text->setColor({255, 0, 0});
    text->setPosition(160, 120);
    scene()->addChild(text);
    step();
    // Somewhere in the middle band of the box the glyphs are solid red.
    bool red = false;
    const eng::Rect box = text->boundingBox();
    // Leaves out two pixels at either end and stops at the first match; one solid red pixel in the
    // row is enough.
    for (int x = static_cast<int>(box.minX()) + 2; x < box.maxX() - 2 && !red; ++x)
        red = eng::testkit::colorNear(pixel(x, 120), {255, 0, 0, 255}, 8);
    EXPECT_TRUE(red);
    EXPECT_TRUE(pixelNear(5, 5, {0, 0, 0, 255}));
    dumpFrame("ui_text_widget");
}

TEST_F(TextWidgetTest, AMissingFontFileFallsBackToTheSystemFont) {
    eng::testkit::ScopedResourceRoot withoutFonts;
    eng::TextWidget* text = eng::TextWidget::create("BOOM", "fonts/hanzi2.TTF", 20);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->label()->usesSystemFont());
    EXPECT_GT(text->contentSize().width, 0);
    // The fallback must not be silent.
    EXPECT_TRUE(logs().contains("fonts/hanzi2.TTF"));
}

}  // namespace
