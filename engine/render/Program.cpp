/*
 * Compiles and links a pair of shaders into a reference-counted GL program with fixed attribute
 * locations. `create` runs `init`, which looks up the transform uniform and points the sampler at
 * unit 0 once; after that, drawing code only calls `setTransform` or `use`. Switching programs
 * goes through the GLState cache, so the cache has to be told when a program dies.
 */
#include "engine/render/Program.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GLState.h"

namespace eng {

namespace {

GLuint compile(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length includes the closing zero. With no log at all, one zero byte still
        // gives a valid empty string to print.
        std::vector<char> message(static_cast<size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, message.data());
        log("Program: %s shader does not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
            message.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

Program* Program::create(const std::string& vertexSource, const std::string& fragmentSource) {
    auto* p = new Program();
    if (!p->init(vertexSource, fragmentSource)) {
        // Nobody else holds a reference yet, so a plain delete is enough.
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool Program::init(const std::string& vertexSource, const std::string& fragmentSource) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Bound locations take effect at the next link, so these calls must come before
    // `glLinkProgram`.
    glBindAttribLocation(program_, GLState::ATTRIB_POSITION, "a_position");
    glBindAttribLocation(program_, GLState::ATTRIB_COLOR, "a_color");
    glBindAttribLocation(program_, GLState::ATTRIB_TEX_COORD, "a_texCoord");
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> message(static_cast<size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(program_, length, nullptr, message.data());
        log("Program: link failed: %s", message.data());
        glDeleteProgram(program_);
        // Zeroed so that the destructor doesn't delete the name a second time.
        program_ = 0;
        return false;
    }
    mvpLocation_ = glGetUniformLocation(program_, "u_mvp");
    GLint sampler = glGetUniformLocation(program_, "u_texture");
    // The location is -1 when the shaders don't use `u_texture`. The value is stored in the
    // program, so it's set only once.
    if (sampler >= 0) {
        GLState::useProgram(program_);
        glUniform1i(sampler, 0);
    }
    return true;
}

Program::~Program() {
    if (program_) {
        // GL may give the freed name to a new program, and a cache still holding it would skip the
        // call that makes the new one current.
        GLState::invalidate();
        glDeleteProgram(program_);
    }
}

void Program::use() const {
    GLState::useProgram(program_);
}

void Program::setTransform(const Mat4& mvp) const {
    // `glUniformMatrix4fv` writes to the current program, whichever that is, so this one must be
    // current first.
    use();
    if (mvpLocation_ >= 0) glUniformMatrix4fv(mvpLocation_, 1, GL_FALSE, mvp.m);
}

int Program::uniformLocation(const char* name) const {
    return glGetUniformLocation(program_, name);
}

}  // namespace eng
