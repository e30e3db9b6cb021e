#include "engine/draw2d/ClipNode.h"

#include <GLES2/gl2.h>

#include <limits>

#include "engine/base/Log.h"
#include "engine/draw2d/VectorNode.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {

constexpr int kMaxLayers = 8;
constexpr float kFirst = std::numeric_limits<float>::lowest();
constexpr float kLast = std::numeric_limits<float>::max();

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

    // 1. Mark this level's stencil bit where the stencil draws.
    renderer->addCustom(kFirst, modelView_, [](Renderer* r, const Mat4&) {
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
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);  // only this level's bit (the write mask)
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
    auto* shape = dynamic_cast<VectorNode*>(stencil_);
    const bool narrowed = !inverted && shape && shape->childrenCount() == 0 && shape->triangleCount() > 0;
    if (narrowed) {
        const Mat4 stencilTransform = modelView_ * shape->nodeToParentTransform();
        renderer->pushVisibleRect(stencilTransform.transformBounds(shape->geometryBounds()));
    }
    sortAllChildren();
    size_t i = 0;
    const size_t n = children_.size();
    for (; i < n && children_[i]->localZOrder() < 0; ++i) children_[i]->visit(renderer, modelView_, flags);
    drawOrder_ = renderer->nextDrawOrder();
    draw(renderer, modelView_, flags);
    for (; i < n; ++i) children_[i]->visit(renderer, modelView_, flags);
    if (narrowed) renderer->popVisibleRect();

    // 3. Back to the enclosing level's test.
    renderer->addCustom(kLast, modelView_, [](Renderer* r, const Mat4&) {
        auto& stack = r->stencilStack();
        if (!stack.empty()) stack.pop_back();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        applyContentTest(stack);
    });
    renderer->popGroup();
}

}  // namespace eng
