/*
 * Holds the GLSL sources of the built-in programs and keeps the linked programs alive, built-ins
 * by slot and added ones by name. A slot is filled at its first request, or ahead of time by
 * `buildBuiltins`; later requests return the stored pointer. The cache owns a reference to each
 * program, so `clear` has to run while the GL context still exists.
 */
#include "engine/render/ProgramCache.h"

#include "engine/base/Log.h"

namespace eng {

namespace {

// The renderer supplies two floats per position; GL fills in z = 0 and w = 1, so the matrix
// product also applies its translation.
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

// Fragment shaders have no default float precision in GLSL ES, so the varying must state one.
// `lowp` covers the 0 to 1 range of colours.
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

// Multiplies channel by channel: a texel of 0.5 under a vertex colour of 0.5 gives 0.25, and white
// leaves the texture unchanged.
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

// A new built-in needs a case here as well as its slot, or requests for it answer null. The result
// is autoreleased, so the caller must take a reference to keep it.
Program* ProgramCache::build(int slot) {
    switch (slot) {
        case POSITION_COLOR.slot:
            return Program::create(kVertexPositionColor, kFragmentColor);
        case POSITION_TEXTURE.slot:
            return Program::create(kVertexPositionTexture, kFragmentTexture);
        case POSITION_TEXTURE_COLOR.slot:
            return Program::create(kVertexPositionTextureColor, kFragmentTextureColor);
        default:
            return nullptr;
    }
}

Program* ProgramCache::program(BuiltinProgram builtin) {
    if (builtin.slot < 0 || builtin.slot >= BUILTIN_COUNT) return nullptr;
    RefPtr<Program>& slot = builtins_[builtin.slot];
    if (!slot) {
        // An added program of that name stands in for the built-in one.
        auto it = programs_.find(builtin.name);
        // If the build fails the slot stays null, and the next request compiles and logs again.
        slot = it != programs_.end() ? it->second.get() : build(builtin.slot);
    }
    return slot.get();
}

void ProgramCache::buildBuiltins() {
    for (const BuiltinProgram& b : {POSITION_COLOR, POSITION_TEXTURE, POSITION_TEXTURE_COLOR}) program(b);
}

Program* ProgramCache::program(const std::string& name) {
    // Built-in names go through their slots, so asking by name also builds a program that wasn't
    // built yet.
    for (const BuiltinProgram& b : {POSITION_COLOR, POSITION_TEXTURE, POSITION_TEXTURE_COLOR})
        if (name == b.name) return program(b);
    auto it = programs_.find(name);
    if (it != programs_.end()) return it->second.get();
    log("ProgramCache: no program named %s", name.c_str());
    return nullptr;
}

void ProgramCache::add(const std::string& name, Program* program) {
    if (!program) return;
    programs_[name] = program;
    // The slot is replaced too; otherwise draws that ask by slot would go on getting a program
    // built earlier.
    for (const BuiltinProgram& b : {POSITION_COLOR, POSITION_TEXTURE, POSITION_TEXTURE_COLOR})
        if (name == b.name) builtins_[b.slot] = program;
}

void ProgramCache::clear() {
    for (auto& slot : builtins_) slot = nullptr;
    programs_.clear();
}

}  // namespace eng
