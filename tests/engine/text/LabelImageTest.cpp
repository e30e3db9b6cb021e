#include "engine/text/Font.h"
#include "engine/text/LabelImage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eng::Color4B;

struct Fixture : ::testing::Test {
    void SetUp() override {
        font = eng::FontLibrary::shared().font(eng::FontLibrary::systemFontPath("sans-serif"), 40.0f);
        ASSERT_NE(font, nullptr);
        layout = eng::layoutText(*font, "\xE2\x96\x88", {});  // a full block: solid ink
        ASSERT_EQ(layout.glyphs.size(), 1u);
        const auto& g = layout.glyphs[0];
        // A pixel well inside the block's ink, in box coordinates.
        inkX = static_cast<int>(g.x) + g.glyph->width / 2;
        inkY = static_cast<int>(g.y) + g.glyph->height / 2;
    }
    eng::Font* font = nullptr;
    eng::TextLayout layout;
    int inkX = 0, inkY = 0;
};

TEST_F(Fixture, TextColourAndAlphaArePremultipliedIntoTheInk) {
    eng::LabelStyle style;
    style.textColor = Color4B(255, 0, 0, 128);
    auto image = eng::composeLabelImage(layout, style);
    EXPECT_EQ(image.width, static_cast<int>(std::ceil(layout.size.width)));
    EXPECT_EQ(image.boxLeft, 0);
    const Color4B p = image.at(inkX, inkY);
    EXPECT_NEAR(p.r, 128, 1);
    EXPECT_EQ(p.g, 0);
    EXPECT_NEAR(p.a, 128, 1);
}

TEST_F(Fixture, ShadowSitsAtItsOffsetUnderTheText) {
    eng::LabelStyle style;
    style.textColor = Color4B(255, 255, 255, 255);
    style.shadow = true;
    style.shadowOffset = eng::Vec2(3.0f, -60.0f);  // right and far below: no overlap with the text
    style.shadowColor = Color4B(0, 0, 0, 160);
    auto image = eng::composeLabelImage(layout, style);
    // The image grows downwards and rightwards to hold the shadow; the box stays at the top-left.
    EXPECT_EQ(image.boxLeft, 0);
    EXPECT_EQ(image.boxTop, 0);
    EXPECT_EQ(image.height, static_cast<int>(std::ceil(layout.size.height)) + 60);
    const Color4B text = image.at(inkX, inkY);
    EXPECT_EQ(text, Color4B(255, 255, 255, 255));
    const Color4B shadow = image.at(inkX + 3, inkY + 60);
    EXPECT_EQ(shadow, Color4B(0, 0, 0, 160));
    // An overlapping shadow shows only around the text, the text stays on top.
    style.shadowOffset = eng::Vec2(-2.0f, 2.0f);
    auto near = eng::composeLabelImage(layout, style);
    EXPECT_EQ(near.boxLeft, 2);
    EXPECT_EQ(near.boxTop, 2);
    EXPECT_EQ(near.at(near.boxLeft + inkX, near.boxTop + inkY), Color4B(255, 255, 255, 255));
}

TEST(LabelImage, EmptyTextGivesAnEmptyImage) {
    eng::Font* font = eng::FontLibrary::shared().font(eng::FontLibrary::systemFontPath("sans-serif"), 20.0f);
    ASSERT_NE(font, nullptr);
    auto image = eng::composeLabelImage(eng::layoutText(*font, "", {}), {});
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.rgba.empty());
}

}  // namespace
