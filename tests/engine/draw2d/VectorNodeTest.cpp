/*
 * Draws shapes with VectorNode and checks single pixels just inside and just outside their
 * expected edges. Drawing calls only add geometry to the node; step() renders a frame, and the
 * probes read that frame. The tests cover the shape parameters, the lifetime of the geometry, and
 * how colour, opacity and the node transform reach the screen.
 */
#include "engine/draw2d/VectorNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/testkit/EngineFixture.h"

namespace {

using eng::Color4B;
using eng::Color4F;
using eng::Vec2;
using eng::testkit::EngineFixture;

const Color4F kWhiteF{1, 1, 1, 1};
const Color4B kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

class VectorNodeTest : public EngineFixture {
  protected:
    // The new node stays at the origin, so the coordinates of a shape are also screen pixels
    // unless a test moves the node.
    eng::VectorNode* node() {
        auto* n = eng::VectorNode::create();
        scene()->addChild(n);
        return n;
    }
    struct Probe {
        int x, y;
        Color4B expected;
    };
    void expectProbes(const std::vector<Probe>& probes) {
        for (const auto& p : probes) EXPECT_TRUE(pixelNear(p.x, p.y, p.expected));
    }
};

TEST_F(VectorNodeTest, PolygonIsAFanAroundTheFirstPointSoAConcaveOutlineOverlaps) {
    // A "U": the notch between the arms is x 40..80, y 30..70. The fan from (10, 10) covers part of
    // the notch (around (70, 50)) but not all of it (around (60, 62)).
    const Vec2 u[] = {{10, 10}, {110, 10}, {110, 70}, {80, 70}, {80, 30}, {40, 30}, {40, 70}, {10, 70}};
    // The fan triangle (10, 10), (110, 70), (80, 70) crosses the notch. At y 50 it spans about x
    // 57 to 77 and covers (70, 50); at y 62 it spans about 71 to 97 and misses (60, 62).
    node()->drawSolidPoly(u, 8, kWhiteF);
    step();
    dumpFrame("vector_fan");
    expectProbes({{25, 50, kWhite}, {95, 50, kWhite}, {60, 20, kWhite}, {70, 50, kWhite}, {60, 62, kBlack}});
}

TEST_F(VectorNodeTest, ShapesCoverWhatTheirParametersSay) {
    struct Case {
        const char* what;
        std::function<void(eng::VectorNode*)> draw;
        std::vector<Probe> probes;
    } cases[] = {
        {"rect from two corners, in either order",
         [](eng::VectorNode* n) {
             // The corners come in descending order; the rectangle is still x 10..50, y 10..30.
             n->drawSolidRect({50, 30}, {10, 10}, kWhiteF);
         },
         {{12, 12, kWhite}, {48, 28, kWhite}, {52, 20, kBlack}, {30, 32, kBlack}}},
        {"circle stretched 2 × 0.5",
         [](eng::VectorNode* n) {
             // The radius is scaled per axis: 20 × 2 = 40 across and 20 × 0.5 = 10 up, so the
             // edges lie at x 140 and y 110, between the probes.
             n->drawSolidCircle({100, 100}, 20, 0, 64, 2, 0.5f, kWhiteF);
         },
         {{136, 100, kWhite}, {100, 107, kWhite}, {144, 100, kBlack}, {100, 113, kBlack}}},
        {"four segments from angle 0: a diamond",
         [](eng::VectorNode* n) {
             // The corners lie on the axes, so a point is inside while its x and y distances from
             // the centre add up to at most 20: 0 + 17 is inside, 13 + 13 is not.
             n->drawSolidCircle({100, 100}, 20, 0, 4, 1, 1, kWhiteF);
         },
         {{100, 117, kWhite}, {113, 113, kBlack}}},
        {"four segments from a quarter-pi angle: a square",
         [](eng::VectorNode* n) {
             // The turned corners lie 20 × cos 45°, about 14.1, from the centre on both axes, so
             // (112, 112) is now inside and (100, 117) outside.
             n->drawSolidCircle({100, 100}, 20, 3.14159265f / 4, 4, 1, 1, kWhiteF);
         },
         {{112, 112, kWhite}, {100, 117, kBlack}}},
        {"segment with round ends",
         [](eng::VectorNode* n) {
             // The 10 is a radius, not a full width: the band is y 40..60. Past the ends it rounds
             // off: (43, 50) is 7 from the end point, (42, 57) about 10.6.
             n->drawSegment({50, 50}, {150, 50}, 10, kWhiteF);
         },
         {{100, 58, kWhite},
          {100, 62, kBlack},
          {43, 50, kWhite},
          {157, 50, kWhite},
          {42, 57, kBlack},
          {157, 42, kBlack}}},
        {"dot",
         [](eng::VectorNode* n) {
             // Round, not square: (65, 65) is about 7.1 from the centre and (67, 67) about 9.9, on
             // either side of the radius 8.
             n->drawDot({60, 60}, 8, kWhiteF);
         },
         {{60, 60, kWhite}, {65, 65, kWhite}, {67, 67, kBlack}}},
        {"polygon with a border",
         [](eng::VectorNode* n) {
             const Vec2 square[] = {{20, 20}, {60, 20}, {60, 60}, {20, 60}};
             // The border of 6 reaches 3 outside the outline, to y 63, so (40, 64) stays black.
             n->drawPolygon(square, 4, {0, 0, 1, 1}, 6, {1, 0, 0, 1});
         },
         {{40, 40, {0, 0, 255, 255}},
          {40, 18, {255, 0, 0, 255}},
          {62, 40, {255, 0, 0, 255}},
          {40, 64, kBlack}}},
        {"two points draw nothing",
         [](eng::VectorNode* n) {
             const Vec2 two[] = {{0, 0}, {100, 100}};
             n->drawSolidPoly(two, 2, kWhiteF);
         },
         {{50, 50, kBlack}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the shape of the previous case would still be drawn and could colour this
        // case's probes.
        scene()->removeAllChildren();
        c.draw(node());
        step();
        expectProbes(c.probes);
    }
}

TEST_F(VectorNodeTest, GeometryAccumulatesUntilClear) {
    auto* n = node();
    n->drawDot({30, 30}, 10, kWhiteF);
    // A frame is drawn between the two dots to show that rendering does not use up the geometry.
    step();
    n->drawDot({80, 30}, 10, kWhiteF);
    step();
    expectProbes({{30, 30, kWhite}, {80, 30, kWhite}});
    n->clear();
    // The count drops at once, with no frame in between.
    EXPECT_EQ(n->triangleCount(), 0u);
    step();
    expectProbes({{30, 30, kBlack}, {80, 30, kBlack}});
}

TEST_F(VectorNodeTest, ColoursAreKeptAsTruncatedBytes) {
    node()->drawSolidRect({0, 0}, {50, 50}, {0.5f, 0.25f, 0.999f, 1});
    step();
    // Compared with zero tolerance, since rounding differs by only one: 0.5 × 255 = 127.5 is kept
    // as 127, 63.75 as 63 and 254.7 as 254.
    EXPECT_TRUE(pixelNear(25, 25, {127, 63, 254, 255}, 0));
}

TEST_F(VectorNodeTest, NodeOpacityScalesTheGeometryAlpha) {
    // Black at alpha 0.4 over white: a 40 % dim at full opacity.
    struct Case {
        // The dim's alpha is 0.4 × opacity / 255. Opacity 127 gives about 0.2, which leaves 255 ×
        // 0.8 = 204 of the white; opacity 255 leaves 255 × 0.6 = 153.
        uint8_t opacity;
        uint8_t expected;
    } cases[] = {{255, 153}, {0, 255}, {127, 204}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.opacity));
        scene()->removeAllChildren();
        scene()->addChild(eng::ColorLayer::create(kWhite));
        auto* dim = node();
        dim->drawSolidRect({0, 0}, {100, 100}, {0, 0, 0, 0.4f});
        dim->setOpacity(c.opacity);
        step();
        EXPECT_TRUE(pixelNear(50, 50, {c.expected, c.expected, c.expected, 255}));
    }
}

TEST_F(VectorNodeTest, OwnGeometryDrawsBeforeChildrenAndFollowsTheNodeTransform) {
    auto* parent = node();
    parent->drawSolidRect({0, 0}, {40, 40}, {1, 0, 0, 1});
    auto* child = eng::VectorNode::create();
    child->drawSolidRect({0, 0}, {20, 20}, {0, 1, 0, 1});
    parent->addChild(child);
    parent->setPosition(100, 100);
    // Local (x, y) now lands on (100 + y, 100 - x). Pixel (105, 95) is local (5, 5), where both
    // squares lie, so green there shows that the child is drawn over its parent. Pixel (135, 65)
    // is local (35, 35), in the parent's square alone.
    parent->setRotation(90);  // clockwise: x runs down
    step();
    EXPECT_TRUE(pixelNear(105, 95, {0, 255, 0, 255}));
    EXPECT_TRUE(pixelNear(135, 65, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(105, 105, kBlack));
}

}  // namespace
