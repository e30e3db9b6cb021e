// The pictures a level repeats, painted once, by pixels: the pin dot, the pin cross, the rope end,
// the aiming crosshair, the background (scaled to the screen's width, and which edge of a tall one
// stays: the bottom one), the focus mask and the flash layer. A 880 × 1138 screen gives a level scale of 2.
#include "LevelViewFixture.h"

#include "engine/core/ColorLayer.h"
#include "engine/draw2d/Sprite.h"

#include <cmath>

namespace {

using namespace level_test;

class LevelTextures : public LevelViewOf<880, 1138> {
  protected:
    void SetUp() override {
        LevelViewOf::SetUp();
        theme = markedTheme();
    }

    // A picture's texture shown at (x, y) (its bottom-left corner), upright.
    void show(OpenGL2TextureImage* image, float x, float y) {
        ASSERT_TRUE(image && image->renderTarget);
        eng::Sprite* sprite = eng::Sprite::createWithTexture(image->renderTarget->texture());
        sprite->setFlippedY(true);
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(Vec2(x, y));
        scene()->addChild(sprite);
    }

    std::unique_ptr<Theme> theme;
};

struct Probe {
    float x, y;
    bool painted;
    const char* what;
};

TEST_F(LevelTextures, PinsAndRopeEndsArePaintedWhiteAtTheirSizes) {
    start(theme.get());
    load(R"({"poly": []})");
    ASSERT_FLOAT_EQ(GameView::finalScale, 2.0f);
    ASSERT_TRUE(view->pinTexture && view->pinCrossTexture && view->ropeEndTexture);
    EXPECT_EQ(view->pinTexture->width, 20);
    EXPECT_EQ(view->pinCrossTexture->height, 20);
    EXPECT_EQ(view->ropeEndTexture->width, 10);
    show(view->pinTexture.get(), 100, 100);
    show(view->pinCrossTexture.get(), 200, 100);
    show(view->ropeEndTexture.get(), 300, 100);
    step();
    dumpFrame("level_pin_textures");
    struct Case {
        const char* picture;
        float left;
        std::vector<Probe> probes;
    } cases[] = {
        // A dot of radius 0.4 × 20 = 8 about the middle.
        {"pin", 100, {{10, 10, true, "the middle"}, {17.3f, 10, true, "inside the radius"},
                      {19, 10, false, "beyond it"}, {10, 1, false, "beyond it, below"}, {1, 1, false, "a corner"}}},
        // Two strokes 4 wide between the corners of the square inset by 4, with round ends.
        {"cross", 200, {{10, 10, true, "the crossing"}, {5, 5, true, "a stroke near its end"},
                        {15, 5, true, "the other stroke"}, {10, 4, false, "between the strokes"},
                        {1, 1, false, "beyond a round end"}, {19, 10, false, "the edge's middle"}}},
        // A dot of radius half the side, 10.
        {"rope end", 300, {{5, 5, true, "the middle"}, {5, 9, true, "near the edge"}, {9.6f, 9.6f, false, "a corner"}}},
    };
    for (const Case& c : cases) {
        for (const Probe& p : c.probes) {
            EXPECT_TRUE(pixelNear(static_cast<int>(c.left + p.x), static_cast<int>(100 + p.y),
                                  p.painted ? kWhitePx : kBlackPx))
                << c.picture << ": " << p.what;
        }
    }
}

TEST_F(LevelTextures, TheCrosshairIsARingAndFourBarsInTheAimingColour) {
    start(theme.get());
    load(R"({"poly": []})");
    ASSERT_TRUE(view->shootIndicatorTexture);
    EXPECT_EQ(view->shootIndicatorTexture->size, eng::Size(48, 48));  // 24 × the level scale
    EXPECT_EQ(view->shootIndicatorTexture->parent, view->interfaceLayer);
    const Vec2 centre(440, 569);
    view->shootIndicatorTexture->setPosition(centre, 0.0f);
    // The frame shows the crosshair only while the player aims.
    view->touchState = 2;
    step();
    dumpFrame("level_crosshair");
    // t = 4.8; the ring between radii 14.4 and 19.2; the bars 4.8 wide from each edge to 6 short
    // of the middle.
    const Probe probes[] = {{0, 0, false, "the middle"},        {0, -21, true, "the lower bar at the edge"},
                            {0, -8, true, "the lower bar's end"}, {0, -4, false, "short of the middle"},
                            {0, 21, true, "the upper bar"},      {-21, 0, true, "the left bar"},
                            {21, 0, true, "the right bar"},      {11.9f, 11.9f, true, "the ring, upper right"},
                            {-11.9f, -11.9f, true, "the ring, lower left"}, {6, 6, false, "inside the ring"},
                            {22, 22, false, "a corner"}};
    for (const Probe& p : probes) {
        EXPECT_TRUE(pixelNear(static_cast<int>(centre.x + p.x), static_cast<int>(centre.y + p.y),
                              p.painted ? kGreenPx : kBlackPx))
            << p.what;
    }
}

TEST_F(LevelTextures, ATallBackgroundIsScaledToTheWidthAndKeepsItsBottomEdge) {
    // 100 × 200, from the top: a yellow band, red, blue, a green band, 10 rows each band.
    ASSERT_TRUE(eng::testkit::writePng(tempPath("tall_background.png"), 100, 200, [](int, int y) {
        return y < 10 ? kYellowPx : y < 100 ? kRedPx : y < 190 ? kBluePx : kGreenPx;
    }));
    theme->backgroundPicture = "tall_background.png";
    start(theme.get());
    load(R"({"poly": []})");
    ASSERT_TRUE(view->backgroundSprite);
    EXPECT_EQ(view->backgroundSprite->contentSize(), eng::Size(880, 1138));
    EXPECT_EQ(view->backgroundSprite->parent(), view->backgroundTextureLayer);
    step();
    dumpFrame("level_background_tall");
    // Scaled by 8.8 to 880 × 1760: the bottom 88 points are the green band, the top of the
    // screen shows red, and the yellow band is cut off.
    EXPECT_TRUE(pixelNear(440, 40, kGreenPx)) << "the picture's bottom edge at the screen's";
    EXPECT_TRUE(pixelNear(440, 100, kBluePx));
    EXPECT_TRUE(pixelNear(440, 870, kBluePx));
    EXPECT_TRUE(pixelNear(440, 890, kRedPx)) << "red from 88 + 792 up";
    EXPECT_TRUE(pixelNear(440, 1135, kRedPx)) << "the top is cut: no yellow";
    EXPECT_TRUE(pixelNear(5, 1135, kRedPx)) << "the whole width";
    EXPECT_TRUE(pixelNear(875, 40, kGreenPx));
}

TEST_F(LevelTextures, AShortBackgroundStandsOnTheBottomEdgeUnderTheBackgroundColour) {
    // 100 × 50: red over blue, scaled to 880 × 440. Like a tall one it keeps its bottom edge on the
    // screen's; the background colour shows above it.
    ASSERT_TRUE(eng::testkit::writePng(tempPath("short_background.png"), 100, 50,
                                       [](int, int y) { return y < 25 ? kRedPx : kBluePx; }));
    theme->backgroundPicture = "short_background.png";
    theme->backgroundColor = Utils::ColorManagerColor{0.5f, 0.5f, 0.5f, 1.0f};
    start(theme.get());
    view->par = 1;  // a stroke left: no reset bar comes over the picture
    load(R"({"poly": []})");
    step();
    dumpFrame("level_background_short");
    EXPECT_TRUE(pixelNear(440, 5, kBluePx));
    EXPECT_TRUE(pixelNear(440, 215, kBluePx));
    EXPECT_TRUE(pixelNear(440, 225, kRedPx));
    EXPECT_TRUE(pixelNear(440, 435, kRedPx));
    EXPECT_TRUE(pixelNear(440, 445, Color4B(127, 127, 127, 255))) << "the background colour above it";
    EXPECT_TRUE(pixelNear(440, 1130, Color4B(127, 127, 127, 255)));
}

TEST_F(LevelTextures, WithoutABackgroundPictureTheColourShowsAloneAfterOneLogLine) {
    struct Case {
        const char* picture;
        const char* line;
    } cases[] = {{"", "GameView: the level theme has no background picture"},
                 {"no_such_background.png", "ThemePictures: picture \"no_such_background.png\" is missing"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        std::unique_ptr<Theme> own = markedTheme();
        own->backgroundColor = Utils::ColorManagerColor{0, 0, 1, 1};
        own->backgroundPicture = c.picture;
        logs().clear();
        view->setCurrentTheme(own.get());
        view->layout();
        load(R"({"poly": []})");
        step();
        EXPECT_EQ(logs().count("background"), 1u);
        EXPECT_EQ(logs().count(c.line), 1u);
        EXPECT_TRUE(pixelNear(440, 569, kBluePx));
        view->setCurrentTheme(nullptr);
    }
}

TEST_F(LevelTextures, TheFocusMaskAndTheFlashLayerCoverTheScreenHidden) {
    theme->backgroundColor = Utils::ColorManagerColor{1, 1, 1, 1};
    start(theme.get());
    view->par = 1;  // a stroke left: no reset bar comes over the mask
    load(R"({"poly": []})");
    ASSERT_TRUE(view->focusMask && view->flashLayer);
    for (BackgroundColorView* overlay : {view->focusMask.get(), view->flashLayer.get()}) {
        EXPECT_FALSE(overlay->isVisible());
        EXPECT_EQ(overlay->parent(), view->backgroundTextureLayer);
        EXPECT_EQ(overlay->getFrame(), eng::Rect(0, 1138, 880, 1138));
    }
    EXPECT_EQ(view->focusMask->fillColor, Color4F(0, 0, 0, 0.9f));
    EXPECT_EQ(view->flashLayer->fillColor, Color4F(1, 1, 1, 1));
    view->focusMask->setVisible(true);
    step();
    dumpFrame("level_focus_mask");
    // Black at 0.9 over the white background, corner to corner.
    EXPECT_TRUE(pixelNear(2, 2, Color4B(25, 25, 25, 255)));
    EXPECT_TRUE(pixelNear(877, 1135, Color4B(25, 25, 25, 255)));
    // The next world build hides it again.
    load(R"({"poly": []})");
    EXPECT_FALSE(view->focusMask->isVisible());
}

}  // namespace
