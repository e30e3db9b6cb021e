/*
 * Tests the test fixture itself, since picture checks elsewhere mean little if it flips rows or
 * misplaces files. Frames and written PNGs are read back through Image to prove their row order, a
 * text file goes through Files to prove where the temp folder lies, and colorNear is tried at the
 * edge of its tolerance.
 */
#include "engine/testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include "engine/core/ColorLayer.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/render/Image.h"

namespace {

using eng::Color4B;

class EngineFixtureTest : public eng::testkit::EngineFixture {};

TEST_F(EngineFixtureTest, DumpedFrameAndFixturePicturesAreTopRowFirst) {
    auto* top = eng::ColorLayer::create({255, 0, 0, 255}, 320, 20);
    // Frame y counts upwards: 220 + 20 reaches the top edge at 240.
    top->setPosition(0, 220);  // the top 20 rows of the frame
    scene()->addChild(top);
    step();
    EXPECT_TRUE(pixelNear(10, 230, {255, 0, 0, 255}));
    const std::string path = dumpFrame("testkit_dump");
    ASSERT_FALSE(path.empty());
    eng::Image image;
    ASSERT_TRUE(eng::Image::loadPng(path, image));
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 240);
    EXPECT_EQ(image.pixels[0], 255);                                 // row 0: red
    // Four bytes a pixel put the start of row 239 at byte 305920.
    EXPECT_EQ(image.pixels[static_cast<size_t>(239) * 320 * 4], 0);  // last row: black

    ASSERT_TRUE(eng::testkit::writeQuadrantsPng(tempPath("q.png"), 2, 2, {1, 0, 0, 255}, {2, 0, 0, 255},
                                                {3, 0, 0, 255}, {4, 0, 0, 255}));
    ASSERT_TRUE(eng::Image::loadPng(tempPath("q.png"), image));
    EXPECT_EQ(image.pixels[0], 1);   // top-left
    EXPECT_EQ(image.pixels[4], 2);   // top-right
    // A row of two pixels takes 8 bytes, so the second row starts at index 8.
    EXPECT_EQ(image.pixels[8], 3);   // bottom-left
    EXPECT_EQ(image.pixels[12], 4);  // bottom-right
}

TEST_F(EngineFixtureTest, TempFolderIsTheWritableFolderAndASearchPath) {
    const std::string dir = tempDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_EQ(eng::Files::shared().writablePath(), dir);
    ASSERT_TRUE(eng::Files::shared().writeText("note.txt", "kept"));
    EXPECT_EQ(eng::Files::shared().readText("note.txt"), "kept");  // found through the search path
    EXPECT_EQ(eng::Files::shared().fullPathForFilename("note.txt"), dir + "note.txt");
}

TEST(ColorNear, ToleranceIsPerChannelAndInclusive) {
    EXPECT_TRUE(eng::testkit::colorNear({10, 20, 30, 40}, {12, 18, 30, 40}, 2));
    // Red differs by 3, one past the tolerance; the case below does the same with alpha alone.
    EXPECT_FALSE(eng::testkit::colorNear({10, 20, 30, 40}, {13, 20, 30, 40}, 2));
    EXPECT_FALSE(eng::testkit::colorNear({10, 20, 30, 40}, {10, 20, 30, 37}, 2));
}

}  // namespace
