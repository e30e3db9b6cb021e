/*
 * Turns a colour, an optional texture and two matrices into GL state ready for a draw call.
 * prepareToDraw() builds missing programs, selects one by texture.enabled and loads its uniforms,
 * taking the matrix from the cached product in the transform base class. The matrices are public,
 * so a stale product is found by comparing them with the copies it was made from.
 */
#include "core/gl/GLKBaseEffect.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/GLState.h"

namespace Utils {

namespace {
// Compares bytes, not numbers: 0.0 and -0.0 count as different, which only costs another
// multiplication, while a matrix holding NaN still matches its own copy.
bool sameMatrix(const GLKMatrix4& a, const GLKMatrix4& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}
}  // namespace

GLKEffectPropertyTransform::GLKEffectPropertyTransform()
    : projectionMatrix(GLKMatrixIdentity),
      modelviewMatrix(GLKMatrixIdentity),
      mvpMatrix(GLKMatrixIdentity),
      mvpProjection_(GLKMatrixIdentity),
      mvpModelview_(GLKMatrixIdentity) {}

GLKMatrix4 GLKEffectPropertyTransform::modelviewProjectionMatrix() const {
    if (!mvpValid || !sameMatrix(projectionMatrix, mvpProjection_) ||
        !sameMatrix(modelviewMatrix, mvpModelview_)) {
        mvpMatrix = GLKMatrix4Multiply(projectionMatrix, modelviewMatrix);
        mvpProjection_ = projectionMatrix;
        mvpModelview_ = modelviewMatrix;
        mvpValid = true;
    }
    return mvpMatrix;
}

GLKBaseEffect::GLKBaseEffect() {
    InitializeGLExtensions();
}

bool GLKBaseEffect::prepareToDraw() {
    // Both programs are attempted whichever is needed, so a failure of the other one is logged but
    // does not stop the draw.
    if (!flatShader.program && !flatShader.create()) eng::log("GLKBaseEffect: flat program failed to build");
    if (!texturedShader.program && !texturedShader.create())
        eng::log("GLKBaseEffect: textured program failed to build");

    GLuint program = 0;
    GLint colorLocation = -1, mvpLocation = -1;
    if (texture.enabled) {
        program = texturedShader.program;
        colorLocation = texturedShader.colorLocation;
        mvpLocation = texturedShader.mvpLocation;
    } else {
        program = flatShader.program;
        colorLocation = flatShader.colorLocation;
        mvpLocation = flatShader.mvpLocation;
    }
    if (!program) return false;

    // glUniform calls act on the program in use, so it is selected before any uniform is set.
    glUseProgram(program);
    if (texture.enabled) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture.name);
        // A sampler takes the index of a texture unit, 0 for GL_TEXTURE0, not a texture name.
        glUniform1i(texturedShader.samplerLocation, 0);
    }
    glUniform4fv(colorLocation, 1, color);
    const GLKMatrix4 mvp = modelviewProjectionMatrix();
    glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, mvp.m);
    // The engine's cache no longer knows the program and texture in use.
    eng::GLState::invalidate();
    return true;
}

}  // namespace Utils
