#pragma once

#include "engine/core/Node.h"

namespace eng {

// Shows its children only where its stencil node draws geometry (or, inverted, only where it
// does not). The stencil is drawn every frame, so geometry added to it later takes effect; it is
// placed like a child of the clipping node (its own position, anchor and size apply) but is not
// one of `children()` and its colour never shows.
//
// Works nested (up to 8 levels: one stencil bit each; content shows where all enclosing stencils
// hold geometry) and inside render targets made with a depth-stencil format. Without a stencil
// node nothing shows (everything, when inverted).
class ClipNode : public Node {
  public:
    static ClipNode* create();
    static ClipNode* create(Node* stencil);

    bool init() override;
    virtual bool initWithStencil(Node* stencil);

    Node* stencil() const { return stencil_; }
    // Retained.
    virtual void setStencil(Node* stencil);
    bool isInverted() const { return inverted_; }
    void setInverted(bool inverted) { inverted_ = inverted; }

    // On (the default), each clip zeroes after use only the stencil pixels it wrote; off, it
    // clears its bit over the whole buffer before drawing (for tests comparing the two).
    static void setBoundedClears(bool on);

    ~ClipNode() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    using Node::visit;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

  private:
    Node* stencil_ = nullptr;
    bool inverted_ = false;
};

}  // namespace eng
