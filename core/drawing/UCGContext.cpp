/*
 * Sets up a drawing node under a parent and keeps the colours, alpha, line width, image transform
 * and path that drawing calls read. Drawing asks getDrawable for its target, which is the context
 * itself until createClipper has built a clip node with a stencil and a clipped child. The free
 * functions mostly change one piece of this state and ignore a null context. State changes affect
 * later drawing only, because geometry is added at the moment of each call.
 */
#include "core/drawing/UCGContext.h"

#include "engine/core/Node.h"
#include "engine/draw2d/ClipNode.h"

#include <new>

namespace Utils {

UCGContext* UCGContext::createWithParent(eng::Node* parent) {
    UCGContext* context = new (std::nothrow) UCGContext();
    if (!context) return nullptr;
    if (!context->initWithParent(parent)) {
        // A direct delete works because initWithParent can fail only before it attaches the node
        // to the parent.
        delete context;
        return nullptr;
    }
    // Gives up the creation count, so a caller that keeps the context must hold its own reference,
    // as UIGraphicsGetCurrentContext does.
    context->autorelease();
    return context;
}

bool UCGContext::init() {
    return eng::VectorNode::init();
}

bool UCGContext::initWithParent(eng::Node* parent) {
    if (!eng::VectorNode::init()) return false;
    if (parent) parent->addChild(this, 0);
    translation = {0, 0};
    scale = {1, 1};
    rotation = 0.0f;
    eng::Size size = parent ? parent->contentSize() : eng::Size();
    setContentSize(size);
    // The flipped rectangles read this copy of the content height, while image placement reads the
    // content size itself. Resize through setSize to keep the two equal.
    height = size.height;
    setAnchorPoint({0, 0});
    return true;
}

void UCGContext::setSize(eng::Size size) {
    setContentSize(size);
    height = size.height;
}

eng::Color4F UCGContext::getFillColour() const {
    // The stored colour is left alone, so repeated reads do not compound: alpha 0.5 under a global
    // 0.5 gives 0.25 each time.
    return {fillColour.r, fillColour.g, fillColour.b, fillColour.a * alpha};
}

eng::Color4F UCGContext::getStrokeColour() const {
    return {strokeColour.r, strokeColour.g, strokeColour.b, strokeColour.a * alpha};
}

void UCGContext::saveState() {
    // The line width, the current path and the clip are not part of the saved state.
    savedTranslation = translation;
    savedScale = scale;
    savedRotation = rotation;
    savedFillColour = fillColour;
    savedStrokeColour = strokeColour;
    savedAlpha = alpha;
    hasSavedState_ = true;
}

void UCGContext::restoreState() {
    // The empty slot holds zero scale and zero alpha: restoring it would hide all later drawing.
    if (!hasSavedState_) return;
    // The slot stays filled, so several restores after one save return to the same state.
    translation = savedTranslation;
    scale = savedScale;
    rotation = savedRotation;
    fillColour = savedFillColour;
    strokeColour = savedStrokeColour;
    alpha = savedAlpha;
}

eng::VectorNode* UCGContext::getDrawable() {
    // Tested at each drawing call, so geometry added before the clip existed stays on the context,
    // unclipped.
    return clipped ? clipped : this;
}

void UCGContext::createClipper() {
    if (clipper) return;
    eng::ClipNode* clip = eng::ClipNode::create();
    eng::VectorNode* stencilNode = eng::VectorNode::create(2.0f);
    eng::VectorNode* clippedNode = eng::VectorNode::create(2.0f);
    // The members are set only after all three nodes exist. On failure they stay null, drawing
    // continues on the context, and the next call tries again.
    if (!clip || !stencilNode || !clippedNode) return;
    addChild(clip, 0);
    clip->setStencil(stencilNode);
    clip->addChild(clippedNode, 0);
    clipper = clip;
    stencil = stencilNode;
    clipped = clippedNode;
}

eng::ClipNode* UCGContext::getClipper() {
    createClipper();
    return clipper;
}

eng::VectorNode* UCGContext::getClipped() {
    createClipper();
    return clipped;
}

eng::VectorNode* UCGContext::getStencil() {
    createClipper();
    return stencil;
}

ForwardRefPtr<UCGContext> UIGraphicsGetCurrentContext(eng::Node* node) {
    return ForwardRefPtr<UCGContext>(UCGContext::createWithParent(node));
}

void UIGraphicsPushContext(UCGContext*) {}
void UIGraphicsPopContext() {}

void UCGContextSaveGState(UCGContext* context) {
    if (context) context->saveState();
}

void UCGContextRestoreGState(UCGContext* context) {
    if (context) context->restoreState();
}

void UCGContextSetAlpha(UCGContext* context, float alpha) {
    if (context) context->alpha = alpha;
}

void UCGContextSetFillColorWithColor(UCGContext* context, const eng::Color4F& colour) {
    if (context) context->fillColour = colour;
}

void UCGContextSetStrokeColorWithColor(UCGContext* context, const eng::Color4F& colour) {
    if (context) context->strokeColour = colour;
}

void UCGContextSetLineWidth(UCGContext* context, float width) {
    if (!context) return;
    // The strokes in the drawing functions read this field. The node's own width is set on the
    // current drawable only, so a clipped node made later does not get it from this call.
    context->lineWidth = width;
    context->getDrawable()->setLineWidth(width);
}

void UCGContextRotateCTM(UCGContext* context, float angle) {
    if (context) context->rotation += angle;
}

void UCGContextScaleCTM(UCGContext* context, float sx, float sy) {
    // Factors multiply, so scaling by 2 and then by 3 gives 6, whereas rotations add up.
    if (context) context->scale = {context->scale.x * sx, context->scale.y * sy};
}

void UCGContextTranslateCTM(UCGContext*, float, float) {}

void UCGContextSetBlendMode(UCGContext*, BlendMode) {}

}  // namespace Utils
