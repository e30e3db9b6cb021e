/*
 * Checks how the renderer runs custom draw commands, batches ordinary ones, counts its work and
 * finds its shader programs. Most tests build a small scene, run one frame with step() and then
 * read pixels, the frame's statistics or GL state, since none of these exist before a frame is
 * drawn. Custom commands issue GL calls themselves, so they must report their own draws to the
 * statistics, and the renderer must cope with whatever state they leave behind.
 */
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/GLState.h"
#include "engine/render/Program.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/TextureCache.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/testkit/ResourceRoot.h"

namespace {

using eng::Color4B;
using eng::testkit::EngineFixture;

class RendererTest : public EngineFixture {};

// A node drawing its content size as a textured strip through a custom command, the way a
// system trail does: position-texture program, projection × model-view, one draw call.
struct StripNode : eng::Node {
    // Must be set before the first frame, because the draw command uses it without a null check.
    eng::RefPtr<eng::Texture> texture;
    void draw(eng::Renderer* renderer, const eng::Mat4& transform, uint32_t) override {
        // The lambda captures a bare this, which does not keep the node alive, so the node must
        // still exist when the renderer runs the command.
        renderer->addCustom(globalZOrder(), transform, [this](eng::Renderer* r, const eng::Mat4& modelView) {
            eng::Program* program = r->program(eng::ProgramCache::POSITION_TEXTURE);
            // The product applies modelView first and the projection second, so the positions
            // below can stay in the node's own units.
            program->setTransform(r->projection() * modelView);
            eng::GLState::bindTexture2D(texture->glName());
            eng::GLState::blendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
            eng::GLState::enableVertexAttribs(eng::GLState::VERTEX_ATTRIB_FLAG_POSITION |
                                              eng::GLState::VERTEX_ATTRIB_FLAG_TEX_COORD);
            const float w = contentSize().width, h = contentSize().height;
            // The corners go bottom-left, bottom-right, top-left, top-right. A triangle strip
            // needs this zigzag to make a full rectangle from four vertices.
            const float positions[] = {0, 0, w, 0, 0, h, w, h};
            // The second coordinate runs against y: 1 along the bottom edge and 0 along the top.
            const float coords[] = {0, 1, 1, 1, 0, 0, 1, 0};
            // These are plain memory pointers, which GL reads only at the draw call. Both arrays
            // must stay in scope until then, and no buffer may be bound to GL_ARRAY_BUFFER, or the
            // pointers would be taken as offsets into it.
            glVertexAttribPointer(eng::GLState::ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, positions);
            glVertexAttribPointer(eng::GLState::ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, 0, coords);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            // The renderer cannot see a direct glDrawArrays, so the command reports one call and
            // four vertices. The test below expects exactly these numbers.
            r->addDrawStats(1, 4);
        });
    }
};

TEST_F(RendererTest, CustomCommandDrawsWithThePositionTextureProgramAtItsNodesTransform) {
    // The test's pictures, and no game picture of the same name.
    eng::testkit::ScopedResourceRoot ownRoot(tempDir());
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("blue.png"), 2, 2, {0, 0, 255, 255}));
    auto* strip = eng::createAutoreleased<StripNode>();
    strip->texture = director()->textureCache()->addImage("blue.png");
    strip->setContentSize({40, 20});
    strip->setPosition(100, 50);
    strip->setScale(2);
    scene()->addChild(strip);
    step();
    EXPECT_TRUE(pixelNear(110, 60, {0, 0, 255, 255}));
    EXPECT_TRUE(pixelNear(175, 85, {0, 0, 255, 255}));  // scaled by its node: 80 × 40
    // The scaled strip covers x 100 to 180, so 185 lies just past its right edge.
    EXPECT_TRUE(pixelNear(185, 60, {0, 0, 0, 255}));
    EXPECT_EQ(director()->renderer()->stats().drawCalls, 1u);
    EXPECT_EQ(director()->renderer()->stats().vertices, 4u);
}

TEST_F(RendererTest, DirectGlCallsInsideACustomCommandDoNotConfuseLaterDrawing) {
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("red.png"), 2, 2, {255, 0, 0, 255}));
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("green.png"), 2, 2, {0, 255, 0, 255}));
    auto* red1 = eng::Sprite::create("red.png");
    red1->setPosition(30, 30);
    red1->setContentSize({20, 20});
    scene()->addChild(red1);
    // Behind the state cache's back: another texture, another program, another blend, no blending.
    auto* meddler = eng::Node::create();
    eng::Texture* green = director()->textureCache()->addImage("green.png");
    struct Meddling : eng::Node {
        eng::Texture* green = nullptr;
        void draw(eng::Renderer* renderer, const eng::Mat4& t, uint32_t) override {
            // The command sits between the two red sprites in tree order, so its changes come
            // after the first is added and before the second.
            renderer->addCustom(0, t, [this](eng::Renderer*, const eng::Mat4&) {
                glBindTexture(GL_TEXTURE_2D, green->glName());
                glUseProgram(0);
                // With both factors zero, a later blended draw would write black whatever its
                // colour, so a leftover here shows up at once in the second sprite.
                glBlendFunc(GL_ZERO, GL_ZERO);
                // A disabled array feeds one constant value to every vertex, which would spoil a
                // later draw that relies on this attribute.
                glDisableVertexAttribArray(1);
            });
        }
    };
    auto* m = eng::createAutoreleased<Meddling>();
    m->green = green;
    meddler->addChild(m);
    scene()->addChild(meddler);
    auto* red2 = eng::Sprite::create("red.png");
    red2->setPosition(80, 30);
    red2->setContentSize({20, 20});
    scene()->addChild(red2);
    step();
    EXPECT_TRUE(pixelNear(30, 30, {255, 0, 0, 255}));
    // Red here means the texture, program, blend function and vertex arrays were all set again.
    // Trusting remembered values would have skipped those calls.
    EXPECT_TRUE(pixelNear(80, 30, {255, 0, 0, 255}));
}

TEST_F(RendererTest, FrameStatisticsCountBatchesAndVertices) {
    struct Case {
        const char* what;
        int layers;
        bool alternateBlend;
        uint32_t drawCalls;
    } cases[] = {
        {"nothing", 0, false, 0},
        {"one batch of equal commands", 5, false, 1},
        {"a blend change splits", 4, true, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene()->removeAllChildren();
        // Layers are 10 wide and 12 apart, so they never overlap.
        for (int i = 0; i < c.layers; ++i) {
            auto* l = eng::ColorLayer::create({255, 255, 255, 255}, 10, 10);
            l->setPosition(static_cast<float>(i) * 12, 0);
            // Odd layers become additive, so each of the four neighbours differs in blend from the
            // one before and no two can share a batch.
            if (c.alternateBlend && i % 2) l->setBlendFunc(eng::BlendFunc::ADDITIVE);
            scene()->addChild(l);
        }
        step();
        // The counts belong to one frame: the last case expects 4, not 4 added to the earlier
        // case's 1.
        EXPECT_EQ(director()->renderer()->stats().drawCalls, c.drawCalls);
        // Batching lowers the calls but not the vertices: five layers give 20 vertices in one
        // call, four alternating ones give 16 in four calls.
        EXPECT_EQ(director()->renderer()->stats().vertices, static_cast<uint32_t>(c.layers * 4));
    }
}

TEST_F(RendererTest, ProgramCacheBuildsTheBuiltInsAndRefusesUnknownNames) {
    eng::ProgramCache& cache = director()->renderer()->programs();
    for (eng::BuiltinProgram builtin : {eng::ProgramCache::POSITION_COLOR, eng::ProgramCache::POSITION_TEXTURE,
                                        eng::ProgramCache::POSITION_TEXTURE_COLOR}) {
        eng::Program* p = cache.program(builtin);
        ASSERT_NE(p, nullptr) << builtin.name;
        EXPECT_NE(p->glName(), 0u);
        // GL reports -1 for a uniform that is missing or unused, and location 0 is valid, hence
        // the comparison with 0.
        EXPECT_GE(p->uniformLocation("u_mvp"), 0);
        EXPECT_EQ(cache.program(builtin), p);
        // By name (as added programs are found) the same program answers.
        EXPECT_EQ(cache.program(std::string(builtin.name)), p);
    }
    // A program added under a built-in name stands in for it on the per-draw path too.
    eng::Program* mine = eng::Program::create(
        "attribute vec4 a_position; uniform mat4 u_mvp; void main() { gl_Position = u_mvp * a_position; }",
        "void main() { gl_FragColor = vec4(1.0); }");
    ASSERT_NE(mine, nullptr);
    // This comes after the loop because it replaces a built-in, and the loop checks the cache's
    // own programs.
    cache.add("position_color", mine);
    EXPECT_EQ(cache.program(eng::ProgramCache::POSITION_COLOR), mine);
    EXPECT_EQ(cache.program("nope"), nullptr);
    EXPECT_TRUE(logs().contains("no program named nope"));
    // A failed compile gives null and a log line, so callers have to check the result before using
    // it.
    EXPECT_EQ(eng::Program::create("not glsl", "either"), nullptr);
    EXPECT_TRUE(logs().contains("does not compile"));
}

TEST_F(RendererTest, DefaultStateHasNoDepthTest) {
    // A frame must run first, so that the state read below is what drawing leaves behind.
    step();
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    // Starts as true so that a query which writes nothing fails the test.
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_FALSE(depthWrites);
}

}  // namespace
