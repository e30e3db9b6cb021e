#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Mat4.h"
#include "engine/base/Types.h"
#include "engine/render/ProgramCache.h"

namespace eng {

class Program;

// One vertex of the engine's triangle batches: position in world space, colour, texture
// coordinates (20 bytes, tightly packed).
struct V2F_C4B_T2F {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

struct FrameStats {
    uint32_t drawCalls = 0;
    uint32_t vertices = 0;
    // Window pixels covered by the triangles drawn, a pixel once per triangle over it; counted only
    // while `setCountsPixels` is on (benchmarks of overdraw), custom commands left out.
    double pixels = 0.0;
};

// The render queue. Nodes record commands while the scene is visited; `render` then executes
// them ordered by global z-order, ties in recording order. Consecutive triangle commands with the
// same program, texture and blend function go to the GPU as one draw call.
//
// Groups (`pushGroup`/`popGroup`) keep a run of commands together at one global z (clipping uses
// them). A capture (`beginCapture`/`endCapture`) records into a separate queue that its owner
// executes at once (render targets).
//
// Custom commands run at render time, after the batch before them is drawn, with the
// node's model-view transform; they may call GL directly (the buffer bindings are 0 when they
// start and the GL state cache is invalidated after them). They report what they draw with
// `addDrawStats`.
class Renderer {
  public:
    using CustomFunction = std::function<void(Renderer* renderer, const Mat4& modelView)>;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // ---- Recording ------------------------------------------------------------------------
    // Vertices in world space; indices relative to the first vertex. `texture` 0 = none.
    void addTriangles(float globalZ, Program* program, uint32_t texture, const BlendFunc& blend,
                      const V2F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                      size_t indexCount);
    // Quads of four vertices each: bottom-left, bottom-right, top-left, top-right.
    void addQuads(float globalZ, Program* program, uint32_t texture, const BlendFunc& blend,
                  const V2F_C4B_T2F* vertices, size_t quadCount);
    void addCustom(float globalZ, const Mat4& modelView, CustomFunction fn);
    void pushGroup(float globalZ);
    void popGroup();
    // Records into a fresh queue until `endCapture`, which answers it for `renderCapture`.
    void beginCapture();
    int endCapture();
    bool isCapturing() const { return recording_.size() > 1; }
    // Increasing number handed to each node as it draws (see Node::drawOrder).
    uint32_t nextDrawOrder() { return ++drawOrder_; }

    // ---- Culling --------------------------------------------------------------------------
    // Where what is recorded now can show, in world space: the screen for the frame, a render
    // target's area for its pass, narrowed by the clipping nodes being visited. Unbounded until
    // set (a capture starts unbounded). Nodes ask `isOutside` to skip drawing nothing would see.
    // With culling off (for tests comparing the two pictures) nothing is outside.
    void setCulling(bool on) { culling_ = on; }
    bool culling() const { return culling_; }
    // Replaces the current capture's area and any narrowing of it.
    void setVisibleRect(const Rect& world);
    // Narrows the area to its overlap with `world` until the matching pop.
    void pushVisibleRect(const Rect& world);
    void popVisibleRect();
    // The axis-aligned world bounds of `local` through `transform` lie wholly outside the area
    // (edges touching count as inside).
    bool isOutside(const Mat4& transform, const Rect& local) const;
    bool isOutside(const Rect& world) const;

    // ---- Executing ------------------------------------------------------------------------
    // Executes the main queue into the bound framebuffer, then drops every recorded command.
    void render();
    // Executes a finished capture now, into the bound framebuffer, with the current projection.
    void renderCapture(int capture);
    // Drops every recorded command (not while a capture is open).
    void clearCommands();
    // The immediate render some callers ask for after a render-target pass: passes already ran
    // at their end, so nothing is waiting.
    void flush() {}

    const Mat4& projection() const { return projection_; }
    void setProjection(const Mat4& projection) { projection_ = projection; }

    ProgramCache& programs() { return programs_; }
    Program* program(BuiltinProgram builtin) { return programs_.program(builtin); }
    Program* program(const std::string& name) { return programs_.program(name); }
    void buildPrograms() { programs_.buildBuiltins(); }

    // ---- Statistics -----------------------------------------------------------------------
    void addDrawStats(uint32_t drawCalls, uint32_t vertices);
    // Counted since the last `resetStats` (the director resets at the start of each frame).
    const FrameStats& stats() const { return stats_; }
    void resetStats() { stats_ = FrameStats(); }
    // Costs a clipping of every triangle drawn: off unless a benchmark asks.
    void setCountsPixels(bool on) { countsPixels_ = on; }

    // The stencil tests of the clipping nodes being drawn, innermost last (ClipNode keeps it;
    // a render-target pass starts with an empty one).
    struct StencilState {
        int ref;
        unsigned mask;
    };
    std::vector<StencilState>& stencilStack() { return stencilStack_; }

    // Frees GL objects (before the context goes away); they are made again on demand.
    void releaseGL();

  private:
    enum class Kind : uint8_t { TRIANGLES, CUSTOM, GROUP };
    struct Command {
        Kind kind;
        float globalZ;
        uint32_t index;
    };
    struct Triangles {
        Program* program;
        uint32_t texture;
        BlendFunc blend;
        uint32_t firstVertex, vertexCount, firstIndex, indexCount;
    };
    struct Custom {
        Mat4 modelView;
        CustomFunction fn;
    };

    // A command's place in the execution order: its global z, then its position in its queue.
    struct SortKey {
        float globalZ;
        uint32_t position;
    };

    std::vector<Command>& current() { return queues_[static_cast<size_t>(recording_.back())]; }
    int newQueue();
    void executeQueue(int queue);
    void flushBatch();
    void ensureBuffers();

    std::vector<std::vector<Command>> queues_;
    // One order buffer per nesting level of `executeQueue` (groups, passes inside custom commands),
    // kept across frames; a deque, so a deeper level never moves the buffers of the levels above.
    std::deque<std::vector<SortKey>> orders_;
    size_t executeDepth_ = 0;
    size_t queuesInUse_ = 1;
    std::vector<int> recording_;
    // One stack of visible areas per open capture (the main queue's first, then one per capture
    // level, kept for reuse); an empty stack is unbounded.
    std::vector<std::vector<Rect>> visibleRects_;
    size_t captureDepth_ = 0;
    bool culling_ = true;
    std::vector<Triangles> triangles_;
    std::vector<Custom> customs_;
    std::vector<V2F_C4B_T2F> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<uint16_t> quadIndices_;

    // The batch being gathered.
    std::vector<V2F_C4B_T2F> batchVertices_;
    std::vector<uint16_t> batchIndices_;
    Program* batchProgram_ = nullptr;
    uint32_t batchTexture_ = 0;
    BlendFunc batchBlend_;

    uint32_t vbo_ = 0, ibo_ = 0;
    Mat4 projection_;
    FrameStats stats_;
    bool countsPixels_ = false;
    uint32_t drawOrder_ = 0;
    std::vector<StencilState> stencilStack_;
    ProgramCache programs_;
};

}  // namespace eng
