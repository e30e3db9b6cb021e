#include "engine/core/Scene.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/text/Font.h"
#include "engine/text/Label.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

using eng::Color4B;
using eng::Vec2;

class TextWidget : public eng::testkit::EngineFixture {};

TEST_F(TextWidget, ShowsItsTextTintedAndCentredAtItsPosition) {
    // The asset font is not in the test resources: the system font stands in, with one log line.
    auto* text = eng::Text::create("\xE2\x96\x88\xE2\x96\x88", "fonts/hanzi2.TTF", 40);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(logs().count("Label:"), 1u);
    EXPECT_EQ(text->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(text->contentSize(), text->label()->contentSize());
    text->setColor(eng::Color3B(255, 0, 0));  // three bytes, as the crate painter passes them
    text->setPosition(160, 120);
    scene()->addChild(text);
    step();
    dumpFrame("text_widget_tinted");
    EXPECT_TRUE(pixelNear(160, 120, {255, 0, 0, 255}, 3));
    const float halfWidth = text->contentSize().width / 2;
    EXPECT_TRUE(pixelNear(static_cast<int>(160 - halfWidth - 3), 120, {0, 0, 0, 255}));
    // Opacity reaches the text too.
    text->setOpacity(128);
    step();
    EXPECT_TRUE(pixelNear(160, 120, {128, 0, 0, 255}, 3));
}

TEST_F(TextWidget, StringFontAndSizeChangesKeepTheContentSizeInStep) {
    const char* font = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    auto* text = eng::Text::create("BOOM", font, 20);
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->label()->usesSystemFont());
    text->setTextColor(Color4B(10, 20, 30, 200));
    const float width = text->contentSize().width;
    text->setFontSize(40);
    EXPECT_NEAR(text->contentSize().width, 2 * width, 2.0f);
    EXPECT_EQ(text->textColor(), Color4B(10, 20, 30, 200));  // kept across the new font size
    EXPECT_EQ(text->string(), "BOOM");
    text->setString("BO");
    EXPECT_LT(text->contentSize().width, width * 1.5f);
    EXPECT_EQ(text->contentSize(), text->label()->contentSize());
    EXPECT_EQ(text->childrenCount(), 1u);
}

}  // namespace
