/*
 * Draws body parts, heads, portraits and weapons into a drawing context and checks the sprites
 * this adds or the pixels they leave in the frame. Checks on position, texture and order look at
 * the sprites right after the draw calls, while checks on colour need step() first. A context
 * lists its sprites in the order they were drawn, so an index stands for a place in that order,
 * and looped tests make a new context for each case. Part and picture rectangles are measured down
 * from the top, but gun and launcher rectangles use frame coordinates that run up from the bottom.
 */
#include "DrawingFixture.h"

#include "core/colors/ColorManager.h"
#include "core/drawing/UCGDrawing.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/testkit/ResourceRoot.h"

#include <functional>

namespace {

using drawing_fixture::CharacterDrawing;
using drawing_fixture::grown;
using drawing_fixture::sameRect;
using template_picture::kMark;

TEST_F(CharacterDrawing, EachPartIsCutFromItsTextureAndRegion) {
    struct Case {
        const char* what;
        // One common signature lets methods with different flags share the table; each lambda
        // fills in the flags for its part.
        std::function<void(Utils::UCGContext*, const eng::Rect&)> draw;
        // Which texture the part is cut from: back limbs use the shaded one, the body and front
        // limbs the plain one.
        bool shaded;
        const char* region;
    };
    CharacterTheme& t = theme_;
    const std::vector<Case> cases = {
        {"body", [&](auto* c, const eng::Rect& r) { t.drawBodyInContext(c, r, false); }, false, "body"},
        {"front arm", [&](auto* c, const eng::Rect& r) { t.drawArmInContext(c, r, true, false, false); },
         false, "front arm"},
        {"back arm", [&](auto* c, const eng::Rect& r) { t.drawArmInContext(c, r, false, false, false); },
         true, "back arm"},
        {"front forearm",
         [&](auto* c, const eng::Rect& r) { t.drawForeArmInContext(c, r, true, false, false); }, false,
         "front forearm"},
        {"back forearm",
         [&](auto* c, const eng::Rect& r) { t.drawForeArmInContext(c, r, false, false, false); }, true,
         "back forearm"},
        {"front leg", [&](auto* c, const eng::Rect& r) { t.drawLegInContext(c, r, true, false); }, false,
         "front leg"},
        {"back leg", [&](auto* c, const eng::Rect& r) { t.drawLegInContext(c, r, false, false); }, true,
         "back leg"},
        {"front lower leg", [&](auto* c, const eng::Rect& r) { t.drawBottomLegInContext(c, r, true, false); },
         false, "front lower leg"},
        {"back lower leg", [&](auto* c, const eng::Rect& r) { t.drawBottomLegInContext(c, r, false, false); },
         true, "back lower leg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new context for each case keeps the sprite count at exactly one.
        Utils::UCGContext* context = makeContext();
        // The rectangle has the region's own size, so the part is drawn unscaled and its rectangle
        // can be compared directly.
        const eng::Rect rect(eng::Vec2(20, 30), region(c.region).size);
        c.draw(context, rect);
        const auto drawn = sprites(context);
        ASSERT_EQ(drawn.size(), 1u);
        eng::RenderTarget* expected = c.shaded ? theme_.shadedBodyTexture.get() : theme_.bodyTexture.get();
        // This theme is not shaded, so both textures hold the same picture and a colour check
        // could not tell them apart. Comparing the texture itself can.
        EXPECT_EQ(drawn[0]->texture(), expected->texture());
        EXPECT_EQ(drawn[0]->textureRect(), eng::Rect(region(c.region).origin, region(c.region).size));
        EXPECT_EQ(drawn[0]->blendFunc(), eng::BlendFunc::ALPHA_PREMULTIPLIED);
        EXPECT_TRUE(sameRect(imageRect(context, drawn[0]), rect));
    }
}

// The grey mark sits in the top-left third of every part's content.
TEST_F(CharacterDrawing, MirroredPartsStayInTheirRectangle) {
    Utils::UCGContext* context = makeContext();
    const auto& arm = region("front arm");
    const float m = arm.margin;
    // The three rectangles start 60 apart, which is wider than an arm region, so the arms do not
    // overlap.
    const eng::Rect plain(eng::Vec2(40, 40), arm.size);
    const eng::Rect mirrored(eng::Vec2(100, 40), arm.size);
    const eng::Rect turned(eng::Vec2(160, 40), arm.size);
    theme_.drawArmInContext(context, plain, true, false, false);
    // The fourth argument mirrors the arm left to right. Together with the fifth, the arm is
    // flipped top to bottom as well, which amounts to a half turn.
    theme_.drawArmInContext(context, mirrored, true, true, false);
    theme_.drawArmInContext(context, turned, true, true, true);
    // The context's own transform is back as it was.
    EXPECT_EQ(context->scale, eng::Vec2(1, 1));
    step();
    dumpFrame("character_mirrored_arms");

    const auto drawn = sprites(context);
    ASSERT_EQ(drawn.size(), 3u);
    // imageRect() uses just the position and content size, so these two checks show that the arm
    // stayed in place; the pixel checks below show that it was flipped.
    EXPECT_TRUE(sameRect(imageRect(context, drawn[1]), mirrored));
    EXPECT_TRUE(sameRect(imageRect(context, drawn[2]), turned));
    // Content corners: fractions of the content from its top-left corner.
    const eng::Size content(arm.size.width - 2 * m, arm.size.height - 2 * m);
    // Unlike the frame, fy counts down from the top. For the plain arm, (0.15, 0.15) is 40 + 10 +
    // 1.62 = 51.62 across and 40 + 10 + 3.6 = 53.6 down, which imagePixel() turns into column 51
    // and row 186.
    const auto at = [&](const eng::Rect& r, float fx, float fy) {
        return imagePixel(r.origin.x + m + fx * content.width, r.origin.y + m + fy * content.height);
    };
    // Each arm is checked at the corner where the mark should be and at one where it should not,
    // so a missing flip fails both checks. The mark moves from top-left to top-right when mirrored
    // and to bottom-right when turned.
    EXPECT_TRUE(eng::testkit::colorNear(at(plain, 0.15f, 0.15f), kMark));
    EXPECT_TRUE(eng::testkit::colorNear(at(plain, 0.85f, 0.15f), arm.color));
    EXPECT_TRUE(eng::testkit::colorNear(at(mirrored, 0.85f, 0.15f), kMark));
    EXPECT_TRUE(eng::testkit::colorNear(at(mirrored, 0.15f, 0.15f), arm.color));
    EXPECT_TRUE(eng::testkit::colorNear(at(turned, 0.85f, 0.85f), kMark));
    EXPECT_TRUE(eng::testkit::colorNear(at(turned, 0.15f, 0.15f), arm.color));
}

TEST_F(CharacterDrawing, HeadKeepsItsProportionsAtTheRectanglesWidth) {
    Utils::UCGContext* context = makeContext();
    const eng::Rect rect(50, 50, 50, 50);
    theme_.drawHeadInContext(context, rect, false, false);
    step();
    const auto drawn = sprites(context);
    ASSERT_EQ(drawn.size(), 1u);
    // 100 × 120 into 50 × 50: 50 × 60, overhanging by 5 above and below.
    EXPECT_EQ(drawn[0]->contentSize(), eng::Size(50, 60));
    EXPECT_TRUE(sameRect(imageRect(context, drawn[0]), eng::Rect(50, 45, 50, 60)));
    // The picture covers 45 to 105 and its dark band the first 12 points, so 47 is in the band and
    // 80 below it. 103 lies past the rectangle's end at 100 but still in the overhang, and 107 is
    // outside the picture.
    EXPECT_TRUE(eng::testkit::colorNear(imagePixel(75, 47), drawing_fixture::kHeadTop));
    EXPECT_TRUE(eng::testkit::colorNear(imagePixel(75, 80), drawing_fixture::kHead));
    EXPECT_TRUE(eng::testkit::colorNear(imagePixel(75, 103), drawing_fixture::kHead));
    EXPECT_TRUE(eng::testkit::colorNear(imagePixel(75, 107), {0, 0, 0, 255}));
}

TEST_F(CharacterDrawing, DeadHeadOnlyWhenTheThemeHasOne) {
    struct Case {
        const char* deadPicture;
        bool dead;
        eng::Color4B shows;
    };
    for (const Case& c : {Case{"fixture_head_dead.png", true, drawing_fixture::kDeadHead},
                          Case{"fixture_head_dead.png", false, drawing_fixture::kHead},
                          Case{"", true, drawing_fixture::kHead}, Case{"", false, drawing_fixture::kHead}}) {
        SCOPED_TRACE(std::string(c.deadPicture) + (c.dead ? " dead" : " alive"));
        // The name is changed on an already loaded theme; drawHeadInContext() picks the picture
        // when it is called.
        theme_.deadHeadPicture = c.deadPicture;
        Utils::UCGContext* context = makeContext();
        theme_.drawHeadInContext(context, eng::Rect(100, 100, 50, 50), c.dead, true);
        step();
        // The head is 60 high around y = 125, so it covers 95 to 155 and a live head's dark band
        // ends at 107. The point at 130 therefore shows the main colour.
        EXPECT_TRUE(eng::testkit::colorNear(imagePixel(125, 130), c.shows));
        // Clears the drawn head so that the next case cannot pass on pixels left by this one.
        scene()->removeAllChildren();
    }
}

TEST_F(CharacterDrawing, MissingPictureDrawsNothingAndLogsOnce) {
    theme_.headPicture = "missing_head_picture.png";
    // With no dead head picture, the second call below falls back to the same missing file, so
    // both calls look for one name and a single line is expected.
    theme_.deadHeadPicture.clear();
    Utils::UCGContext* context = makeContext();
    logs().clear();
    theme_.drawHeadInContext(context, eng::Rect(0, 0, 40, 40), false, false);
    theme_.drawHeadInContext(context, eng::Rect(0, 0, 40, 40), true, false);
    EXPECT_TRUE(sprites(context).empty());
    EXPECT_EQ(logs().count("missing_head_picture.png"), 1u);
}

TEST_F(CharacterDrawing, PartsDrawNothingWithoutTextures) {
    // The test's pictures, and no game picture of the same name.
    eng::testkit::ScopedResourceRoot ownRoot(tempDir());
    CharacterTheme unloaded;
    // This theme has sizes but never calls loadSprites(), so it has no body textures to cut from.
    unloaded.updateSizes(120.0f);
    Utils::UCGContext* context = makeContext();
    unloaded.drawBodyInContext(context, eng::Rect(0, 0, 40, 40), false);
    unloaded.drawArmInContext(context, eng::Rect(0, 0, 40, 40), false, true, true);
    unloaded.drawPortraitInContext(context, eng::Rect(0, 0, 40, 40), false);
    // Without body textures no part draws, and this theme's default head picture is not there.
    EXPECT_TRUE(sprites(context).empty());
}

TEST_F(CharacterDrawing, DrawPDFIgnoresItsColour) {
    Utils::UCGContext* context = makeContext();
    theme_.drawPDF(theme_.headPicture, context, eng::Rect(10, 10, 20, 20), {1, 0, 0, 1});
    theme_.drawPDF(theme_.headPicture, context, eng::Rect(10, 10, 20, 20), {1, 1, 1, 1});
    const auto drawn = sprites(context);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0]->texture(), drawn[1]->texture());
    // The width comes from the rectangle and the height from the picture's proportions: 20 × 120 /
    // 100 = 24.
    EXPECT_EQ(drawn[0]->contentSize(), eng::Size(20, 24));
    EXPECT_EQ(drawn[0]->contentSize(), drawn[1]->contentSize());
    // White is the neutral tint, so the picture keeps its own colours whichever colour was passed.
    EXPECT_EQ(drawn[0]->color(), eng::Color3B(255, 255, 255));
    EXPECT_EQ(drawn[1]->color(), eng::Color3B(255, 255, 255));
}

TEST_F(CharacterDrawing, PortraitPartRectanglesAndOrder) {
    struct Case {
        bool mirrored;
        float backX;
        float frontX;
    };
    // The portrait is 54 wide and an arm 10.8, so an arm at the right edge starts at 43.2.
    // Mirroring swaps the sides of the front and back arm.
    for (const Case& c : {Case{false, 43.2f, 0.0f}, Case{true, 0.0f, 43.2f}}) {
        SCOPED_TRACE(c.mirrored ? "mirrored" : "not mirrored");
        Utils::UCGContext* context = makeContext();
        // Only the rectangle's origin matters here: the part sizes come from the theme, so a size
        // of 1 × 1 still gives a full portrait.
        theme_.drawPortraitInContext(context, eng::Rect(0, 0, 1, 1), c.mirrored);
        const auto drawn = sprites(context);
        // From back to front: back forearm, back upper arm, body, head, front forearm, front upper
        // arm.
        ASSERT_EQ(drawn.size(), 6u);
        const float m = 10.0f;
        // The body is centred in the width, (54 - 43.2) / 2 = 5.4, and starts where the head's
        // height of 30.888 ends.
        const eng::Rect body(5.4f, 30.888f, 43.2f, 47.112f);
        // The upper arm starts a twentieth of the body height below the body's top, 30.888 +
        // 2.3556 = 33.2436, and the forearm 24 lower, at 57.2436. Parts are drawn with their
        // margins, so each rectangle is grown by 10.
        EXPECT_TRUE(sameRect(imageRect(context, drawn[0]), grown({c.backX, 57.2436f, 10.8f, 24}, m)));
        EXPECT_TRUE(sameRect(imageRect(context, drawn[1]), grown({c.backX, 33.2436f, 10.8f, 24}, m)));
        EXPECT_TRUE(sameRect(imageRect(context, drawn[2]), grown(body, m)));
        // The same rectangle in plain numbers, without grown(). The margin takes it to a negative
        // x, outside the portrait's own area.
        EXPECT_TRUE(sameRect(imageRect(context, drawn[2]), eng::Rect(-4.6f, 20.888f, 63.2f, 67.112f)));
        // The head rectangle (12.96, 0, 28.08, 30.888) grown by 10; the 100 × 120 picture at that
        // width is 57.696 high, centred on it.
        EXPECT_TRUE(
            sameRect(imageRect(context, drawn[3]), eng::Rect(2.96f, 15.444f - 28.848f, 48.08f, 57.696f)));
        EXPECT_TRUE(sameRect(imageRect(context, drawn[4]), grown({c.frontX, 57.2436f, 10.8f, 24}, m)));
        EXPECT_TRUE(sameRect(imageRect(context, drawn[5]), grown({c.frontX, 33.2436f, 10.8f, 24}, m)));
        EXPECT_EQ(drawn[0]->texture(), theme_.shadedBodyTexture->texture());
        EXPECT_EQ(drawn[5]->texture(), theme_.bodyTexture->texture());
        // The body is mirrored by a negative scale, which leaves its rectangle unchanged.
        EXPECT_EQ(drawn[2]->scaleX(), c.mirrored ? -1.0f : 1.0f);
        scene()->removeAllChildren();
    }
}

TEST_F(CharacterDrawing, PortraitLayersTheFrontArmOverTheBody) {
    Utils::UCGContext* context = makeContext();
    theme_.drawPortraitInContext(context, eng::Rect(100, 60, 0, 0), false);
    step();
    dumpFrame("character_portrait");
    // The front (left) upper arm covers the body's left edge; the back arm lies under the body.
    EXPECT_TRUE(eng::testkit::colorNear(imagePixel(108, 108), region("front arm").color));
    EXPECT_TRUE(eng::testkit::colorNear(imagePixel(146, 108), region("body").color));
    EXPECT_TRUE(eng::testkit::colorNear(imagePixel(152, 108), region("back arm").color));
    EXPECT_TRUE(eng::testkit::colorNear(imagePixel(127, 125), region("body").color));
    EXPECT_TRUE(eng::testkit::colorNear(imagePixel(127, 80), drawing_fixture::kHead));
}

class Weapons : public CharacterDrawing {
  protected:
    // Turns a hex colour into bytes for pixel checks. The casts drop the fraction, so a channel
    // may come out one lower than its hex value.
    eng::Color4B hex(const char* text) const {
        const eng::Color4F c = Utils::ColorManager::colorForHex(text);
        return eng::Color4B(static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255),
                            static_cast<uint8_t>(c.b * 255), 255);
    }
    const eng::Color4B white{255, 255, 255, 255};
    const eng::Color4B black{0, 0, 0, 255};
};

// Gun and launcher rectangles are in the context's own coordinates: here frame pixels.
TEST_F(Weapons, GunBarrelAndGripAroundTheCentredSquare) {
    Utils::UCGContext* context = makeContext(true);
    // Replaces the width set by updateSizes() with a round number, so the expected rectangles are
    // easy to work out.
    theme_.armWidth = 10.0f;
    const eng::Color4F green{0, 1, 0, 1};
    // The fill colour is set to green to show two things: the gun is black when no colour is
    // passed, whatever the context's fill colour, and drawing leaves that fill colour as it was.
    Utils::UCGContextSetFillColorWithColor(context, green);
    theme_.drawGunInContext(context, eng::Rect(100, 100, 40, 40));
    EXPECT_EQ(context->fillColour, green);
    // The draw call also stores the offset in the theme, so it can be read only after drawing.
    EXPECT_FLOAT_EQ(theme_.gunOffset.x, 17.5f);
    EXPECT_FLOAT_EQ(theme_.gunOffset.y, 7.5f);
    theme_.drawGunInContext(context, eng::Rect(200, 100, 40, 40), {1, 0, 0, 1});
    step();
    dumpFrame("character_guns");
    // Barrel (115, 125, 20, 5), grip (115, 118, 5, 7).
    EXPECT_TRUE(pixelNear(125, 127, black));
    EXPECT_TRUE(pixelNear(134, 129, black));
    EXPECT_TRUE(pixelNear(117, 119, black));
    EXPECT_TRUE(pixelNear(125, 121, white));
    EXPECT_TRUE(pixelNear(113, 127, white));
    EXPECT_TRUE(pixelNear(125, 131, white));
    EXPECT_TRUE(pixelNear(136, 127, white));
    // The second gun is 100 further right and uses the colour passed in, so the same points move
    // by 100 and turn red.
    EXPECT_TRUE(pixelNear(225, 127, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(217, 119, {255, 0, 0, 255}));
}

TEST_F(Weapons, RocketLauncherTubeGripAndBands) {
    Utils::UCGContext* context = makeContext(true);
    theme_.armWidth = 10.0f;
    theme_.drawRocketLauncherInContext(context, eng::Rect(100, 100, 60, 20));
    EXPECT_FLOAT_EQ(theme_.launcherOffset.x, 30.0f);
    EXPECT_FLOAT_EQ(theme_.launcherOffset.y, 10.0f);
    step();
    dumpFrame("character_rocket_launcher");
    // Tube (100, 115, 60, 10), grip (125, 108, 5, 7), bands (100, 114, 3.6, 12) and (156.4, ...).
    const eng::Color4B tube = hex("43613e");
    const eng::Color4B band = hex("31402c");
    // The bands are drawn over the tube, as (101, 120) lies in both and shows the band. They stick
    // out by 1 above and below it, which rows 114 and 125 check, while (108, 125) is past the band
    // and above the tube, so it stays white.
    EXPECT_TRUE(pixelNear(130, 120, tube));
    EXPECT_TRUE(pixelNear(105, 116, tube));
    EXPECT_TRUE(pixelNear(127, 110, tube));
    EXPECT_TRUE(pixelNear(135, 110, white));
    EXPECT_TRUE(pixelNear(101, 120, band));
    EXPECT_TRUE(pixelNear(101, 114, band));
    EXPECT_TRUE(pixelNear(101, 125, band));
    EXPECT_TRUE(pixelNear(158, 120, band));
    EXPECT_TRUE(pixelNear(108, 125, white));
}

TEST_F(Weapons, PictureWeaponsAtTheRectanglesWidth) {
    // The test's pictures, and no game picture of the same name.
    eng::testkit::ScopedResourceRoot ownRoot(tempDir());
    // The file names are the ones the theme's draw methods ask for, so they cannot be chosen
    // freely.
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("weapon_grenade.png"), 40, 20, {0, 200, 0, 255}));
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("weapon_super_grenade.png"), 30, 30, {0, 200, 0, 255}));
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("weapon_rocket.png"), 20, 40, {0, 200, 0, 255}));
    Utils::UCGContext* context = makeContext();
    theme_.drawGrenadeInContext(context, eng::Rect(10, 10, 80, 80));
    theme_.drawSuperGrenadeInContext(context, eng::Rect(10, 10, 80, 80));
    theme_.drawRocketInContext(context, eng::Rect(10, 10, 80, 80));
    const auto drawn = sprites(context);
    ASSERT_EQ(drawn.size(), 3u);
    // Each picture is 80 wide, keeps its proportions and is centred on y = 50. The 40 × 20 one
    // becomes 40 high and starts at 30; the 20 × 40 one becomes 160 high and starts at 50 - 80 =
    // -30, beyond the rectangle and the canvas.
    EXPECT_TRUE(sameRect(imageRect(context, drawn[0]), eng::Rect(10, 30, 80, 40)));
    EXPECT_TRUE(sameRect(imageRect(context, drawn[1]), eng::Rect(10, 10, 80, 80)));
    EXPECT_TRUE(sameRect(imageRect(context, drawn[2]), eng::Rect(10, -30, 80, 160)));
}

}  // namespace
