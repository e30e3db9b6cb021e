/*
 * Remembers a few pieces of GL state so that calls which would change nothing do not reach the
 * driver. The program, blend and bind functions compare with the cache, record the new value and
 * then call GL. The cache describes one context, so it is reset when a context begins, and it must
 * be invalidated after GL calls that change this state without going through here.
 */
#include "engine/render/GLState.h"

#include <GLES2/gl2.h>

namespace eng {
namespace GLState {

namespace {

// Marks a value as not known, so the first call after a reset goes through; 0 cannot serve, being
// a valid binding.
constexpr uint32_t kUnknown = 0xffffffffu;

struct Cache {
    uint32_t program = kUnknown;
    uint32_t blendSrc = kUnknown, blendDst = kUnknown;
    uint32_t blending = kUnknown;  // 0 off, 1 on
    uint32_t texture = kUnknown;
    uint32_t attribs = kUnknown;
    uint32_t arrayBuffer = kUnknown;
    uint32_t elementBuffer = kUnknown;
};

Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace

void useProgram(uint32_t program) {
    if (cache().program == program) return;
    cache().program = program;
    glUseProgram(program);
}

// GL_ONE with GL_ZERO simply overwrites the target, so blending is switched off for it. With
// GL_SRC_ALPHA, a source alpha of 0.5 over a transparent target stores 0.5, where using that
// factor for alpha too would store 0.25.
void blendFunc(uint32_t src, uint32_t dst) {
    const uint32_t blending = src == GL_ONE && dst == GL_ZERO ? 0 : 1;
    if (cache().blending != blending) {
        cache().blending = blending;
        if (blending) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
    }
    if (!blending) return;  // the factors wait for the next blend
    if (cache().blendSrc == src && cache().blendDst == dst) return;
    cache().blendSrc = src;
    cache().blendDst = dst;
    // Alpha composes "over" whatever the colour factors: a straight-alpha fill into a
    // transparent render target leaves its own alpha there, not alpha squared.
    glBlendFuncSeparate(src, dst, src == GL_SRC_ALPHA ? GL_ONE : src, dst);
}

void bindTexture2D(uint32_t texture) {
    if (cache().texture == texture) return;
    cache().texture = texture;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
}

void deleteTexture(uint32_t texture) {
    // Only the cache entry is dropped here. GL may hand out the same name again, and a stale entry
    // would make bindTexture2D skip a bind that is needed.
    if (cache().texture == texture) cache().texture = kUnknown;
}

void enableVertexAttribs(uint32_t flags) {
    uint32_t& current = cache().attribs;
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t bit = 1u << i;
        const bool want = (flags & bit) != 0;
        // Going from flags 7 to 3 touches attribute 2 alone; from the unknown state all three are
        // set.
        if (current != kUnknown && ((current & bit) != 0) == want) continue;
        if (want) {
            glEnableVertexAttribArray(i);
        } else {
            glDisableVertexAttribArray(i);
        }
    }
    current = flags;
}

void bindArrayBuffer(uint32_t buffer) {
    if (cache().arrayBuffer == buffer) return;
    cache().arrayBuffer = buffer;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

void bindElementBuffer(uint32_t buffer) {
    if (cache().elementBuffer == buffer) return;
    cache().elementBuffer = buffer;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
}

// These calls go to GL without a comparison. Blending is the only one the cache tracks, and the
// blend factors stay as they were.
void setDefaults() {
    glEnable(GL_BLEND);
    cache().blending = 1;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void invalidate() {
    cache() = Cache();
}

namespace {
uint32_t& generation() {
    static uint32_t value = 0;
    return value;
}
}  // namespace

// The new count lets a caller that stored the old one see that its GL names belong to an earlier
// context.
void beginContext() {
    ++generation();
    invalidate();
}

uint32_t contextGeneration() {
    return generation();
}

}  // namespace GLState
}  // namespace eng
