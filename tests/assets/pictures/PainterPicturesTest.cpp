// The solid painter with the real pattern pictures: the skull tiles of kind 12 and the hieroglyph
// bricks of kind 14 show the tint where the Part places the pictures, and the plain colour between.
#include "PictureKit.h"

#include "core/colors/ColorManager.h"
#include "core/drawing/UCGContext.h"
#include "core/shapes/VertexArray.h"
#include "engine/core/Scene.h"
#include "engine/testkit/EngineFixture.h"
#include "themes/bodies/SolidBodyTheme.h"

namespace {

VertexArray* square(float side) {
    VertexArray* v = VertexArray::create();
    for (const eng::Vec2& p :
         {eng::Vec2(0, 0), eng::Vec2(side, 0), eng::Vec2(side, side), eng::Vec2(0, side)})
        v->addVertex(p);
    return v;
}

eng::Color4B bytes(const Utils::ColorManagerColor& c) {
    return eng::Color4B(static_cast<uint8_t>(c.red * 255 + 0.5f), static_cast<uint8_t>(c.green * 255 + 0.5f),
                        static_cast<uint8_t>(c.blue * 255 + 0.5f), 255);
}

class RealPatterns : public picture_kit::GameFolderFixture {
  protected:
    RealPatterns() : GameFolderFixture(400, 300) {}

    // A 200 × 200 body at (20, 20), scale 1, style 0, no outer band.
    void paint(int kind) {
        scene()->removeAllChildren();
        scene()->setContentSize({400, 300});
        Utils::UCGContext* context = Utils::UCGContext::createWithParent(scene());
        painter_.borderStyle = 0;
        painter_.hasOuterBorder = false;
        painter_.patternKind = kind;
        painter_.mainColor = Utils::ColorManager::colorStructForHex("3060c0");
        painter_.fourthColor = Utils::ColorManager::colorStructForHex("f0e020");
        eng::RefPtr<VertexArray> body = square(200);
        painter_.drawEnvelop(body.get(), context, VertexHoles(), eng::Vec2(20, 20), 1.0f,
                             eng::Rect(0, 0, 400, 300));
        step();
    }

    SolidBodyTheme painter_;
};

TEST_F(RealPatterns, SkullTilesOfKindTwelveShowTheTint) {
    paint(12);
    dumpFrame("pattern_12_real_skull");
    EXPECT_TRUE(logs().lines().empty());
    const eng::Color4B tint = bytes(painter_.fourthColor), main = bytes(painter_.mainColor);
    // Tiles of 32 × 16 from (-12, -12); odd rows shift left by 16; a skull of 17.6 on each tile's
    // centre. The skull's crown is solid 6 above its middle (picture rows are drawn upright).
    for (const auto& [column, row] : std::vector<std::pair<int, int>>{{3, 4}, {4, 6}, {2, 8}, {5, 5}}) {
        SCOPED_TRACE("tile " + std::to_string(column) + "," + std::to_string(row));
        const int cx = -12 + 32 * column + 16 - (row % 2 ? 16 : 0), cy = -12 + 16 * row + 8;
        EXPECT_TRUE(pixelNear(cx, cy + 4, tint, 12));
        EXPECT_TRUE(pixelNear(cx + 16, cy, main, 3)) << "between two skulls";
    }
}

TEST_F(RealPatterns, HieroglyphBricksOfKindFourteenShowTheGroundTint) {
    paint(14);
    dumpFrame("pattern_14_real_hieroglyphs");
    EXPECT_TRUE(logs().lines().empty());
    const eng::Color4B main = bytes(painter_.mainColor);
    // The pattern ground: 75 % of the main colour; it tints the hieroglyphs.
    const eng::Color4B ground(static_cast<uint8_t>(main.r * 0.75f + 0.5f),
                              static_cast<uint8_t>(main.g * 0.75f + 0.5f),
                              static_cast<uint8_t>(main.b * 0.75f + 0.5f), 255);
    // Bricks of 46 × 22 on tiles of 48 × 24 from (-28, -28); pictures on row 6, column 2 and row 9,
    // column 5 (odd rows shifted left by 24). The picture's sun disc sits 0.16 of its width right of
    // its middle.
    for (const auto& [column, row] : std::vector<std::pair<int, int>>{{2, 6}, {5, 9}}) {
        SCOPED_TRACE("brick " + std::to_string(column) + "," + std::to_string(row));
        const int cx = -28 + 48 * column + 24 - (row % 2 ? 24 : 0), cy = -28 + 24 * row + 12;
        EXPECT_TRUE(pixelNear(cx + 7, cy, ground, 4)) << "the disc";
        EXPECT_TRUE(pixelNear(cx + 48, cy, main, 3)) << "the plain brick beside it";
    }
}

}  // namespace
