// Drawing only what can be seen: sprites and vector geometry wholly outside the screen, outside
// their clipping node's stencil or outside a render target's area are not submitted, and the
// picture is the same as with culling off.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/ClipNode.h"
#include "engine/draw2d/Sprite.h"
#include "engine/draw2d/VectorNode.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/testkit/EngineFixture.h"

namespace {

using eng::Color4B;
using eng::Color4F;
using eng::Vec2;
using eng::testkit::EngineFixture;

const Color4B kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255};
const Color4F kGreenF{0, 1, 0, 1};

class Culling : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("white.png"), 4, 4, kWhite));
    }
    void TearDown() override {
        renderer()->setCulling(true);
        EngineFixture::TearDown();
    }
    eng::Renderer* renderer() const { return director()->renderer(); }
    eng::Sprite* square(eng::Node* parent, float x, float y, float side) {
        eng::Sprite* s = eng::Sprite::create(tempPath("white.png"));
        s->setAnchorPoint({0, 0});
        s->setPosition(x, y);
        s->setContentSize({side, side});
        parent->addChild(s);
        return s;
    }
    eng::VectorNode* shape(eng::Node* parent, const Vec2& position, const Vec2& from, const Vec2& to) {
        eng::VectorNode* n = eng::VectorNode::create();
        n->setPosition(position);
        n->drawSolidRect(from, to, kGreenF);
        parent->addChild(n);
        return n;
    }
    // A clipping node showing its children only inside (x, y, w, h).
    eng::ClipNode* clip(float x, float y, float w, float h, bool inverted) {
        eng::VectorNode* stencil = eng::VectorNode::create();
        stencil->drawSolidRect({x, y}, {x + w, y + h}, {1, 1, 1, 1});
        eng::ClipNode* c = eng::ClipNode::create(stencil);
        c->setInverted(inverted);
        scene()->addChild(c);
        return c;
    }
    // One frame drawn with culling set as given: its picture and its vertex count.
    struct Frame {
        std::vector<Color4B> pixels;
        uint32_t vertices;
    };
    Frame frame(bool culling) {
        renderer()->setCulling(culling);
        step();
        return {eng::testkit::readFrame(frameWidth(), frameHeight()), renderer()->stats().vertices};
    }
};

TEST_F(Culling, WhatLiesWhollyOutOfSightIsNotSubmittedAndThePictureStays) {
    // The screen is 320 × 240. Each case puts one thing on stage beside a visible marker square
    // (4 vertices) and says whether its own vertices reach the renderer.
    struct Case {
        const char* what;
        std::function<void()> make;
        bool submitted;
    };
    const Case cases[] = {
        {"a sprite inside", [&] { square(scene(), 100, 100, 20); }, true},
        {"a sprite across the left edge", [&] { square(scene(), -10, 100, 20); }, true},
        {"a sprite just touching the right edge", [&] { square(scene(), 320, 100, 20); }, true},
        {"a sprite right of the screen", [&] { square(scene(), 321, 100, 20); }, false},
        {"a sprite below the screen", [&] { square(scene(), 100, -30, 20); }, false},
        {"a sprite whose turned corner reaches in",
         [&] {
             eng::Sprite* s = square(scene(), 330, 120, 40);
             s->setAnchorPoint({0.5f, 0.5f});
             s->setRotation(45);  // half-diagonal 28.3: reaches x = 301.7
         },
         true},
        {"a sprite inside a parent placed off screen",
         [&] {
             eng::Node* parent = eng::Node::create();
             parent->setPosition(500, 500);
             scene()->addChild(parent);
             square(parent, -450, -450, 20);
         },
         true},
        {"vector geometry off screen at a node on screen",
         [&] { shape(scene(), {100, 100}, {300, 0}, {340, 20}); }, false},
        {"vector geometry back on screen from a node off screen",
         [&] { shape(scene(), {400, 100}, {-300, 0}, {-280, 20}); }, true},
        {"a sprite on screen outside its clipping node's stencil",
         [&] { square(clip(0, 0, 100, 100, false), 150, 150, 20); }, false},
        {"a sprite inside its clipping node's stencil",
         [&] { square(clip(0, 0, 100, 100, false), 50, 50, 20); }, true},
        {"a sprite outside an inverted clipping node's stencil",
         [&] { square(clip(0, 0, 100, 100, true), 150, 150, 20); }, true},
        {"a sprite outside both nested stencils' overlap",
         [&] {
             eng::ClipNode* outer = clip(0, 0, 100, 100, false);
             eng::VectorNode* stencil = eng::VectorNode::create();
             stencil->drawSolidRect({50, 50}, {150, 150}, {1, 1, 1, 1});
             eng::ClipNode* inner = eng::ClipNode::create(stencil);
             outer->addChild(inner);
             square(inner, 20, 20, 20);  // inside the outer stencil only
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene()->removeAllChildren();
        square(scene(), 10, 10, 10);
        c.make();
        const Frame all = frame(false);
        const Frame culled = frame(true);
        EXPECT_TRUE(eng::testkit::framesNear(culled.pixels, all.pixels, frameWidth()));
        if (c.submitted)
            EXPECT_EQ(culled.vertices, all.vertices);
        else
            EXPECT_LT(culled.vertices, all.vertices);
        EXPECT_GT(culled.vertices, 0u);  // the marker
    }
}

TEST_F(Culling, ARenderTargetPassCullsToItsOwnArea) {
    // A 400 × 100 target is wider than the 320 screen: what lies past the screen but inside the
    // target is drawn into it, what lies past the target is not.
    eng::RenderTarget* target = eng::RenderTarget::create(400, 100);
    ASSERT_NE(target, nullptr);
    eng::Node* content = eng::Node::create();
    eng::Sprite* inside = square(content, 350, 40, 20);
    square(content, 420, 40, 20);
    inside->setColor({255, 0, 0});
    for (bool culling : {false, true}) {
        SCOPED_TRACE(culling);
        renderer()->setCulling(culling);
        renderer()->resetStats();
        target->beginWithClear(0, 0, 0, 0);
        content->visit();
        target->end();
        EXPECT_EQ(renderer()->stats().vertices, culling ? 4u : 8u);
    }
    // What the pass drew, centred on x = 0 (so target x 350..370 shows at 150..170).
    target->setPosition(0, 50);
    scene()->addChild(target);
    step();
    EXPECT_TRUE(pixelNear(160, 50, kRed));
}

TEST_F(Culling, VectorGeometryDrawnAgainFollowsEveryChange) {
    // The node submits the vertices it transformed last time when nothing changed: each change
    // below must still show.
    eng::VectorNode* n = shape(scene(), {0, 0}, {10, 10}, {50, 50});
    step();
    ASSERT_TRUE(pixelNear(30, 30, {0, 255, 0, 255}));
    struct Case {
        const char* what;
        std::function<void()> change;
        Vec2 probe;
        Color4B expected;
    };
    const Case cases[] = {
        {"unchanged", [] {}, {30, 30}, {0, 255, 0, 255}},
        {"moved", [&] { n->setPosition(100, 0); }, {130, 30}, {0, 255, 0, 255}},
        {"moved: the old place is empty", [] {}, {30, 30}, {0, 0, 0, 255}},
        {"geometry added", [&] { n->drawSolidRect({0, 100}, {20, 120}, {1, 0, 0, 1}); }, {110, 110}, kRed},
        {"faded", [&] { n->setOpacity(0); }, {130, 30}, {0, 0, 0, 255}},
        {"shown again", [&] { n->setOpacity(255); }, {130, 30}, {0, 255, 0, 255}},
        {"parent moved", [&] { scene()->setPosition(0, 50); }, {130, 80}, {0, 255, 0, 255}},
        {"cleared", [&] { n->clear(); }, {130, 80}, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        step();
        EXPECT_TRUE(pixelNear(static_cast<int>(c.probe.x), static_cast<int>(c.probe.y), c.expected));
    }
    scene()->setPosition(0, 0);
}

}  // namespace
