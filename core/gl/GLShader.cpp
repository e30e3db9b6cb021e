/*
 * Compiles and links three small programs that draw in one colour: plain, masked by a texture's
 * alpha, or multiplied by a texture. Each create() hands two sources and an attribute table to
 * buildProgram(), which compiles, attaches, binds the attribute slots and links; create() then
 * looks up the uniform locations. A failure comes back as 0 after the objects made so far are
 * deleted. All of it needs a current GL context.
 */
#include "core/gl/GLShader.h"

#include <GLES2/gl2.h>

namespace Utils {

namespace {

// Nothing reads it: GL ES 2.0 needs no extension loading.
bool extensionsInitialized = false;

// The colour is a uniform, so the varying carries the same value to each fragment.
const char* const kFlatVertex = R"(
attribute vec4 aPosition;
uniform vec4 uColor;
uniform mat4 uMVPMatrix;
varying vec4 vColor;
void main() {
    gl_Position = uMVPMatrix * aPosition;
    vColor = uColor;
}
)";

// Fragment shaders in GL ES 2.0 have no default float precision, so without the precision line the
// varying would not compile.
const char* const kFlatFragment = R"(
precision mediump float;
varying vec4 vColor;
void main() {
    gl_FragColor = vColor;
}
)";

const char* const kFlatMaskVertex = R"(
attribute vec4 aPosition;
attribute vec2 aMaskTexCoord;
uniform vec4 uColor;
uniform mat4 uMVPMatrix;
varying vec4 vColor;
varying vec2 vMaskTexCoord;
void main() {
    vMaskTexCoord = aMaskTexCoord;
    gl_Position = uMVPMatrix * aPosition;
    vColor = uColor;
}
)";

// The mask's alpha multiplies all four components, not alpha alone: at 0.5, the colour (1, 1, 1,
// 1) becomes (0.5, 0.5, 0.5, 0.5). The result is therefore premultiplied whenever uColor is.
const char* const kFlatMaskFragment = R"(
precision mediump float;
uniform sampler2D uMaskSampler;
varying vec4 vColor;
varying vec2 vMaskTexCoord;
void main() {
    gl_FragColor = vColor * texture2D(uMaskSampler, vMaskTexCoord).a;
}
)";

const char* const kFlatTexturedVertex = R"(
attribute vec4 aPosition;
attribute vec2 aTexCoord;
uniform vec4 uColor;
uniform mat4 uMVPMatrix;
varying vec4 vColor;
varying vec2 vTexCoord;
void main() {
    vTexCoord = aTexCoord;
    gl_Position = uMVPMatrix * aPosition;
    vColor = uColor;
}
)";

// A product by component: white leaves the texel as it is, and (1, 1, 1, 0.5) halves only its
// alpha.
const char* const kFlatTexturedFragment = R"(
precision mediump float;
uniform sampler2D uSampler;
varying vec4 vColor;
varying vec2 vTexCoord;
void main() {
    gl_FragColor = texture2D(uSampler, vTexCoord) * vColor;
}
)";

// Ties an attribute name to a fixed slot, so callers can set up vertex arrays by number without
// querying the program.
struct Attribute {
    GLuint location;
    const char* name;
};

// Builds, binds the attributes and links; 0 on any failure.
GLuint buildProgram(const char* vertex, const char* fragment, const Attribute* attributes, int count) {
    CheckGLErrors();
    const GLuint program = GLShader::createProgram(vertex, fragment);
    if (!program) return 0;
    // Bindings take effect at the next link, so they must come before linkProgram().
    for (int i = 0; i < count; ++i) glBindAttribLocation(program, attributes[i].location, attributes[i].name);
    // A program that failed to link is deleted: its name is not kept.
    if (!GLShader::linkProgram(program)) return 0;
    return program;
}

}  // namespace

namespace GLShader {

uint32_t loadShader(uint32_t type, const char* source) {
    const GLuint shader = glCreateShader(type);
    if (!shader) {
        CheckGLErrors();
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    CheckGLErrors();
    glCompileShader(shader);
    CheckGLErrors();
    GLint compiled = 0;
    // glCompileShader returns nothing; the outcome has to be asked for. A shader that did not
    // compile is deleted here, so the caller owns only a non-zero result.
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool linkProgram(uint32_t program) {
    CheckGLErrors();
    glLinkProgram(program);
    CheckGLErrors();
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) return true;
    glDeleteProgram(program);
    return false;
}

uint32_t createProgram(const char* vertexSource, const char* fragmentSource) {
    CheckGLErrors();
    const GLuint vertex = loadShader(GL_VERTEX_SHADER, vertexSource);
    if (!vertex) return 0;
    const GLuint fragment = loadShader(GL_FRAGMENT_SHADER, fragmentSource);
    if (!fragment) {
        // No program exists yet to free the vertex shader, so this exit deletes it by hand.
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    if (!program) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return 0;
    }
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Flagged for deletion now, freed with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    CheckGLErrors();
    return program;
}

}  // namespace GLShader

// The program field is overwritten without deleting an earlier program; prepareToDraw() calls this
// only while the field is 0.
bool GLFlatShader::create() {
    const Attribute attributes[] = {{0, "aPosition"}};
    program = buildProgram(kFlatVertex, kFlatFragment, attributes, 1);
    if (!program) return false;
    // Uniform locations are assigned by linking, so they are read only after buildProgram()
    // succeeds. After a failure the location fields keep their old values.
    mvpLocation = glGetUniformLocation(program, "uMVPMatrix");
    colorLocation = glGetUniformLocation(program, "uColor");
    return true;
}

bool GLFlatMaskShader::create() {
    // Position in slot 0 and texture coordinates in slot 1, the same layout as
    // GLFlatTexturedShader, so one vertex setup serves both.
    const Attribute attributes[] = {{0, "aPosition"}, {1, "aMaskTexCoord"}};
    program = buildProgram(kFlatMaskVertex, kFlatMaskFragment, attributes, 2);
    if (!program) return false;
    mvpLocation = glGetUniformLocation(program, "uMVPMatrix");
    colorLocation = glGetUniformLocation(program, "uColor");
    maskSamplerLocation = glGetUniformLocation(program, "uMaskSampler");
    return true;
}

bool GLFlatTexturedShader::create() {
    const Attribute attributes[] = {{0, "aPosition"}, {1, "aTexCoord"}};
    program = buildProgram(kFlatTexturedVertex, kFlatTexturedFragment, attributes, 2);
    if (!program) return false;
    mvpLocation = glGetUniformLocation(program, "uMVPMatrix");
    colorLocation = glGetUniformLocation(program, "uColor");
    // prepareToDraw() points this sampler at texture unit 0.
    samplerLocation = glGetUniformLocation(program, "uSampler");
    return true;
}

// Each glGetError call takes one recorded error away, so it is repeated until none is left. The
// errors are discarded, neither logged nor returned.
void CheckGLErrors(bool) {
    // Bounded: without a current context glGetError may keep answering an error.
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

void InitializeGLExtensions() {
    extensionsInitialized = true;
}

}  // namespace Utils
