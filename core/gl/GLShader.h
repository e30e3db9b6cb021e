#pragma once

#include <cstdint>

// Small GL ES 2.0 programs called with raw GL, apart from the engine's renderer. The engine
// caches GL state: whoever draws with these must call eng::GLState::invalidate() afterwards.
namespace Utils {

// A GL object name; the destructor does not delete the object.
struct NullableOpenGLName {
    explicit NullableOpenGLName(uint32_t n = 0) : name(n) {}
    ~NullableOpenGLName() = default;
    uint32_t name;
};

namespace GLShader {
// Compiled shader of `type` (GL_VERTEX_SHADER, GL_FRAGMENT_SHADER), or 0.
uint32_t loadShader(uint32_t type, const char* source);
// False (and the program deleted) when it does not link.
bool linkProgram(uint32_t program);
// A program with both shaders attached, not yet linked; 0 when a step fails.
uint32_t createProgram(const char* vertexSource, const char* fragmentSource);
}  // namespace GLShader

// A flat colour: attribute 0 "aPosition"; uniforms "uMVPMatrix" and "uColor".
struct GLFlatShader {
    // False when the program cannot be built; `program` is then 0.
    bool create();
    uint32_t program = 0;
    int32_t mvpLocation = 0;
    int32_t colorLocation = 0;
};

// The colour times the alpha of a mask texture: attribute 1 "aMaskTexCoord", sampler "uMaskSampler".
struct GLFlatMaskShader {
    bool create();
    uint32_t program = 0;
    int32_t mvpLocation = 0;
    int32_t colorLocation = 0;
    int32_t maskSamplerLocation = 0;
};

// A texture tinted by the colour: attribute 1 "aTexCoord", sampler "uSampler".
struct GLFlatTexturedShader {
    bool create();
    uint32_t program = 0;
    int32_t mvpLocation = 0;
    int32_t colorLocation = 0;
    int32_t samplerLocation = 0;
};

// Drains the GL error queue; the flag is not read.
void CheckGLErrors(bool flag = false);
// Records that it ran; nothing else is needed on GL ES 2.0.
void InitializeGLExtensions();

}  // namespace Utils
