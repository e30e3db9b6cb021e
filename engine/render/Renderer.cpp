/*
 * Collects draw commands during a frame and plays them back in `globalZ` order, merging neighbours
 * that share program, texture and blend into one draw call. Commands are small entries in queues
 * that index shared lists of triangles, vertices and custom functions. Queue 0 is the main one;
 * groups are queues run from a command in their parent, while captures are run on request by
 * `renderCapture`. `recording_` is the stack of open queues. All playback shares one pending
 * batch, which must be flushed before the projection, the framebuffer or GL state outside the
 * batch changes.
 */
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>

#include "engine/base/Log.h"
#include "engine/render/CoveredPixels.h"
#include "engine/render/GLState.h"
#include "engine/render/Program.h"

namespace eng {

namespace {
// With at most 65535 vertices the highest index is 65534, so every index in a batch fits 16 bits.
constexpr size_t kMaxBatchVertices = 65535;
}

Renderer::Renderer() {
    // Queue 0 sits at the bottom of the recording stack and is never popped. The first list of
    // visible rectangles belongs to recording outside any capture.
    queues_.resize(1);
    recording_.push_back(0);
    visibleRects_.resize(1);
    // Room for a busy screen's frame from the start: a frame with more commands than any before
    // it would otherwise grow these lists in the middle of play.
    constexpr size_t kCommands = 4096, kVertices = 16384, kIndices = 2 * kVertices;
    queues_[0].reserve(kCommands);
    triangles_.reserve(kCommands);
    orders_.emplace_back().reserve(kCommands);
    vertices_.reserve(kVertices);
    indices_.reserve(kIndices);
    batchVertices_.reserve(kVertices);
    batchIndices_.reserve(kIndices);
}

Renderer::~Renderer() = default;

int Renderer::newQueue() {
    // Queues from earlier frames are reused with the storage they have. Growing the list can move
    // it, so a reference to a queue must not be held across this call.
    if (queuesInUse_ == queues_.size()) queues_.emplace_back();
    queues_[queuesInUse_].clear();
    return static_cast<int>(queuesInUse_++);
}

void Renderer::addTriangles(float globalZ, Program* program, uint32_t texture, const BlendFunc& blend,
                            const V2F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                            size_t indexCount) {
    if (!program || vertexCount == 0 || indexCount == 0) return;
    if (vertexCount > kMaxBatchVertices) {
        log("Renderer: %zu vertices in one command (at most %zu)", vertexCount, kMaxBatchVertices);
        return;
    }
    // Offsets are taken before the data is appended: with 100 vertices stored, this command starts
    // at vertex 100. Its indices stay relative to its own first vertex until `executeQueue`
    // rebases them.
    Triangles t{program,
                texture,
                blend,
                static_cast<uint32_t>(vertices_.size()),
                static_cast<uint32_t>(vertexCount),
                static_cast<uint32_t>(indices_.size()),
                static_cast<uint32_t>(indexCount)};
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    indices_.insert(indices_.end(), indices, indices + indexCount);
    current().push_back({Kind::TRIANGLES, globalZ, static_cast<uint32_t>(triangles_.size())});
    triangles_.push_back(t);
}

void Renderer::addQuads(float globalZ, Program* program, uint32_t texture, const BlendFunc& blend,
                        const V2F_C4B_T2F* vertices, size_t quadCount) {
    if (quadCount == 0) return;
    // Split so that no command exceeds the 16-bit index range.
    const size_t maxQuads = kMaxBatchVertices / 4;
    // 65535 / 4 allows 16383 quads in a command, so 20000 quads become commands of 16383 and 3617.
    while (quadCount > 0) {
        const size_t n = std::min(quadCount, maxQuads);
        // One shared index pattern, grown on demand (no allocation per sprite).
        for (size_t q = quadIndices_.size() / 6; q < n; ++q) {
            const auto base = static_cast<uint16_t>(q * 4);
            const uint16_t quad[6] = {base,
                                      static_cast<uint16_t>(base + 1),
                                      static_cast<uint16_t>(base + 2),
                                      static_cast<uint16_t>(base + 2),
                                      static_cast<uint16_t>(base + 1),
                                      static_cast<uint16_t>(base + 3)};
            quadIndices_.insert(quadIndices_.end(), quad, quad + 6);
        }
        addTriangles(globalZ, program, texture, blend, vertices, n * 4, quadIndices_.data(), n * 6);
        vertices += n * 4;
        quadCount -= n;
    }
}

void Renderer::addCustom(float globalZ, const Mat4& modelView, CustomFunction fn) {
    if (!fn) return;
    // The function runs only at playback, so whatever it captures must stay valid until then.
    current().push_back({Kind::CUSTOM, globalZ, static_cast<uint32_t>(customs_.size())});
    customs_.push_back({modelView, std::move(fn)});
}

void Renderer::pushGroup(float globalZ) {
    int q = newQueue();
    // The command goes into the parent queue before the new queue becomes the recording one. The
    // other way round, the group would contain itself and playback would never end.
    current().push_back({Kind::GROUP, globalZ, static_cast<uint32_t>(q)});
    recording_.push_back(q);
}

void Renderer::popGroup() {
    if (recording_.size() > 1) recording_.pop_back();
}

// No command points to a capture's queue, so it's drawn only if the number from `endCapture` is
// passed to `renderCapture`. The new depth starts without a visible rectangle, which means nothing
// is culled until one is set.
void Renderer::beginCapture() {
    recording_.push_back(newQueue());
    ++captureDepth_;
    if (visibleRects_.size() <= captureDepth_) visibleRects_.resize(captureDepth_ + 1);
    visibleRects_[captureDepth_].clear();
}

int Renderer::endCapture() {
    // With only the main queue left there is nothing to close, and `renderCapture` ignores the -1.
    // Groups opened inside a capture must be popped first, since both share this stack.
    if (recording_.size() <= 1) return -1;
    int q = recording_.back();
    recording_.pop_back();
    if (captureDepth_ > 0) --captureDepth_;
    return q;
}

// ---- Culling ------------------------------------------------------------------------------------

void Renderer::setVisibleRect(const Rect& world) {
    std::vector<Rect>& stack = visibleRects_[captureDepth_];
    stack.clear();
    stack.push_back(world);
}

void Renderer::pushVisibleRect(const Rect& world) {
    std::vector<Rect>& stack = visibleRects_[captureDepth_];
    if (stack.empty()) {
        stack.push_back(world);
        return;
    }
    const Rect& outer = stack.back();
    // The overlap of both areas: 0 to 100 with 80 to 150 leaves 80 to 100. The edges are copied
    // out because the push below may move the storage `outer` refers to.
    const float x0 = std::max(outer.minX(), world.minX()), y0 = std::max(outer.minY(), world.minY());
    const float x1 = std::min(outer.maxX(), world.maxX()), y1 = std::min(outer.maxY(), world.maxY());
    // Disjoint areas leave an empty one (at most a point still touches it).
    stack.push_back(Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)));
}

void Renderer::popVisibleRect() {
    std::vector<Rect>& stack = visibleRects_[captureDepth_];
    if (!stack.empty()) stack.pop_back();
}

bool Renderer::isOutside(const Rect& world) const {
    if (!culling_) return false;
    const std::vector<Rect>& stack = visibleRects_[captureDepth_];
    // Without a visible rectangle nothing counts as outside, so the node is drawn.
    return !stack.empty() && !stack.back().intersectsRect(world);
}

bool Renderer::isOutside(const Mat4& transform, const Rect& local) const {
    // Checked here as well, to avoid transforming the bounds when the answer is already known.
    if (!culling_ || visibleRects_[captureDepth_].empty()) return false;
    return isOutside(transform.transformBounds(local));
}

void Renderer::render() {
    executeQueue(0);
    clearCommands();
}

void Renderer::renderCapture(int capture) {
    // Refuses the main queue, the -1 of a failed `endCapture`, and numbers no longer in use after
    // `clearCommands`.
    if (capture <= 0 || static_cast<size_t>(capture) >= queuesInUse_) return;
    executeQueue(capture);
    // Its storage is reclaimed with the frame's commands: the main queue may be half recorded.
    queues_[static_cast<size_t>(capture)].clear();
}

void Renderer::clearCommands() {
    // An open capture's commands index the shared lists, so emptying these now would leave the
    // indices pointing at nothing.
    if (isCapturing()) return;
    queues_[0].clear();
    // Hands every queue but the main one back for reuse; `newQueue` empties each as it takes it.
    queuesInUse_ = 1;
    triangles_.clear();
    customs_.clear();
    vertices_.clear();
    indices_.clear();
    drawOrder_ = 0;
}

void Renderer::executeQueue(int queue) {
    // The order is taken once: commands recorded while this queue runs (a render-target pass inside
    // a custom command) go to queues of their own, and any added here are not run. Positions, not
    // references: recording may move the queue's storage.
    const auto q = static_cast<size_t>(queue);
    // Each nesting level has its own order list, so a group or nested pass doesn't overwrite the
    // one its caller is still walking.
    if (executeDepth_ == orders_.size()) orders_.emplace_back();
    std::vector<SortKey>& order = orders_[executeDepth_++];
    order.clear();
    const std::vector<Command>& commands = queues_[q];
    bool sorted = true;
    // Usually commands are compared only with their neighbour and the sort is skipped if none is
    // out of place. For `globalZ` 0, 1, 0 the third entry breaks the order, and playback takes
    // positions 0, 2, 1.
    for (size_t i = 0; i < commands.size(); ++i) {
        order.push_back({commands[i].globalZ, static_cast<uint32_t>(i)});
        if (i > 0 && commands[i].globalZ < commands[i - 1].globalZ) sorted = false;
    }
    // Ties keep their recording order through the position, so the sort needs no scratch memory.
    if (!sorted) {
        std::sort(order.begin(), order.end(), [](const SortKey& a, const SortKey& b) {
            return a.globalZ != b.globalZ ? a.globalZ < b.globalZ : a.position < b.position;
        });
    }
    for (size_t k = 0; k < order.size(); ++k) {
        // Copied, because running a command may record others and move the queue's storage.
        const Command c = queues_[q][order[k].position];
        switch (c.kind) {
            case Kind::TRIANGLES: {
                const Triangles t = triangles_[c.index];
                const bool compatible = t.program == batchProgram_ && t.texture == batchTexture_ &&
                                        t.blend == batchBlend_ &&
                                        batchVertices_.size() + t.vertexCount <= kMaxBatchVertices;
                // The first command always comes here, as `batchProgram_` is null then; that flush
                // draws nothing.
                if (!compatible) flushBatch();
                batchProgram_ = t.program;
                batchTexture_ = t.texture;
                batchBlend_ = t.blend;
                const auto base = static_cast<uint16_t>(batchVertices_.size());
                batchVertices_.insert(batchVertices_.end(), vertices_.begin() + t.firstVertex,
                                      vertices_.begin() + t.firstVertex + t.vertexCount);
                for (uint32_t i = 0; i < t.indexCount; ++i) {
                    // Shifts the command's indices to where its vertices landed: after 8 vertices
                    // in the batch, index 2 becomes 10.
                    batchIndices_.push_back(static_cast<uint16_t>(base + indices_[t.firstIndex + i]));
                }
                break;
            }
            case Kind::CUSTOM: {
                // Drawn first to keep the order, and because the function may run a render-target
                // pass that uses the same batch lists with another projection and framebuffer.
                flushBatch();
                // With no buffers bound, the function can pass GL plain memory pointers, which
                // would otherwise be taken as offsets into a buffer.
                GLState::bindArrayBuffer(0);
                GLState::bindElementBuffer(0);
                glEnable(GL_BLEND);  // an opaque batch may have switched it off
                // Taken out: each command runs once, and the function may record commands and
                // grow the list under it.
                CustomFunction fn = std::move(customs_[c.index].fn);
                const Mat4 modelView = customs_[c.index].modelView;
                fn(this, modelView);
                // The function may have called GL directly, so the remembered state can't be
                // relied on.
                GLState::invalidate();
                break;
            }
            case Kind::GROUP:
                // `globalZ` orders commands only within their queue: a command of 5 in a group of
                // 0 still draws before a neighbour of 1 outside it. Batches don't cross the
                // group's borders either, so one like-textured sprite before, inside and after a
                // group costs three draw calls.
                flushBatch();
                executeQueue(static_cast<int>(c.index));
                break;
        }
    }
    // Nothing stays pending on return, so the caller is free to change the projection or
    // framebuffer.
    flushBatch();
    --executeDepth_;
}

void Renderer::ensureBuffers() {
    if (!vbo_) glGenBuffers(1, &vbo_);
    if (!ibo_) glGenBuffers(1, &ibo_);
}

void Renderer::flushBatch() {
    if (batchIndices_.empty() || !batchProgram_) {
        batchVertices_.clear();
        batchIndices_.clear();
        batchProgram_ = nullptr;
        return;
    }
    ensureBuffers();
    // Only the projection is applied here, so vertices must already be in world space when they
    // are added.
    batchProgram_->setTransform(projection_);
    if (batchTexture_) GLState::bindTexture2D(batchTexture_);
    GLState::blendFunc(batchBlend_);
    // `glVertexAttribPointer` records the buffer bound at the time of the call, so the binding has
    // to precede the pointers below, which are byte offsets into it.
    GLState::bindArrayBuffer(vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchVertices_.size() * sizeof(V2F_C4B_T2F)),
                 batchVertices_.data(), GL_STREAM_DRAW);
    GLState::bindElementBuffer(ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchIndices_.size() * sizeof(uint16_t)),
                 batchIndices_.data(), GL_STREAM_DRAW);
    GLState::enableVertexAttribs(GLState::VERTEX_ATTRIB_FLAG_POSITION | GLState::VERTEX_ATTRIB_FLAG_COLOR |
                                 GLState::VERTEX_ATTRIB_FLAG_TEX_COORD);
    const auto stride = static_cast<GLsizei>(sizeof(V2F_C4B_T2F));
    glVertexAttribPointer(GLState::ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, position)));
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(GLState::ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, color)));
    glVertexAttribPointer(GLState::ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, texCoord)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batchIndices_.size()), GL_UNSIGNED_SHORT, nullptr);
    addDrawStats(1, static_cast<uint32_t>(batchVertices_.size()));
    // Reading state back from GL can be slow, so the viewport is fetched only while pixels are
    // being counted.
    if (countsPixels_) {
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        stats_.pixels += coveredPixels(projection_, viewport[2], viewport[3], batchVertices_.data(),
                                       batchIndices_.data(), batchIndices_.size());
    }
    batchVertices_.clear();
    batchIndices_.clear();
    // A null program matches no command, so the next one starts a new batch.
    batchProgram_ = nullptr;
}

void Renderer::addDrawStats(uint32_t drawCalls, uint32_t vertices) {
    stats_.drawCalls += drawCalls;
    stats_.vertices += vertices;
}

// Must run while the context is current, as it deletes GL objects. With the buffer names back at
// 0, `ensureBuffers` makes new ones at the next draw, and the cache forgets names that GL may hand
// out again.
void Renderer::releaseGL() {
    clearCommands();
    programs_.clear();
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    vbo_ = ibo_ = 0;
    GLState::invalidate();
}

}  // namespace eng
