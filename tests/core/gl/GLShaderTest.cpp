/*
 * Draws rectangles with raw GL calls through the shader and effect classes, then reads pixels back
 * to see what arrived. The fixture first renders a black engine frame and sets up blending and a
 * projection in which one unit is one pixel. A test then builds a program, makes it current, sets
 * its uniforms and draws, in that order, because GL writes uniforms into the current program.
 * Since these calls bypass the engine's record of GL state, that record is dropped before the
 * fixture shuts down.
 */
#include "core/gl/GLKBaseEffect.h"
#include "core/gl/GLKMath.h"
#include "core/gl/GLShader.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/GLState.h"
#include "engine/render/Texture.h"
#include "engine/testkit/EngineFixture.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Utils;

const eng::Color4B kBlack{0, 0, 0, 255};

// Raw GL drawing over the last frame, read back before the engine draws again.
class GLShaderTest : public eng::testkit::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        step();  // a black frame to draw over
        glViewport(0, 0, frameWidth(), frameHeight());
        glEnable(GL_BLEND);
        // This blending expects colours already multiplied by alpha: the source is added in full,
        // so a transparent texel leaves the background alone only if its RGB is 0 too.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The projection spans the whole frame from (0,0), so the coordinates given to drawRect
        // are the ones pixelNear reads, before any modelview shift.
        projection = GLKMatrix4MakeOrtho(0, static_cast<float>(frameWidth()), 0,
                                         static_cast<float>(frameHeight()), -1, 1);
    }
    void TearDown() override {
        // The engine's cached state no longer matches GL after raw calls, so it is discarded
        // before the base class does any further work.
        eng::GLState::invalidate();
        EngineFixture::TearDown();
    }

    // The rectangle (x, y, w, h) as two triangles with texture coordinates 0..1 on attribute 1.
    void drawRect(float x, float y, float w, float h, bool texCoords) {
        // The corners run in strip order: (x, y), (x+w, y), (x, y+h), (x+w, y+h). Listed around
        // the edge instead, the two triangles would overlap and leave part of the rectangle empty.
        const float positions[] = {x, y, x + w, y, x, y + h, x + w, y + h};
        const float coords[] = {0, 0, 1, 0, 0, 1, 1, 1};
        // With no array buffer bound, glVertexAttribPointer takes its last argument as a memory
        // address; with one bound it would be read as an offset into that buffer. The arrays are
        // local, so the draw has to happen before this function returns.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        // Arrays left enabled by earlier engine drawing could still point at other data. OpenGL ES
        // 2 guarantees at least eight attributes, so indexes 0 to 7 are valid.
        for (GLuint i = 0; i < 8; ++i) glDisableVertexAttribArray(i);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, positions);
        if (texCoords) {
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, coords);
        }
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        // A failed ASSERT leaves only this helper; the calling test runs on to its pixel checks.
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    void setUniforms(GLint mvp, GLint color, const float rgba[4]) {
        // The matrix is already stored by columns, and ES 2 allows nothing but GL_FALSE for the
        // transpose argument.
        glUniformMatrix4fv(mvp, 1, GL_FALSE, projection.m);
        glUniform4fv(color, 1, rgba);
    }

    // Left half alpha 255, right half alpha 0 (as uploaded: column-wise halves), RGB (r, g, b).
    eng::Texture* halfTexture(uint8_t r, uint8_t g, uint8_t b) {
        std::vector<uint8_t> data(8 * 8 * 4);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Four bytes per pixel, row after row: x = 5, y = 2 starts at byte (2·8 + 5)·4 =
                // 84.
                uint8_t* p = &data[(y * 8 + x) * 4];
                const bool left = x < 4;
                // The transparent half has its RGB zeroed as well, because the fixture's blending
                // would otherwise add that colour to the frame.
                p[0] = left ? r : 0;
                p[1] = left ? g : 0;
                p[2] = left ? b : 0;
                p[3] = left ? 255 : 0;
            }
        }
        eng::Texture* texture = eng::Texture::createWithData(data.data(), 8, 8, true);
        // Nearest filtering keeps the border between the halves sharp; linear filtering would mix
        // them there.
        texture->setTexParameters({GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
        return texture;
    }

    GLKMatrix4 projection;
};

TEST_F(GLShaderTest, FlatShaderDrawsItsColour) {
    GLFlatShader shader;
    ASSERT_TRUE(shader.create());
    EXPECT_NE(shader.program, 0u);
    // GL reports -1 for a uniform the linked program does not have, so 0 or more shows that the
    // name was found.
    EXPECT_GE(shader.mvpLocation, 0);
    EXPECT_GE(shader.colorLocation, 0);
    glUseProgram(shader.program);
    const float red[] = {1, 0, 0, 1};
    setUniforms(shader.mvpLocation, shader.colorLocation, red);
    // Covers x 10 to 50 and y 10 to 30. The probes take a point inside, the last pixel by the far
    // corner (49,29), and one point each to the right and above.
    drawRect(10, 10, 40, 20, false);
    EXPECT_TRUE(pixelNear(20, 15, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(49, 29, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(55, 15, kBlack));
    EXPECT_TRUE(pixelNear(20, 35, kBlack));
    dumpFrame("gl_flat_shader");
    glDeleteProgram(shader.program);
}

TEST_F(GLShaderTest, MaskShaderTakesOnlyTheMaskAlpha) {
    GLFlatMaskShader shader;
    ASSERT_TRUE(shader.create());
    EXPECT_GE(shader.maskSamplerLocation, 0);
    // The mask's own colour (blue) must not show: only its alpha counts.
    eng::Texture* mask = halfTexture(0, 0, 255);
    glUseProgram(shader.program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mask->glName());
    // A sampler uniform holds the number of the texture unit, here 0, not the name of the texture.
    glUniform1i(shader.maskSamplerLocation, 0);
    const float green[] = {0, 1, 0, 1};
    setUniforms(shader.mvpLocation, shader.colorLocation, green);
    // The mask is stretched over 80 pixels, so x = 20 samples its opaque half and x = 60 its
    // transparent half. If the mask's blue were multiplied in, green × blue would leave x = 20
    // black.
    drawRect(0, 0, 80, 40, true);
    EXPECT_TRUE(pixelNear(20, 20, {0, 255, 0, 255}));
    EXPECT_TRUE(pixelNear(60, 20, kBlack));
    glDeleteProgram(shader.program);
}

TEST_F(GLShaderTest, TexturedShaderTintsTheTexture) {
    GLFlatTexturedShader shader;
    ASSERT_TRUE(shader.create());
    EXPECT_GE(shader.samplerLocation, 0);
    eng::Texture* picture = halfTexture(255, 255, 0);  // yellow | transparent
    glUseProgram(shader.program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture->glName());
    glUniform1i(shader.samplerLocation, 0);
    const float magenta[] = {1, 0, 1, 1};  // yellow × magenta = red
    setUniforms(shader.mvpLocation, shader.colorLocation, magenta);
    drawRect(0, 0, 80, 40, true);
    EXPECT_TRUE(pixelNear(20, 20, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(60, 20, kBlack));
    glDeleteProgram(shader.program);
}

TEST_F(GLShaderTest, BuildStepsRefuseBadSources) {
    // A failed compile is reported as 0, and createProgram passes it on when just one of its two
    // sources is bad.
    EXPECT_EQ(GLShader::loadShader(GL_VERTEX_SHADER, "this is not GLSL"), 0u);
    EXPECT_EQ(GLShader::createProgram("void main() { gl_Position = vec4(0.0); }", "not a fragment shader"),
              0u);
    // Shaders that compile but do not link together: the varying is never written.
    const GLuint program = GLShader::createProgram("void main() { gl_Position = vec4(0.0); }",
                                                   "precision mediump float; varying vec4 vMissing;"
                                                   "void main() { gl_FragColor = vMissing; }");
    // Either outcome is accepted for creation: 0 straight away, or a program that then fails to
    // link. In the second case linkProgram has already deleted the program, so the caller must not
    // use or delete that name again.
    if (program) {
        EXPECT_FALSE(GLShader::linkProgram(program));
        EXPECT_EQ(glIsProgram(program), GL_FALSE);
    }
    const GLuint good = GLShader::createProgram("attribute vec4 a; void main() { gl_Position = a; }",
                                                "void main() { gl_FragColor = vec4(1.0); }");
    ASSERT_NE(good, 0u);
    EXPECT_TRUE(GLShader::linkProgram(good));
    glDeleteProgram(good);
    CheckGLErrors(true);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLShaderTest, CheckGLErrorsDrainsTheQueue) {
    glBindTexture(0x1234, 0);  // not a target: GL_INVALID_ENUM
    glUseProgram(0xFFFF);      // not a program: GL_INVALID_VALUE
    // GL may hold several error flags, and each glGetError call returns just one, so a single read
    // would not be enough to empty them.
    CheckGLErrors();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLShaderTest, BaseEffectPicksItsProgram) {
    GLKBaseEffect effect;
    effect.projectionMatrix = projection;
    effect.modelviewMatrix = GLKMatrix4MakeTranslation(100, 0, 0);
    effect.color[0] = 0;
    effect.color[2] = 0;  // green
    // The first call builds both programs, although only the flat one is needed while texturing is
    // off, and makes the matching one current.
    ASSERT_TRUE(effect.prepareToDraw());
    EXPECT_NE(effect.flatShader.program, 0u);
    EXPECT_NE(effect.texturedShader.program, 0u);
    GLint current = 0;
    // Asks GL itself which program is current instead of relying on the effect's own fields.
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), effect.flatShader.program);
    // The test sets no uniforms here: the shift of 100 and the green colour reach the shader only
    // through prepareToDraw.
    drawRect(0, 0, 20, 20, false);  // lands at x 100..120
    EXPECT_TRUE(pixelNear(110, 10, {0, 255, 0, 255}));
    EXPECT_TRUE(pixelNear(10, 10, kBlack));

    eng::Texture* picture = halfTexture(255, 255, 255);
    effect.texture.enabled = true;
    effect.texture.name = picture->glName();
    effect.color[0] = 1;
    effect.color[1] = 0;
    effect.color[2] = 1;  // white × magenta
    // Moves the second rectangle to an area not yet drawn on, so the black probe at (60,120)
    // really shows the transparent half.
    effect.modelviewMatrix = GLKMatrix4MakeTranslation(0, 100, 0);
    const GLuint flat = effect.flatShader.program;
    ASSERT_TRUE(effect.prepareToDraw());
    // Built once, kept.
    EXPECT_EQ(effect.flatShader.program, flat);
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), effect.texturedShader.program);
    drawRect(0, 0, 80, 40, true);  // lands at y 100..140
    EXPECT_TRUE(pixelNear(20, 120, {255, 0, 255, 255}));
    EXPECT_TRUE(pixelNear(60, 120, kBlack));
    dumpFrame("gl_base_effect");
    glDeleteProgram(effect.flatShader.program);
    glDeleteProgram(effect.texturedShader.program);
}

// The engine draws correctly again after raw GL: the effect leaves the engine's state cache
// invalidated, so the engine's next frame sets its own program and texture again.
TEST_F(GLShaderTest, EngineDrawsAfterTheEffect) {
    const std::string file = tempPath("blue.png");
    ASSERT_TRUE(eng::testkit::writeSolidPng(file, 50, 50, {0, 0, 255, 255}));
    eng::Sprite* sprite = eng::Sprite::create(file);
    sprite->setPosition({25, 25});
    scene()->addChild(sprite);
    // The engine has to draw the sprite once before the effect, so that its cache already holds
    // the sprite's program and texture. Only then could a stale cache make the next frame skip
    // setting them.
    step();
    ASSERT_TRUE(pixelNear(25, 25, {0, 0, 255, 255}));

    GLKBaseEffect effect;
    effect.texture.enabled = true;
    effect.texture.name = halfTexture(255, 255, 255)->glName();
    effect.color[1] = 0;
    // Preparing is enough to replace the program and texture; nothing needs to be drawn. A sprite
    // drawn with what is left here would be tinted magenta with a transparent half, not blue.
    ASSERT_TRUE(effect.prepareToDraw());
    step();
    EXPECT_TRUE(pixelNear(25, 25, {0, 0, 255, 255}));
    // The 50 × 50 sprite centred on (25,25) reaches to 50, so this point near its corner proves
    // that the whole picture is back.
    EXPECT_TRUE(pixelNear(45, 45, {0, 0, 255, 255}));
    glDeleteProgram(effect.flatShader.program);
    glDeleteProgram(effect.texturedShader.program);
}

}  // namespace
