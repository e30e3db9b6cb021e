#pragma once

#include "core/base/ForwardRef.h"
#include "engine/base/Types.h"
#include "engine/draw2d/VectorNode.h"

#include <vector>

namespace eng {
class ClipNode;
class Node;
}  // namespace eng

namespace Utils {

// Accepted and ignored by UCGContextSetBlendMode.
enum BlendMode : int {
    BlendModeNormal = 0,
    BlendModeMultiply = 1,
};

// A vector drawing context: a vector-drawing node that hangs under a parent node and turns every
// drawing call at once into geometry it keeps. One flat current path, fill and stroke colours, a
// global alpha that scales fills, a line width and one saved-state slot.
//
// The image transform (rotate, scale) acts on drawn images only: paths, fills and strokes are
// never transformed, and translation does nothing. Coordinates are local to the context (origin
// bottom-left, y up); images and the flipped rectangles measure y down from the top.
// Once a clip exists, all later drawing goes to the clipped node and shows only inside the union of
// the clip paths.
class UCGContext : public eng::VectorNode {
  public:
    // Autoreleased and added as a child of `parent`, or null when the node cannot be made.
    static UCGContext* createWithParent(eng::Node* parent);

    bool init() override;
    // Takes the parent's content size; anchor bottom-left.
    virtual bool initWithParent(eng::Node* parent);

    void setSize(eng::Size size);
    // The colours with their alpha multiplied by the global alpha.
    eng::Color4F getFillColour() const;
    eng::Color4F getStrokeColour() const;
    // One slot: a second save overwrites the first. Restoring without a save changes nothing.
    void saveState();
    void restoreState();

    // Where drawing goes: the clipped node once a clip exists, else the context itself.
    eng::VectorNode* getDrawable();
    void createClipper();
    // Each makes the clip structure first.
    eng::ClipNode* getClipper();
    eng::VectorNode* getClipped();
    eng::VectorNode* getStencil();

    float height = 0.0f;
    eng::Color4F fillColour{0, 0, 0, 0};
    eng::Color4F strokeColour{0, 0, 0, 0};
    float alpha = 1.0f;
    float lineWidth = 0.0f;
    eng::Vec2 translation;
    eng::Vec2 scale{1, 1};
    float rotation = 0.0f;  // radians
    // Owned by the scene graph: the clip node is a child of this context, the clipped node its child.
    eng::VectorNode* stencil = nullptr;
    eng::ClipNode* clipper = nullptr;
    eng::VectorNode* clipped = nullptr;
    std::vector<eng::Vec2> path;
    eng::Vec2 savedTranslation;
    eng::Vec2 savedScale{0, 0};
    float savedRotation = 0.0f;
    eng::Color4F savedFillColour{0, 0, 0, 0};
    eng::Color4F savedStrokeColour{0, 0, 0, 0};
    float savedAlpha = 0.0f;

  private:
    bool hasSavedState_ = false;
};

// A new context on `node` (there is no registry of a current one); empty on failure.
ForwardRefPtr<UCGContext> UIGraphicsGetCurrentContext(eng::Node* node);
void UIGraphicsPushContext(UCGContext* context);
void UIGraphicsPopContext();
void UCGContextSaveGState(UCGContext* context);
void UCGContextRestoreGState(UCGContext* context);
void UCGContextSetAlpha(UCGContext* context, float alpha);
void UCGContextSetFillColorWithColor(UCGContext* context, const eng::Color4F& colour);
void UCGContextSetStrokeColorWithColor(UCGContext* context, const eng::Color4F& colour);
// Also the drawable node's own line width.
void UCGContextSetLineWidth(UCGContext* context, float width);
// Images only; radians.
void UCGContextRotateCTM(UCGContext* context, float angle);
// Images only, about the image's centre.
void UCGContextScaleCTM(UCGContext* context, float sx, float sy);
// Does nothing: the art is drawn for a context that never translates.
void UCGContextTranslateCTM(UCGContext* context, float tx, float ty);
void UCGContextSetBlendMode(UCGContext* context, BlendMode mode);

}  // namespace Utils
