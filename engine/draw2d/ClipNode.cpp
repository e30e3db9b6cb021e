#include "engine/draw2d/ClipNode.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/draw2d/VectorNode.h"
#include "engine/render/Renderer.h"
#include "engine/render/WindowBox.h"

namespace eng {

namespace {

constexpr int kMaxLayers = 8;
constexpr float kFirst = std::numeric_limits<float>::lowest();
constexpr float kLast = std::numeric_limits<float>::max();

bool gBoundedClears = true;

// Clears `bit` where drawing inside `world` can have touched, through the renderer's projection
// and the current viewport: rounded outward with a pixel to spare, so no rasterised edge escapes.
// Without `world`, clears it everywhere. Whatever scissor an enclosing layout has set is kept for
// what follows but not applied here: the stencil was drawn within it, and clearing more is safe.
void clearBit(Renderer* r, const Rect* world, GLuint bit) {
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    GLint box[4] = {0, 0, 0, 0};
    if (scissored) glGetIntegerv(GL_SCISSOR_BOX, box);
    if (world) {
        const WindowBox b = windowBox(r->projection(), world->minX(), world->minY(), world->maxX(), world->maxY());
        const float lowX = static_cast<float>(b.viewport[0]), lowY = static_cast<float>(b.viewport[1]);
        const float highX = lowX + b.viewport[2], highY = lowY + b.viewport[3];
        const int left = static_cast<int>(std::max(lowX, std::floor(b.minX) - 1.0f));
        const int bottom = static_cast<int>(std::max(lowY, std::floor(b.minY) - 1.0f));
        const int right = static_cast<int>(std::min(highX, std::ceil(b.maxX) + 1.0f));
        const int top = static_cast<int>(std::min(highY, std::ceil(b.maxY) + 1.0f));
        if (right <= left || top <= bottom) return;
        glEnable(GL_SCISSOR_TEST);
        glScissor(left, bottom, right - left, top - bottom);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glStencilMask(bit);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    if (scissored) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(box[0], box[1], box[2], box[3]);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

// Applies the content test of the innermost clip (or switches the test off).
void applyContentTest(const std::vector<Renderer::StencilState>& stack) {
    if (stack.empty()) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    const Renderer::StencilState& s = stack.back();
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, s.ref, s.mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

}  // namespace

void ClipNode::setBoundedClears(bool on) {
    gBoundedClears = on;
}

ClipNode* ClipNode::create() {
    return createAutoreleased<ClipNode>();
}

ClipNode* ClipNode::create(Node* stencil) {
    auto* node = new ClipNode();
    if (!node->initWithStencil(stencil)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool ClipNode::init() {
    return initWithStencil(nullptr);
}

bool ClipNode::initWithStencil(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

ClipNode::~ClipNode() {
    if (stencil_) stencil_->release();
}

void ClipNode::setStencil(Node* stencil) {
    if (stencil == stencil_) return;
    if (stencil) stencil->retain();
    if (stencil_) {
        if (stencil_->isRunning()) stencil_->onExit();
        stencil_->release();
    }
    stencil_ = stencil;
    if (stencil_ && running_) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClipNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClipNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClipNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClipNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClipNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClipNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t flags) {
    if (!visible_) return;
    if (!stencil_ || !stencil_->isVisible()) {
        // No stencil geometry: nothing passes, unless inverted.
        if (inverted_) Node::visit(renderer, parentTransform, flags);
        return;
    }
    modelView_ = parentTransform * nodeToParentTransform();
    const bool inverted = inverted_;
    renderer->pushGroup(globalZOrder_);

    // Where the stencil can write, in world space, when it is plain vector geometry; an empty
    // rectangle when unknown. Each level's bit is zero outside the clips being drawn (frames and
    // passes start with a clear stencil), so a clip clears only what its stencil wrote, after use,
    // rather than the whole buffer before.
    auto* shape = dynamic_cast<VectorNode*>(stencil_);
    const bool plainShape = shape && shape->childrenCount() == 0;
    Rect written;
    if (plainShape && shape->triangleCount() > 0) {
        written = (modelView_ * shape->nodeToParentTransform()).transformBounds(shape->geometryBounds());
    }
    const bool bounded = gBoundedClears;
    // What step 3 zeroes: nothing (the old path, or nothing written), all (negative width) or a box.
    Rect toClear;
    if (bounded) toClear = plainShape ? written : Rect(0, 0, -1, -1);

    // 1. Mark this level's stencil bit where the stencil draws.
    renderer->addCustom(kFirst, modelView_, [bounded](Renderer* r, const Mat4&) {
        auto& stack = r->stencilStack();
        const int layer = static_cast<int>(stack.size());
        if (layer >= kMaxLayers) {
            log("ClipNode: more than %d nested clipping nodes; the inner ones do not clip", kMaxLayers);
            stack.push_back(stack.back());
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);  // the stencil itself never shows
            return;
        }
        const GLuint bit = 1u << layer;
        glEnable(GL_STENCIL_TEST);
        glStencilMask(bit);
        if (!bounded) {
            glClearStencil(0);
            glClear(GL_STENCIL_BUFFER_BIT);  // only this level's bit (the write mask)
        }
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
        glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
        stack.push_back({-1, 0});  // the content test is set in step 2
    });
    renderer->pushGroup(kFirst);
    stencil_->visit(renderer, modelView_, flags);
    renderer->popGroup();

    // 2. Draw content where this bit (and every enclosing level's bit) is set.
    renderer->addCustom(kFirst, modelView_, [inverted](Renderer* r, const Mat4&) {
        auto& stack = r->stencilStack();
        const int layer = static_cast<int>(stack.size()) - 1;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (layer >= kMaxLayers) {
            applyContentTest(stack);
            return;
        }
        const GLuint bit = 1u << layer;
        const GLuint lower = bit - 1;
        stack.back() = {static_cast<GLint>(inverted ? lower : (bit | lower)), bit | lower};
        applyContentTest(stack);
    });

    // Content shows only inside the stencil's geometry: where its bounds are known (plain vector
    // geometry, no children), nothing outside them needs drawing.
    const bool narrowed = !inverted && plainShape && shape->triangleCount() > 0;
    if (narrowed) renderer->pushVisibleRect(written);
    sortAllChildren();
    size_t i = 0;
    const size_t n = children_.size();
    for (; i < n && children_[i]->localZOrder() < 0; ++i) children_[i]->visit(renderer, modelView_, flags);
    drawOrder_ = renderer->nextDrawOrder();
    draw(renderer, modelView_, flags);
    for (; i < n; ++i) children_[i]->visit(renderer, modelView_, flags);
    if (narrowed) renderer->popVisibleRect();

    // 3. Back to the enclosing level's test.
    //    Then zero what this level wrote (all of it, for a stencil of unknown extent).
    renderer->addCustom(kLast, modelView_, [toClear](Renderer* r, const Mat4&) {
        auto& stack = r->stencilStack();
        const int layer = static_cast<int>(stack.size()) - 1;
        if (layer >= 0 && layer < kMaxLayers) {
            if (toClear.size.width < 0) {
                clearBit(r, nullptr, 1u << layer);
            } else if (toClear.size.width > 0 && toClear.size.height > 0) {
                clearBit(r, &toClear, 1u << layer);
            }
        }
        if (!stack.empty()) stack.pop_back();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        applyContentTest(stack);
    });
    renderer->popGroup();
}

}  // namespace eng
