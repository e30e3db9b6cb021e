#pragma once

#include <cstdint>

#include "core/gl/GLKMath.h"
#include "core/gl/GLShader.h"

namespace Utils {

struct GLKEffectPropertyTexture {
    bool enabled = false;
    uint32_t name = 0;
};

// The projection and model-view matrices with their product, recomputed whenever either changed.
class GLKEffectPropertyTransform {
  public:
    GLKEffectPropertyTransform();
    virtual ~GLKEffectPropertyTransform() = default;

    // projectionMatrix × modelviewMatrix.
    GLKMatrix4 modelviewProjectionMatrix() const;

    GLKMatrix4 projectionMatrix;
    GLKMatrix4 modelviewMatrix;

  protected:
    mutable GLKMatrix4 mvpMatrix;
    mutable bool mvpValid = false;

  private:
    // The inputs the cached product was made from.
    mutable GLKMatrix4 mvpProjection_;
    mutable GLKMatrix4 mvpModelview_;
};

// Picks the flat or the textured program and loads its uniforms. Drawing itself (attribute
// arrays, glDrawArrays) is the caller's, followed by eng::GLState::invalidate().
class GLKBaseEffect : public GLKEffectPropertyTransform {
  public:
    GLKBaseEffect();
    ~GLKBaseEffect() override = default;

    // Builds the programs on first use (a program that failed is built again at the next call),
    // then uses the textured program when `texture.enabled`, the flat one otherwise. False, with
    // one log line, when the program needed cannot be built: nothing is in use then.
    bool prepareToDraw();

    GLKEffectPropertyTexture texture;
    float color[4] = {1, 1, 1, 1};
    GLFlatShader flatShader;
    GLFlatTexturedShader texturedShader;
};

}  // namespace Utils
