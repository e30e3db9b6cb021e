/*
 * Draws a four-colour picture through a PolygonSprite and reads screen pixels back to see which
 * parts its triangles show. SetUp puts the same textured sprite on stage for each test; a test
 * then builds a polygon, hands it to setPolygon and calls step() before probing, because pixels
 * change only with a drawn frame. Picking one colour per quadrant lets a single probe tell both
 * whether a point is covered and whether the texture is in the right place.
 */
#include "engine/draw2d/PolygonSprite.h"

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/TextureCache.h"
#include "engine/testkit/EngineFixture.h"

namespace {

using eng::Color4B;
using eng::Vec2;
using eng::testkit::EngineFixture;

const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
const Color4B kBlack{0, 0, 0, 255};

// A 40 × 40 sprite of the quadrant picture (top-left red, top-right green, bottom-left blue,
// bottom-right white) with its bottom-left corner at (20, 20).
class PolygonSpriteTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The file must exist before addImage reads it. A failed ASSERT here ends SetUp and the
        // test body is not run, so no test meets a null sprite.
        ASSERT_TRUE(
            eng::testkit::writeQuadrantsPng(tempPath("quads.png"), 40, 40, kRed, kGreen, kBlue, kWhite));
        sprite = eng::PolygonSprite::createWithTexture(
            eng::Director::instance()->textureCache()->addImage("quads.png"));
        // With the anchor in the corner, content point (x, y) lands on screen pixel (20 + x, 20 +
        // y): the probe at (30, 50) reads content (10, 30), in the top-left quadrant.
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(20, 20);
        scene()->addChild(sprite);
    }

    // A vertex at a content point, with the texture coordinates the sprite's rectangle gives it.
    static eng::V2F_C4B_T2F at(float x, float y, Color4B colour = kWhite) {
        // Content y runs up while the texture's second coordinate runs down, hence the "1 -":
        // at(40, 20) gets (1, 0.5). The 40 must match the picture size used in SetUp.
        return {Vec2(x, y), colour, Vec2(x / 40.0f, 1.0f - y / 40.0f)};
    }

    // The point is in screen pixels, not in the content points that at() takes.
    struct Probe {
        const char* where;
        int x, y;
        Color4B expected;
    };
    void expectProbes(const std::vector<Probe>& probes) {
        for (const Probe& p : probes) EXPECT_TRUE(pixelNear(p.x, p.y, p.expected)) << p.where;
    }

    eng::PolygonSprite* sprite = nullptr;
};

TEST_F(PolygonSpriteTest, WithoutAPolygonItIsAPlainSprite) {
    EXPECT_FALSE(sprite->hasPolygon());
    step();
    expectProbes({{"top-left", 30, 50, kRed},
                  {"top-right", 50, 50, kGreen},
                  {"bottom-left", 30, 30, kBlue},
                  {"bottom-right", 50, 30, kWhite},
                  {"outside", 70, 30, kBlack}});
}

TEST_F(PolygonSpriteTest, ItsStartingPolygonIsItsRectangleAndDrawsTheSame) {
    eng::SpritePolygon rectangle = sprite->polygon();
    // Fatal on a mismatch, because the loop below indexes four vertices.
    ASSERT_EQ(rectangle.vertices.size(), 4u);
    const Vec2 corners[] = {{0, 0}, {40, 0}, {0, 40}, {40, 40}};
    const Vec2 coordinates[] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rectangle.vertices[i].position, corners[i]) << i;
        EXPECT_EQ(rectangle.vertices[i].texCoord, coordinates[i]) << i;
        EXPECT_EQ(rectangle.vertices[i].color, kWhite) << i;
    }
    // Two counter-clockwise triangles sharing the diagonal from (40, 0) to (0, 40): corners 0, 1,
    // 2 and then 3, 2, 1.
    EXPECT_EQ(rectangle.indices, (std::vector<uint16_t>{0, 1, 2, 3, 2, 1}));
    ASSERT_TRUE(sprite->setPolygon(rectangle));
    step();
    expectProbes({{"top-left", 30, 50, kRed},
                  {"top-right", 50, 50, kGreen},
                  {"bottom-left", 30, 30, kBlue},
                  {"bottom-right", 50, 30, kWhite}});
}

TEST_F(PolygonSpriteTest, ItShowsThePictureOnlyUnderItsTriangles) {
    // An L: the bottom half and the top-left quadrant, as two fans of the picture's own points.
    eng::SpritePolygon l;
    // Vertices 0 to 3 are the bottom half, 4 to 7 the top-left quadrant. (0, 20) is listed twice
    // because each fan has its own four points.
    l.vertices = {at(0, 0), at(40, 0), at(40, 20), at(0, 20), at(0, 20), at(20, 20), at(20, 40), at(0, 40)};
    l.indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    ASSERT_TRUE(sprite->setPolygon(l));
    step();
    dumpFrame("polygon_sprite_l");
    // The picture stays where the rectangle had it: under the L the same quadrants, the
    // top-right quadrant left out.
    expectProbes({{"top-left", 30, 50, kRed},
                  {"top-right, left out", 50, 50, kBlack},
                  {"bottom-left", 30, 30, kBlue},
                  {"bottom-right", 50, 30, kWhite}});
}

TEST_F(PolygonSpriteTest, TheNodeTransformAndTheColoursApplyToItsTriangles) {
    // One triangle over the bottom-right quadrant (white), its vertices tinted half red.
    eng::SpritePolygon triangle;
    const Color4B reddish{255, 127, 127, 255};
    triangle.vertices = {at(20, 0, reddish), at(40, 0, reddish), at(40, 20, reddish)};
    triangle.indices = {0, 1, 2};
    ASSERT_TRUE(sprite->setPolygon(triangle));
    // At (60, 20), mirrored left to right about its left edge: the triangle lies at x 20..40
    // instead of 80..100.
    sprite->setPosition(60, 20);
    // The anchor is the left edge, so content x lands on 60 - x. Both probes look at content point
    // (36, 4): at 60 - 36 = 24 when mirrored, at 60 + 36 = 96 when not.
    sprite->setScaleX(-1.0f);
    // Node colour multiplies vertex colour: (255, 255, 0) times (255, 127, 127) gives (255, 127,
    // 0). The picture is white there and changes nothing.
    sprite->setColor({255, 255, 0});
    step();
    dumpFrame("polygon_sprite_mirrored");
    expectProbes({{"inside the mirrored triangle", 24, 24, {255, 127, 0, 255}},
                  {"where it would be unmirrored", 96, 24, kBlack}});
}

TEST_F(PolygonSpriteTest, ABrokenPolygonIsRefusedAndTheLastOneStays) {
    eng::SpritePolygon half;
    // The half below the diagonal, where x + y is under 40. Pixel (25, 25) is content (5, 5),
    // inside; pixel (55, 55) is content (35, 35), outside.
    half.vertices = {at(0, 0), at(40, 0), at(0, 40)};
    half.indices = {0, 1, 2};
    ASSERT_TRUE(sprite->setPolygon(half));
    struct Case {
        const char* what;
        std::vector<uint16_t> indices;
        const char* line;
    } cases[] = {
        {"an index past the vertices",
         {0, 1, 3},
         "PolygonSprite: index 3 names none of the 3 vertices; polygon not set"},
        {"an unfinished triangle",
         {0, 1},
         "PolygonSprite: 2 indices are not whole triangles; polygon not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logs().clear();
        // A copy of the accepted polygon with only its indices replaced, so the vertices cannot be
        // the cause of the refusal.
        eng::SpritePolygon broken = half;
        broken.indices = c.indices;
        EXPECT_FALSE(sprite->setPolygon(broken));
        // Compares the whole log: a refusal writes exactly one line.
        EXPECT_EQ(logs().lines(), (std::vector<std::string>{c.line}));
        EXPECT_EQ(sprite->polygon().indices, half.indices);
    }
    step();
    expectProbes({{"the half still drawn", 25, 25, kBlue}, {"the other half", 55, 55, kBlack}});
    // Dropping the polygon brings back the full rectangle, so the pixel that was black a frame ago
    // shows the top-right quadrant.
    sprite->clearPolygon();
    step();
    EXPECT_TRUE(pixelNear(55, 55, kGreen)) << "the rectangle again";
}

}  // namespace
