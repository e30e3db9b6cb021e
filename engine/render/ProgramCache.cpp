#include "engine/render/ProgramCache.h"

#include "engine/base/Log.h"

namespace eng {

namespace {

const char* kVertexPositionColor = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_mvp;
varying lowp vec4 v_color;
void main() {
    gl_Position = u_mvp * a_position;
    v_color = a_color;
}
)";

const char* kFragmentColor = R"(
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

const char* kVertexPositionTexture = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_mvp * a_position;
    v_texCoord = a_texCoord;
}
)";

const char* kFragmentTexture = R"(
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

const char* kVertexPositionTextureColor = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_mvp * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* kFragmentTextureColor = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

}  // namespace

ProgramCache::~ProgramCache() {
    clear();
}

Program* ProgramCache::program(const std::string& name) {
    auto it = programs_.find(name);
    if (it != programs_.end()) return it->second.get();
    Program* p = nullptr;
    if (name == POSITION_COLOR) {
        p = Program::create(kVertexPositionColor, kFragmentColor);
    } else if (name == POSITION_TEXTURE) {
        p = Program::create(kVertexPositionTexture, kFragmentTexture);
    } else if (name == POSITION_TEXTURE_COLOR) {
        p = Program::create(kVertexPositionTextureColor, kFragmentTextureColor);
    } else {
        log("ProgramCache: no program named %s", name.c_str());
        return nullptr;
    }
    if (!p) return nullptr;
    programs_[name] = p;
    return p;
}

void ProgramCache::add(const std::string& name, Program* program) {
    if (program) programs_[name] = program;
}

void ProgramCache::clear() {
    programs_.clear();
}

}  // namespace eng
