// The drawn chain of a rope: its segments, its settling, its stripes, its crossing test and its
// snapshot.
#include "play/elements/CuttableRope.h"
#include "play/rope/CuttableRopeRepresentation.h"

#include "core/metrics/DeviceInfo.h"
#include "engine/core/Scene.h"
#include "engine/testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eng::Vec2;

const Utils::ColorManagerColor kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};
constexpr float kGravity = 9.81f * 60.0f;  // points per s² at level scale 1
constexpr float kThickness = 5.0f;

// A chain of `segments` between two anchors, settled as a new rope is.
ForwardRefPtr<CuttableRopeRepresentation> chain(Vec2 a, Vec2 b, float length, int segments,
                                                eng::Node* node = nullptr) {
    ForwardRefPtr<CuttableRopeRepresentation> rope = CuttableRopeRepresentation::create();
    EXPECT_TRUE(rope->init(a, b, kGravity, length, segments, kThickness, kRed, kBlue, node));
    return rope;
}

// How far the point lies from the line through a and b.
float offLine(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    return std::fabs((p.x - a.x) * d.y - (p.y - a.y) * d.x) / std::sqrt(d.x * d.x + d.y * d.y);
}

class RopeChain : public eng::testkit::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        DeviceInfo::getInstance()->init(eng::Size(320, 240));
    }
};

TEST_F(RopeChain, ARopeShorterThanFiveSegmentsGetsFive) {
    ForwardRefPtr<CuttableRope> rope = CuttableRope::create();
    rope->maxLength = 30.0f;  // 3.75 segments of 8
    rope->createRopeRepresentation(Vec2(100, 200), Vec2(120, 200), kGravity, kThickness, 8.0f, kRed, kBlue,
                                   nullptr);
    ASSERT_TRUE(rope->representation);
    CuttableRopeRepresentation& r = *rope->representation;
    EXPECT_EQ(r.segmentCount, 5);
    EXPECT_EQ(r.points.size(), 6u);
    EXPECT_EQ(r.lines.size(), 5u);
    EXPECT_EQ(r.ropeLength, 30.0f);
    struct Case {
        float maxLength, segmentLength;
        int segments;
    } cases[] = {{30, 8, 5}, {40, 8, 5}, {41, 8, 6}, {100, 8, 13}, {0, 8, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(CuttableRope::segmentsForLength(c.maxLength, c.segmentLength), c.segments) << c.maxLength;
}

TEST_F(RopeChain, StripesAlternateFromColourAAtEndAAndEverySegmentHoldsTheTemplatesVertices) {
    ForwardRefPtr<CuttableRopeRepresentation> rope = chain(Vec2(0, 0), Vec2(50, 0), 60, 6);
    ASSERT_EQ(rope->lines.size(), 6u);
    const std::vector<float> square = {-2.5f, -2.5f, -2.5f, 2.5f, 2.5f, -2.5f, 2.5f, 2.5f};
    for (size_t k = 0; k < rope->lines.size(); ++k) {
        const CuttableRopeRepresentationLine& line = *rope->lines[k];
        EXPECT_EQ(line.rectangle->color.red, k % 2 == 0 ? 1.0f : 0.0f) << k;
        EXPECT_EQ(line.rectangle->color.blue, k % 2 == 0 ? 0.0f : 1.0f) << k;
        EXPECT_EQ(line.rectangle->openGLVertices, square) << k;
        EXPECT_EQ(line.realWidth, kThickness);
        EXPECT_EQ(line.realHeight, kThickness);
        EXPECT_FLOAT_EQ(line.extraRatio, 0.9f);
        EXPECT_FLOAT_EQ(line.restLength, 60.0f / 6 * 0.9f);
        EXPECT_EQ(line.startPoint, rope->points[k].get());
        EXPECT_EQ(line.endPoint, rope->points[k + 1].get());
    }
}

TEST_F(RopeChain, ANewRopeHangsSettledAndTautAnchorsPullItStraight) {
    // Anchors 60 apart on a rope of 120: the chain sags under its points' gravity, and it has
    // settled in its init.
    ForwardRefPtr<CuttableRopeRepresentation> slack = chain(Vec2(100, 200), Vec2(160, 200), 120, 15);
    CuttableRopeRepresentationPoint& middle = *slack->points[7];
    const Vec2 before = middle.pointRepresentationDraw();
    EXPECT_LT(before.y, 200.0f - 20.0f) << "it hangs well below its anchors";
    slack->update(Vec2(100, 200), Vec2(160, 200));
    const Vec2 after = middle.pointRepresentationDraw();
    // It still swings a little (its points start at the origin and keep 0.98 of their motion),
    // but no longer falls into place: a further step moves its middle by less than half a point.
    EXPECT_LT(std::hypot(after.x - before.x, after.y - before.y), 0.5f);

    // Anchors exactly the rope's length apart: factor 0, the chain pulled straight between them
    // (its points' own gravity leaves it within 2.5 % of its length of the line).
    ForwardRefPtr<CuttableRopeRepresentation> taut = chain(Vec2(100, 200), Vec2(220, 200), 120, 15);
    for (const auto& point : taut->points) {
        const Vec2 p = point->pointRepresentationDraw();
        EXPECT_LT(offLine(p, Vec2(100, 200), Vec2(220, 200)), 0.025f * 120);
        EXPECT_GE(p.x, 100.0f);
        EXPECT_LE(p.x, 220.0f);
    }
}

TEST_F(RopeChain, TheDrawnEndsSitOnTheAnchorsWhateverThePassesDid) {
    ForwardRefPtr<CuttableRopeRepresentation> rope = chain(Vec2(10, 100), Vec2(70, 100), 100, 13);
    const Vec2 a(15, 110), b(80, 90);
    rope->update(a, b);
    EXPECT_NE(rope->firstPoint->pointRepresentation(), a) << "the passes moved the simulated end";
    EXPECT_EQ(rope->firstPoint->pointRepresentationDraw(), a);
    EXPECT_EQ(rope->lastPoint->pointRepresentationDraw(), b);
    EXPECT_EQ(rope->endShapeA->position, a);
    EXPECT_EQ(rope->endShapeB->position, b);
    rope->updateLines();
    const CuttableRopeRepresentationLine& first = *rope->lines.front();
    const Vec2 next = first.endPoint->pointRepresentationDraw();
    EXPECT_FLOAT_EQ(first.rectangle->position.x, 0.5f * (a.x + next.x));
    EXPECT_FLOAT_EQ(first.rectangle->rotation, std::atan2(next.y - a.y, next.x - a.x));
    EXPECT_FLOAT_EQ(first.rectangle->scaleX, 0.9f + std::hypot(next.x - a.x, next.y - a.y) / kThickness);
    EXPECT_EQ(first.rectangle->scaleY, 1.0f);
}

TEST_F(RopeChain, APathAcrossTheChainReportsTheSegmentNearestEndA) {
    // Taut along y = 100 from x 0 to 100, 10 segments of about 10.
    ForwardRefPtr<CuttableRopeRepresentation> rope = chain(Vec2(0, 100), Vec2(100, 100), 100, 10);
    const int32_t across = rope->indexOfSegmentIntersectingSegment(Vec2(35, 50), Vec2(35, 150));
    EXPECT_GE(across, 2);
    EXPECT_LE(across, 4);
    // A path along the rope's direction crossing it twice, there and back, through segments near
    // both ends: the one nearer end A wins whichever way the path runs.
    ForwardRefPtr<CuttableRopeRepresentation> sagging = chain(Vec2(0, 100), Vec2(100, 100), 160, 20);
    const int32_t leftToRight = sagging->indexOfSegmentIntersectingSegment(Vec2(-10, 90), Vec2(110, 90));
    const int32_t rightToLeft = sagging->indexOfSegmentIntersectingSegment(Vec2(110, 90), Vec2(-10, 90));
    EXPECT_EQ(leftToRight, rightToLeft);
    EXPECT_LT(leftToRight, 10) << "the crossing on end A's side";
    EXPECT_EQ(rope->indexOfSegmentIntersectingSegment(Vec2(0, 150), Vec2(100, 150)), -1);
}

TEST_F(RopeChain, ASnapshotOfADrawnRopeIsAFlippedScreenSizedSpriteWithItsPixels) {
    eng::Node* layer = eng::Node::create();
    scene()->addChild(layer);
    ForwardRefPtr<CuttableRopeRepresentation> rope = chain(Vec2(60, 180), Vec2(260, 180), 200, 24, layer);
    EXPECT_EQ(rope->snapshot(), nullptr) << "never drawn";
    rope->updateLines();
    rope->draw();
    step();
    dumpFrame("rope_drawn");
    const eng::Color4B red{255, 0, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};
    // Taut and straight: segment 0 (red) at the left end, segment 23 (blue) at the right end.
    EXPECT_TRUE(pixelNear(63, 180, red));
    EXPECT_TRUE(pixelNear(257, 180, blue));
    EXPECT_TRUE(pixelNear(160, 200, black));

    ForwardRefPtr<eng::Sprite> picture = rope->snapshot();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->contentSize(), eng::Size(320, 240));
    EXPECT_TRUE(picture->isFlippedY());
    EXPECT_EQ(picture->position(), Vec2(0, 0));
    EXPECT_EQ(picture->anchorPoint(), Vec2(0, 0));
    layer->setVisible(false);
    scene()->addChild(picture.get());
    step();
    dumpFrame("rope_snapshot");
    EXPECT_TRUE(pixelNear(63, 180, red));
    EXPECT_TRUE(pixelNear(257, 180, blue));
    EXPECT_TRUE(pixelNear(160, 200, black));
}

}  // namespace
