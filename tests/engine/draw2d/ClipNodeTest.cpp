#include "engine/draw2d/ClipNode.h"

#include <gtest/gtest.h>

#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/draw2d/VectorNode.h"
#include "engine/render/RenderTarget.h"
#include "engine/testkit/EngineFixture.h"

namespace {

using eng::Color4B;
using eng::testkit::EngineFixture;

const Color4B kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255};

class ClipNodeTest : public EngineFixture {};

eng::VectorNode* rectStencil(float x0, float y0, float x1, float y1) {
    auto* s = eng::VectorNode::create();
    s->drawSolidRect({x0, y0}, {x1, y1}, {0, 1, 0, 0});  // the stencil's colour never shows
    return s;
}

// A clip over a white full-screen layer.
eng::ClipNode* clipOverWhite(eng::Node* stencil) {
    auto* clip = eng::ClipNode::create(stencil);
    clip->addChild(eng::ColorLayer::create(kWhite));
    return clip;
}

TEST_F(ClipNodeTest, ContentShowsOnlyWhereTheStencilHasGeometry) {
    struct Case {
        bool inverted;
        Color4B inside, outside;
    } cases[] = {{false, kWhite, kBlack}, {true, kBlack, kWhite}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inverted);
        scene()->removeAllChildren();
        auto* clip = clipOverWhite(rectStencil(20, 20, 60, 60));
        clip->setInverted(c.inverted);
        scene()->addChild(clip);
        step();
        EXPECT_TRUE(pixelNear(40, 40, c.inside));
        EXPECT_TRUE(pixelNear(80, 40, c.outside));
        EXPECT_TRUE(pixelNear(40, 70, c.outside));
    }
    // No stencil node: nothing passes.
    scene()->removeAllChildren();
    scene()->addChild(clipOverWhite(nullptr));
    step();
    EXPECT_TRUE(pixelNear(40, 40, kBlack));
}

TEST_F(ClipNodeTest, StencilGeometryAddedLaterAndTheStencilsOwnTransformApply) {
    auto* stencil = eng::VectorNode::create();
    auto* clip = clipOverWhite(stencil);
    clip->setPosition(100, 0);
    scene()->addChild(clip);
    step();
    EXPECT_TRUE(pixelNear(110, 10, kBlack));  // empty stencil: nothing shows yet
    stencil->drawSolidRect({0, 0}, {20, 20}, {1, 1, 1, 1});
    stencil->setPosition(0, 30);  // placed like a child of the clip
    step();
    EXPECT_TRUE(pixelNear(110, 40, kWhite));
    EXPECT_TRUE(pixelNear(110, 10, kBlack));
    EXPECT_TRUE(pixelNear(10, 40, kBlack));
}

TEST_F(ClipNodeTest, NestedClipsShowTheIntersection) {
    // Card mask 0..100 → scroll view mask 50..150 → button mask 60..200 (x), all y 0..100.
    auto* card = eng::ClipNode::create(rectStencil(0, 0, 100, 100));
    auto* scroll = eng::ClipNode::create(rectStencil(50, 0, 150, 100));
    auto* button = eng::ClipNode::create(rectStencil(60, 0, 200, 100));
    card->addChild(eng::ColorLayer::create(kRed));  // shown within the card only
    card->addChild(scroll);
    scroll->addChild(button);
    button->addChild(eng::ColorLayer::create(kWhite, 300, 50));
    scene()->addChild(card);
    step();
    dumpFrame("clip_nested");
    EXPECT_TRUE(pixelNear(70, 25, kWhite));   // inside all three
    EXPECT_TRUE(pixelNear(55, 25, kRed));     // outside the button's mask
    EXPECT_TRUE(pixelNear(120, 25, kBlack));  // outside the card
    EXPECT_TRUE(pixelNear(70, 75, kRed));     // above the white layer, inside the card
    EXPECT_TRUE(pixelNear(20, 150, kBlack));
    // After the clips, drawing is unclipped again.
    auto* after = eng::ColorLayer::create(kWhite, 20, 20);
    after->setPosition(250, 150);
    scene()->addChild(after);
    step();
    EXPECT_TRUE(pixelNear(260, 160, kWhite));
}

TEST_F(ClipNodeTest, ClipWorksInsideARenderTarget) {
    auto* target = eng::RenderTarget::create(100, 100, eng::RenderTarget::PixelFormat::RGBA8888,
                                             eng::RenderTarget::DEPTH24_STENCIL8);
    ASSERT_NE(target, nullptr);
    // A clip on screen around the target pass must not leak into it, nor the pass into the screen.
    auto* clip = clipOverWhite(rectStencil(10, 10, 30, 30));
    clip->retain();
    target->beginWithClear(0, 0, 0, 1);
    clip->visit();
    target->end();
    target->setPosition(150, 100);  // its drawing is centred there: 100..200 × 50..150
    scene()->addChild(target);
    step();
    EXPECT_TRUE(pixelNear(120, 70, kWhite));   // (20, 20) inside the target
    EXPECT_TRUE(pixelNear(160, 110, kBlack));  // (60, 60) inside the target
    EXPECT_TRUE(pixelNear(20, 20, kBlack));    // nothing on the screen itself
    clip->release();
}

// Each clip zeroes what its stencil wrote after use, so the next clip at the same level sees
// none of it, whether the stencil's extent is known (plain geometry) or not (with children), in a
// frame and in the next one. The old whole-buffer clear must give the same picture.
TEST_F(ClipNodeTest, AClipLeavesNoStencilForTheNext) {
    struct Case {
        bool firstHasChild, secondInverted, bounded;
    } cases[] = {{false, false, true}, {true, false, true},  {false, true, true},
                 {true, true, true},   {false, false, false}, {true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "child " << c.firstHasChild << " inverted " << c.secondInverted
                                        << " bounded " << c.bounded);
        eng::ClipNode::setBoundedClears(c.bounded);
        scene()->removeAllChildren();
        auto* firstStencil = rectStencil(10, 10, 60, 60);
        if (c.firstHasChild) firstStencil->addChild(rectStencil(100, 10, 140, 60));
        // The first clip shows nothing of its own, so only stale stencil bits could show white.
        auto* first = eng::ClipNode::create(firstStencil);
        scene()->addChild(first);
        auto* second = clipOverWhite(rectStencil(200, 10, 240, 60));
        second->setInverted(c.secondInverted);
        scene()->addChild(second);
        const Color4B stale = c.secondInverted ? kWhite : kBlack;
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE(frame);
            step();
            EXPECT_TRUE(pixelNear(30, 30, stale));
            EXPECT_TRUE(pixelNear(120, 30, stale));
            EXPECT_TRUE(pixelNear(220, 30, c.secondInverted ? kBlack : kWhite));
            EXPECT_TRUE(pixelNear(30, 100, c.secondInverted ? kWhite : kBlack));
        }
    }
    eng::ClipNode::setBoundedClears(true);
}

}  // namespace
