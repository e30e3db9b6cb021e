/*
 * Checks labels from the outside: each test builds a Label, usually adds it to the fixture's
 * scene, steps a frame so that it is drawn, and then reads pixels back. Metrics such as
 * contentSize are also read without a step, because they have to be right as soon as the label is
 * made or its string changes. Ink is told from the black background by brightness, and pixel
 * coordinates start at the bottom-left of the frame with y growing upwards.
 */
#include "engine/core/Scene.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/testkit/ResourceRoot.h"
#include "engine/text/Font.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using eng::Color4B;
using eng::Label;
using eng::Size;
using eng::TextHAlignment;
using eng::TextVAlignment;
using eng::Vec2;

const char* const kCjkFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const std::string kStartGame = "\xE5\xBC\x80\xE5\xA7\x8B\xE6\xB8\xB8\xE6\x88\x8F";  // 开始游戏
const std::string kBlock = "\xE2\x96\x88";                                          // full block

class LabelTest : public eng::testkit::EngineFixture {
  protected:
    // The positions and edges written out in the tests, such as 160, 240 and 320, rely on this
    // frame size.
    LabelTest() : EngineFixture(320, 240) {}

    // Pixels of the frame inside a rectangle that are not the black background.
    int inkIn(int x0, int y0, int x1, int y1) {
        // The far edges x1 and y1 are left out, so neighbouring rectangles that share an edge
        // never count a pixel twice.
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Color4B p = pixel(x, y);
                // One channel above 60 is enough, so pure red or blue text counts too, while the
                // faintest edge pixels do not.
                if (p.r > 60 || p.g > 60 || p.b > 60) ++ink;
            }
        return ink;
    }
};

TEST_F(LabelTest, SystemFontDrawsChineseGlyphs) {
    // Three different weights have to end at the same file, as that face holds the Chinese glyphs.
    for (const char* name : {"sans-serif-medium", "sans-serif-black", "sans-serif-light"}) {
        auto* label = Label::createWithSystemFont(kStartGame, name, 32);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->usesSystemFont());
        EXPECT_EQ(label->fontPath(), kCjkFontFile) << name;
    }
    auto* label = Label::createWithSystemFont(kStartGame, "sans-serif-medium", 32);
    label->setPosition(160, 120);
    scene()->addChild(label);
    step();
    dumpFrame("label_cjk_system_font");
    const Size size = label->contentSize();
    // Four ideographs about as wide as the font size: 4 * 32 = 128.
    EXPECT_NEAR(size.width, 128, 4);
    // Each of the four characters leaves ink in its quarter of the box.
    const int left = static_cast<int>(160 - size.width / 2);
    // The label is centred on (160, 120), so half its size is taken off to reach the bottom-left
    // corner. At a width of 128 the box starts at x = 96.
    const int bottom = static_cast<int>(120 - size.height / 2);
    const int quarter = static_cast<int>(size.width / 4);
    // With quarters of 32 pixels from x = 96, character 1 is looked for in columns 128 to 159. A
    // single missing glyph fails here even when the total width is right.
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(inkIn(left + i * quarter, bottom, left + (i + 1) * quarter,
                        bottom + static_cast<int>(size.height)),
                  20)
            << "character " << i;
    }
    // Nothing outside the box.
    EXPECT_EQ(inkIn(0, 0, left - 2, 240), 0);
}

TEST_F(LabelTest, WrappedWidthIsTheGivenWidthAndHeightGrowsWithLines) {
    const std::string words = "Tap the rope to cut it and save the hostage";
    // A height of 0 leaves the height to the text, while the width stays 200 even for a word as
    // short as this.
    auto* one = Label::createWithSystemFont("Tap", "sans-serif", 20, Size(200, 0));
    auto* wrapped =
        Label::createWithSystemFont(words, "sans-serif", 20, Size(200, 0), TextHAlignment::Center);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(one->contentSize().width, 200);
    EXPECT_EQ(wrapped->contentSize().width, 200);
    EXPECT_GE(wrapped->lineCount(), 2u);
    EXPECT_EQ(wrapped->contentSize().height,
              wrapped->lineHeight() * static_cast<float>(wrapped->lineCount()));
    EXPECT_EQ(one->contentSize().height, one->lineHeight());
    EXPECT_GT(wrapped->contentSize().height, one->contentSize().height);

    wrapped->setAnchorPoint(Vec2(0, 0));
    wrapped->setPosition(60, 40);
    scene()->addChild(wrapped);
    step();
    dumpFrame("label_wrapped_centered");
    // The box stands on y = 40 and grows upwards, so its top edge is 40 plus the height.
    const int top = 40 + static_cast<int>(wrapped->contentSize().height);
    EXPECT_GT(inkIn(60, 40, 260, top), 100);
    EXPECT_EQ(inkIn(0, 0, 58, 240), 0);     // nothing left of the box
    EXPECT_EQ(inkIn(262, 0, 320, 240), 0);  // nor right of it
    // Each line has ink.
    for (size_t i = 0; i < wrapped->lineCount(); ++i) {
        // Lines are counted from the top while y grows upwards, so each further line lies one line
        // height lower.
        const int lineTop = top - static_cast<int>(wrapped->lineHeight() * static_cast<float>(i));
        EXPECT_GT(inkIn(60, lineTop - static_cast<int>(wrapped->lineHeight()), 260, lineTop), 10)
            << "line " << i;
    }
}

TEST_F(LabelTest, SingleLineGrowsWithTextAndSetStringUpdatesTheMetricAtOnce) {
    auto* label = Label::createWithSystemFont("99", "sans-serif", 24);
    const float two = label->contentSize().width;
    label->setString("9999");
    // The factor is 1.8 instead of 2 to leave room for rounding and spacing.
    EXPECT_GT(label->contentSize().width, two * 1.8f);
    label->setString("");
    // An empty label has no width but keeps the height of one line.
    EXPECT_EQ(label->contentSize().width, 0);
    EXPECT_EQ(label->contentSize().height, label->lineHeight());
}

TEST_F(LabelTest, TtfFileIsUsedWhenItExistsElseTheSystemFontWithOneLogLine) {
    auto* ttf = Label::createWithTTF("A", kCjkFontFile, 20);
    ASSERT_NE(ttf, nullptr);
    EXPECT_FALSE(ttf->usesSystemFont());
    EXPECT_EQ(ttf->fontPath(), kCjkFontFile);
    // Has to be checked before the missing font is asked for below, because that adds the one
    // expected line to the log.
    EXPECT_EQ(logs().count("Label:"), 0u);

    eng::testkit::ScopedResourceRoot withoutFonts;
    auto* missing = Label::createWithTTF(kStartGame, "fonts/hanzi2.TTF", 20);
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->usesSystemFont());
    EXPECT_EQ(missing->fontPath(), eng::FontLibrary::systemFontPath("sans-serif"));
    EXPECT_EQ(logs().count("Label:"), 1u);
    EXPECT_TRUE(logs().contains("fonts/hanzi2.TTF"));
    // Four ideographs at size 20 come to about 80, so 60 can't be reached if glyphs are dropped.
    EXPECT_GT(missing->contentSize().width, 60);  // still lays out the Chinese text
}

TEST_F(LabelTest, ColourAlphaAndShadowShowAtTheirPlaces) {
    auto* label = Label::createWithSystemFont(kBlock, "sans-serif", 60);
    label->setTextColor(Color4B(255, 0, 0, 255));
    // The negative height moves the shadow down, as y grows upwards: its centre lands at (150,
    // 110).
    label->enableShadow(Color4B(0, 0, 255, 255), Size(30, -30));
    label->setPosition(120, 140);
    scene()->addChild(label);
    step();
    dumpFrame("label_colour_shadow");
    EXPECT_TRUE(pixelNear(120, 140, {255, 0, 0, 255}));             // text over everything
    EXPECT_TRUE(pixelNear(150 + 5, 110 - 5, {0, 0, 255, 255}, 3));  // shadow below-right, past the text
    // Text colour alpha and node opacity multiply.
    label->disableShadow();
    // White at alpha 128 over black gives 128 in each channel. The shadow is switched off first so
    // that only the text is measured.
    label->setTextColor(Color4B(255, 255, 255, 128));
    step();
    EXPECT_TRUE(pixelNear(120, 140, {128, 128, 128, 255}, 3));
    // Back to full alpha, so that the node's opacity of 64 is the only factor left and the
    // expected grey is 64.
    label->setTextColor(Color4B(255, 255, 255, 255));
    label->setOpacity(64);
    step();
    EXPECT_TRUE(pixelNear(120, 140, {64, 64, 64, 255}, 3));
}

TEST_F(LabelTest, AnchorIsTheCentreByDefault) {
    auto* label = Label::createWithSystemFont(kBlock, "sans-serif", 40);
    EXPECT_EQ(label->anchorPoint(), Vec2(0.5f, 0.5f));
    label->setPosition(100, 100);
    scene()->addChild(label);
    step();
    const Size s = label->contentSize();
    const eng::Rect box = label->boundingBox();
    EXPECT_FLOAT_EQ(box.midX(), 100);
    EXPECT_FLOAT_EQ(box.midY(), 100);
    // The lower-left quarter of the centred box, which holds part of the block. Moving the anchor
    // below shifts the whole label up and right of (100, 100) and empties this area.
    EXPECT_GT(inkIn(static_cast<int>(100 - s.width / 2), static_cast<int>(100 - s.height / 2), 100, 100), 0);
    label->setAnchorPoint(Vec2(0, 0));
    step();
    // Stops two pixels short of 100 to allow for soft glyph edges.
    EXPECT_EQ(inkIn(0, 0, 98, 98), 0);
}

TEST_F(LabelTest, OverflowResizeHeightFitsTheText) {
    const std::string text = "one two three four five six seven eight";
    // Both labels get the same text and a box too low for one line; only the overflow mode
    // differs, so it alone explains the different heights.
    auto* fixedBox = Label::createWithSystemFont(text, "sans-serif", 20, Size(100, 10));
    auto* resized = Label::createWithSystemFont(text, "sans-serif", 20, Size(100, 10));
    resized->setOverflow(Label::Overflow::ResizeHeight);
    EXPECT_EQ(fixedBox->contentSize(), Size(100, 10));
    EXPECT_EQ(resized->contentSize().width, 100);
    EXPECT_EQ(resized->contentSize().height,
              resized->lineHeight() * static_cast<float>(resized->lineCount()));
    // The text can't fit in 100 points on one or two lines, so the height really had to grow past
    // the 10 asked for.
    EXPECT_GE(resized->lineCount(), 3u);
}

TEST_F(LabelTest, AlignmentPlacesTheTextInAFixedBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        // The box covers x 60 to 260 and y 60 to 180. The probe (70, 165) is therefore 10 in from
        // the left and 15 below the top, and (250, 70) is 10 in from the right and the bottom.
        int probeX, probeY;  // frame pixel expected inside the block glyph
    };
    // A 200 × 120 box with its bottom-left at (60, 60); the glyph is about 30 points.
    for (const Case& c : {Case{TextHAlignment::Left, TextVAlignment::Top, 70, 165},
                          Case{TextHAlignment::Right, TextVAlignment::Bottom, 250, 70},
                          Case{TextHAlignment::Center, TextVAlignment::Center, 160, 120}}) {
        // Without this the glyph of an earlier case would stay in the frame and could satisfy a
        // later probe.
        scene()->removeAllChildren();
        auto* label = Label::createWithSystemFont(kBlock, "sans-serif", 30, Size(200, 120), c.h, c.v);
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(60, 60);
        scene()->addChild(label);
        step();
        EXPECT_EQ(label->contentSize(), Size(200, 120));
        EXPECT_TRUE(pixelNear(c.probeX, c.probeY, {255, 255, 255, 255}, 3))
            << static_cast<int>(c.h) << "/" << static_cast<int>(c.v);
    }
}

TEST_F(LabelTest, BrokenTextDoesNotCrash) {
    // Holds two bytes that are not valid UTF-8, a three-byte character cut short, and a private
    // use character. The literal is split because b is a hex digit and would be read as part of
    // the escape before it.
    auto* label = Label::createWithSystemFont(
        "a\xC0\xFF\xE5\xBC"
        "b\xEE\x80\x80",
        "sans-serif", 20);
    scene()->addChild(label);
    step();
    EXPECT_GT(label->contentSize().width, 0);
    // A font size that is not a number falls back to 12, and the unusable box must not keep the
    // label from being created.
    auto* zero = Label::createWithSystemFont("x", "sans-serif", NAN, Size(NAN, -5));
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->fontSize(), 12);
}

}  // namespace
