#pragma once

#include <cstdint>

#include "engine/base/Types.h"

namespace eng {

// Remembers the GL state the engine set last, to skip redundant calls. Code that calls GL
// directly (shader helpers, custom commands) must call `invalidate()` afterwards, or set state
// only through these functions.
namespace GLState {

// Fixed vertex attribute locations of every engine program.
enum VertexAttrib : uint32_t {
    ATTRIB_POSITION = 0,
    ATTRIB_COLOR = 1,
    ATTRIB_TEX_COORD = 2,
};
enum VertexAttribFlag : uint32_t {
    VERTEX_ATTRIB_FLAG_NONE = 0,
    VERTEX_ATTRIB_FLAG_POSITION = 1u << ATTRIB_POSITION,
    VERTEX_ATTRIB_FLAG_COLOR = 1u << ATTRIB_COLOR,
    VERTEX_ATTRIB_FLAG_TEX_COORD = 1u << ATTRIB_TEX_COORD,
};

void useProgram(uint32_t program);
// BlendFunc::DISABLE (ONE, ZERO) switches blending off (a plain fill, cheaper than a blend that
// would replace anyway); any other function switches it back on. The alpha channel uses the same
// factors except that SRC_ALPHA becomes ONE, so destination alpha stays "source over".
void blendFunc(uint32_t src, uint32_t dst);
inline void blendFunc(const BlendFunc& f) {
    blendFunc(f.src, f.dst);
}
// Binds on texture unit 0.
void bindTexture2D(uint32_t texture);
// Forgets a texture about to be deleted.
void deleteTexture(uint32_t texture);
// Enables exactly the attributes in `flags`, disables the others.
void enableVertexAttribs(uint32_t flags);
void bindArrayBuffer(uint32_t buffer);
void bindElementBuffer(uint32_t buffer);
// The engine's default state: blending on, depth test and depth writes off, no stencil test.
void setDefaults();
void invalidate();
// A view's context was made current: every GL name of an earlier context died with it.
// GL objects keep the generation they were made in and leave a name of another one alone,
// which may now belong to a texture of the current context.
void beginContext();
uint32_t contextGeneration();

}  // namespace GLState

}  // namespace eng
