#include "play/projectiles/RibbonTrail.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

class RibbonTrailTest : public eng::testkit::EngineFixture {
  protected:
    RibbonTrailTest() : EngineFixture(320, 240) {}

    // A band picture: opaque orange fading to clear along u, so the taper and the direction show.
    eng::Sprite* bandPicture() {
        const std::string path = tempPath("band.png");
        eng::testkit::writePng(path, 64, 16, [](int x, int) {
            const auto a = static_cast<uint8_t>(255 - x * 3);
            return eng::Color4B(255, 140, 0, a);
        });
        return eng::Sprite::create("band.png");
    }

    eng::Vec2 vertex(const RibbonTrail& r, int i, int side) const {
        return {r.vertices[4 * i + 2 * side], r.vertices[4 * i + 2 * side + 1]};
    }
};

TEST_F(RibbonTrailTest, KeepsTheLastPositionsNewestFirst) {
    RibbonTrail* ribbon = RibbonTrail::createType(20);
    ASSERT_NE(ribbon, nullptr);
    EXPECT_EQ(ribbon->pointCount, 0);
    for (int i = 0; i < 25; ++i) {
        ribbon->updateWithPosition({static_cast<float>(i), 2.0f * i});
        EXPECT_EQ(ribbon->pointCount, std::min(i + 1, 20)) << "after position " << i;
    }
    for (int i = 0; i < 20; ++i) {
        EXPECT_FLOAT_EQ(ribbon->points[i].x, 24.0f - i) << i;
        EXPECT_FLOAT_EQ(ribbon->points[i].y, 2.0f * (24 - i)) << i;
    }
}

TEST_F(RibbonTrailTest, AnIntervalTakesEveryNthPosition) {
    RibbonTrail* ribbon = RibbonTrail::createType(5);
    ribbon->sampleInterval = 3;
    for (int i = 0; i < 7; ++i) ribbon->updateWithPosition({static_cast<float>(i), 0.0f});
    // The first call places the ribbon; then the third and the sixth call after it are taken.
    ASSERT_EQ(ribbon->pointCount, 3);
    EXPECT_FLOAT_EQ(ribbon->points[0].x, 6.0f);
    EXPECT_FLOAT_EQ(ribbon->points[1].x, 3.0f);
    EXPECT_FLOAT_EQ(ribbon->points[2].x, 0.0f);
}

TEST_F(RibbonTrailTest, TwoPointsTaperFromNearlyTheHalfWidthToNothing) {
    RibbonTrail* ribbon = RibbonTrail::createType(20);
    ribbon->halfWidth = 10.0f;
    ribbon->updateWithPosition({0.0f, 0.0f});
    ribbon->updateWithPosition({30.0f, 40.0f});
    ASSERT_EQ(ribbon->pointCount, 2);
    const eng::Vec2 newest(30.0f, 40.0f);
    for (int side = 0; side < 2; ++side) {
        const eng::Vec2 v = vertex(*ribbon, 0, side);
        EXPECT_NEAR(std::hypot(v.x - newest.x, v.y - newest.y), 9.9f, 1e-4f) << side;
        // Across the motion, not along it.
        EXPECT_NEAR((v.x - newest.x) * 30.0f + (v.y - newest.y) * 40.0f, 0.0f, 1e-3f) << side;
        const eng::Vec2 old = vertex(*ribbon, 1, side);
        EXPECT_NEAR(old.x, 0.0f, 1e-5f) << side;
        EXPECT_NEAR(old.y, 0.0f, 1e-5f) << side;
    }
    // u along the band, v across it.
    const float expected[8] = {0, 0, 0, 1, 1, 0, 1, 1};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(ribbon->texCoords[i], expected[i]) << i;
}

TEST_F(RibbonTrailTest, TheFirstVertexLiesLeftOfTheMotion) {
    struct Case {
        const char* name;
        eng::Vec2 step;
        eng::Vec2 firstSide;  // the unit direction of the first vertex from its point
    };
    const Case cases[] = {
        {"right", {5.0f, 0.0f}, {0.0f, 1.0f}},
        {"up", {0.0f, 5.0f}, {-1.0f, 0.0f}},
        {"left", {-5.0f, 0.0f}, {0.0f, -1.0f}},
        // Two equal positions: the cross direction of a motion to the right.
        {"standing", {0.0f, 0.0f}, {0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        RibbonTrail* ribbon = RibbonTrail::createType(20);
        ribbon->halfWidth = 4.0f;
        eng::Vec2 p(100.0f, 100.0f);
        for (int i = 0; i < 6; ++i) {
            ribbon->updateWithPosition(p);
            p = p + c.step;
        }
        for (int i = 0; i + 1 < ribbon->pointCount; ++i) {
            const eng::Vec2 at = ribbon->points[i];
            const eng::Vec2 first = vertex(*ribbon, i, 0) - at;
            const eng::Vec2 second = vertex(*ribbon, i, 1) - at;
            const float length = std::hypot(first.x, first.y);
            ASSERT_GT(length, 0.0f) << c.name << " point " << i;
            EXPECT_NEAR(first.x / length, c.firstSide.x, 1e-5f) << c.name << " point " << i;
            EXPECT_NEAR(first.y / length, c.firstSide.y, 1e-5f) << c.name << " point " << i;
            EXPECT_NEAR(second.x, -first.x, 1e-5f) << c.name << " point " << i;
            EXPECT_NEAR(second.y, -first.y, 1e-5f) << c.name << " point " << i;
        }
        EXPECT_NEAR(ribbon->angles[0], -kPi / 2.0f - std::atan2(c.step.y, c.step.x), 1e-6f) << c.name;
    }
}

TEST_F(RibbonTrailTest, DrawsOneStripCountedInTheFrameStatistics) {
    RibbonTrail* ribbon = RibbonTrail::createType(20);
    ribbon->halfWidth = 12.0f;
    ribbon->textureSprite = bandPicture();
    scene()->addChild(ribbon);

    // Never fed, then one position: nothing drawn.
    step();
    EXPECT_EQ(director()->renderer()->stats().drawCalls, 0u);
    ribbon->updateWithPosition({300.0f, 120.0f});
    step();
    EXPECT_EQ(director()->renderer()->stats().drawCalls, 0u);
    EXPECT_TRUE(pixelNear(299, 120, {0, 0, 0, 255}));

    // A sweep to the left and down: the newest point at the left end.
    for (int i = 1; i < 12; ++i) ribbon->updateWithPosition({300.0f - 22.0f * i, 120.0f - 3.0f * i});
    step();
    EXPECT_EQ(director()->renderer()->stats().drawCalls, 1u);
    EXPECT_EQ(director()->renderer()->stats().vertices, 24u);
    dumpFrame("ribbon_trail");

    // Near the newest point the band is wide and opaque orange; near the oldest it is thin and
    // faded; far off the path nothing is drawn.
    const eng::Color4B wide = pixel(65, 89);
    EXPECT_GT(wide.r, 230);
    EXPECT_NEAR(wide.g, 137, 8);
    EXPECT_LT(wide.b, 5);
    EXPECT_TRUE(pixelNear(65, 104, {0, 0, 0, 255}));  // above the band's edge, 12 from the path
    const eng::Color4B faded = pixel(256, 114);
    EXPECT_LT(faded.r, wide.r);
    EXPECT_TRUE(pixelNear(160, 200, {0, 0, 0, 255}));

    // Its node's opacity does not change the band.
    ribbon->setOpacity(0);
    step();
    EXPECT_TRUE(pixelNear(65, 89, wide, 3));
}

TEST_F(RibbonTrailTest, ACapacityUnderOneMakesNoRibbon) {
    EXPECT_EQ(RibbonTrail::createType(0), nullptr);
}

}  // namespace
