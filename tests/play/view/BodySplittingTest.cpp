// Bodies split by the blade: which bodies a stroke cuts, into which new bodies, and what the new
// bodies keep.
#include "StrokeFixture.h"

#include "play/elements/CuttablePin.h"
#include "play/elements/TexturedCuttableComposedShape.h"

#include <algorithm>

namespace {

using namespace stroke_test;

class BodySplitting : public StrokeView {};

// A square of 100 level points, dynamic and cuttable, at the level origin.
const std::vector<std::vector<Vec2>> kSquare = {box(-50, -50, 50, 50)};

TEST_F(BodySplitting, AOnePieceSquareCutAcrossItsMiddleLeavesTwoHalvesWithoutTheStrip) {
    load(level({bodyElement(0, {0, 0}, kSquare)}));
    CuttableComposedShape* old = bodies().at(0);
    ForwardRefPtr<CuttableComposedShape> held(old);
    const size_t icons = view->lives.size();
    ASSERT_EQ(icons, 4u);
    stroke({-80, 0}, {80, 0});
    const float s = 100.0f * fs();
    const std::vector<float> found = areas();
    ASSERT_EQ(found.size(), 2u);
    for (float area : found) EXPECT_NEAR(area, s * (s / 2.0f - 2.0f), 0.05f);
    EXPECT_FALSE(inWorld(*view, old));
    EXPECT_EQ(old->body, nullptr);
    EXPECT_EQ(view->strokesUsed, 1);
    EXPECT_EQ(view->lives.size(), icons - 1);
    // One half above the stroke, one below it, each still a textured body of one piece.
    std::vector<float> middles;
    for (CuttableComposedShape* half : bodies()) {
        EXPECT_EQ(half->children.size(), 1u);
        EXPECT_TRUE(dynamic_cast<TexturedCuttableComposedShape*>(half));
        // A one-piece body's halves share a matrix of size 1, each of them piece 0.
        ASSERT_TRUE(half->overlapMatrix);
        EXPECT_EQ(half->overlapMatrix->size, 1);
        EXPECT_EQ(half->overlapMatrix, bodies().at(0)->overlapMatrix);
        EXPECT_EQ(static_cast<CuttablePolygon*>(half->children[0])->uniqueID, 0);
        const eng::Rect box = half->containingBox();
        middles.push_back(box.origin.y + 0.5f * box.size.height);
    }
    std::sort(middles.begin(), middles.end());
    EXPECT_NEAR(middles[0], -(s / 4.0f + 1.0f), 0.01f);
    EXPECT_NEAR(middles[1], s / 4.0f + 1.0f, 0.01f);
}

TEST_F(BodySplitting, StrokesThatDoNotCrossABodyCleanlyLeaveItWhole) {
    struct Case {
        const char* name;
        std::vector<std::vector<Vec2>> pieces;
        Vec2 a, b;  // level points
        bool viewPoints;
    };
    // The square's top side in view points, and the blade's half width.
    const float top = 284.0f + 50.0f * 320.0f / 440.0f;
    const Case cases[] = {
        {"in empty space", kSquare, {-80, 150}, {80, 150}, false},
        // Edge 1 (2.0 left of the stroke) runs along the top side.
        {"an edge along a side", kSquare, {100, top - 2.0f}, {220, top - 2.0f}, true},
        // Edge 1 passes through the diamond's left and right corners.
        {"an edge through two corners",
         {{{0, -50}, {50, 0}, {0, 50}, {-50, 0}}},
         {100, 282},
         {220, 282},
         true},
        // Edge 0 crosses near the top, edge 1 passes above.
        {"one edge only", kSquare, {100, top + 1.0f}, {220, top + 1.0f}, true},
        {"starting inside", kSquare, {0, 0}, {80, 0}, false},
        {"ending inside", kSquare, {-80, 10}, {0, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(level({bodyElement(0, {0, 0}, c.pieces)}));
        CuttableComposedShape* old = bodies().at(0);
        if (c.viewPoints) {
            strokeView(c.a, c.b);
        } else {
            stroke(c.a, c.b);
        }
        ASSERT_EQ(bodies().size(), 1u);
        EXPECT_EQ(bodies().at(0), old);
        EXPECT_EQ(view->strokesUsed, 0);
        EXPECT_EQ(view->lives.size(), 4u);
    }
}

TEST_F(BodySplitting, PiecesRegroupByTouchAndSideOfTheBlade) {
    struct Case {
        const char* name;
        std::vector<std::vector<Vec2>> pieces;
        Vec2 a, b;
        std::vector<size_t> piecesPerBody;  // sorted
    };
    // Blocks 40 wide and 80 high side by side; the strip is 3 level points high (2.2 view
    // points), so that it lies wholly between the blade's edges.
    const Case cases[] = {
        {"two blocks: each side's halves touch",
         {box(-40, -40, 0, 40), box(0, -40, 40, 40)},
         {-80, 0},
         {80, 0},
         {2, 2}},
        {"a strip between the edges touching nothing",
         {box(-60, -40, -20, 40), box(-20, -1.5f, 20, 1.5f), box(20, -40, 60, 40)},
         {-90, 0},
         {90, 0},
         {1, 1, 1, 1, 1}},
        // The stroke ends inside the right block, which stays whole and takes the strip.
        {"a strip between the edges touching an uncut piece",
         {box(-60, -40, -20, 40), box(-20, -1.5f, 20, 1.5f), box(20, -40, 60, 40)},
         {-90, 0},
         {40, 0},
         {1, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(level({bodyElement(0, {0, 0}, c.pieces)}));
        stroke(c.a, c.b);
        std::vector<size_t> counts;
        for (CuttableComposedShape* made : bodies()) counts.push_back(made->children.size());
        std::sort(counts.begin(), counts.end());
        EXPECT_EQ(counts, c.piecesPerBody);
        EXPECT_EQ(view->strokesUsed, 1);
        // No new body holds pieces from both sides of the blade; one of several pieces has a
        // compact matrix of its own, its pieces numbered from 0.
        for (CuttableComposedShape* made : bodies()) {
            if (made->children.size() >= 2) {
                ASSERT_TRUE(made->overlapMatrix);
                EXPECT_EQ(made->overlapMatrix->size, static_cast<int32_t>(made->children.size()));
                EXPECT_EQ(made->nextPieceID, static_cast<int32_t>(made->children.size()));
                for (size_t k = 0; k < made->children.size(); ++k)
                    EXPECT_EQ(static_cast<CuttablePolygon*>(made->children[k])->uniqueID,
                              static_cast<int32_t>(k));
            }
            bool above = false, below = false;
            for (Shapes::Shape* child : made->children) {
                const eng::Rect box = child->containingBox();
                if (box.origin.y >= -0.001f) above = true;
                if (box.origin.y + box.size.height <= 0.001f) below = true;
            }
            EXPECT_FALSE(above && below);
        }
    }
}

TEST_F(BodySplitting, NewBodiesMoveAsTheOldBodyMoved) {
    load(level({bodyElement(0, {0, 0}, kSquare)}));
    CuttableComposedShape* old = bodies().at(0);
    old->body->SetLinearVelocity(b2Vec2(1.5f, -2.0f));
    old->body->SetAngularVelocity(0.75f);
    stroke({-80, 0}, {80, 0});
    ASSERT_EQ(bodies().size(), 2u);
    for (CuttableComposedShape* half : bodies()) {
        EXPECT_FLOAT_EQ(half->body->GetLinearVelocity().x, 1.5f);
        EXPECT_FLOAT_EQ(half->body->GetLinearVelocity().y, -2.0f);
        EXPECT_FLOAT_EQ(half->body->GetAngularVelocity(), 0.75f);
        EXPECT_TRUE(half->body->IsAwake());
    }
}

TEST_F(BodySplitting, ABodyNoLargerThanTheSmallestCuttableAreaIsNotCutAgain) {
    // A post 10 level points wide; the slice cut off its foot is 5 view points high, so its area
    // is below (10 × level scale)²; the rest is not.
    load(level({bodyElement(0, {0, 0}, {box(-5, -50, 5, 50)})}));
    const float cutY = -50.0f + (5.0f + 2.0f) / fs();
    stroke({-30, cutY}, {30, cutY});
    ASSERT_EQ(bodies().size(), 2u);
    CuttableComposedShape* small = bodies()[0]->area < bodies()[1]->area ? bodies()[0] : bodies()[1];
    CuttableComposedShape* large = small == bodies()[0] ? bodies()[1] : bodies()[0];
    EXPECT_LE(small->area, view->minCuttableArea);
    EXPECT_TRUE(small->isTooSmallToCut);
    EXPECT_FALSE(large->isTooSmallToCut);
    // Both edges cross the slice, which stays whole; the larger part is cut.
    const float sliceY = -50.0f + 2.5f / fs();
    stroke({-30, sliceY}, {30, sliceY});
    EXPECT_EQ(bodies().size(), 2u);
    EXPECT_TRUE(inWorld(*view, small));
    EXPECT_EQ(view->strokesUsed, 1);
    stroke({-30, 20}, {30, 20});
    EXPECT_EQ(bodies().size(), 3u);
    EXPECT_TRUE(inWorld(*view, small));
}

}  // namespace
