#pragma once

#include "play/elements/CuttableComposedShape.h"

namespace eng {
class Label;
}

// A level body drawn with a picture that moves with it; when `clipsTextureToPieces` is set the
// picture shows only under the body's remaining pieces (its triangles built once, at the first
// draw). `textureFrame` is the body's containing box when it was first drawn: where the picture
// lies in body coordinates, which the bodies cut from it keep.
class TexturedCuttableComposedShape : public CuttableComposedShape {
  public:
    TexturedCuttableComposedShape() = default;
    // Stops drawing the picture.
    ~TexturedCuttableComposedShape() override;

    static TexturedCuttableComposedShape* create();

    bool init() override;
    // The picture, its clipped triangles (once), the hit count, the impacts.
    void draw() override;
    CuttableComposedShape* copyWithoutShapes() override;
    using CuttableComposedShape::copyWithoutShapesFrom;
    // The plain body's copy, plus a copy of the picture, textureFrame, hasTextureFrame and
    // clipsTextureToPieces.
    virtual void copyWithoutShapesFrom(const TexturedCuttableComposedShape* other);

    ForwardRefPtr<OpenGLPolygonTexture> texture;
    ForwardRefPtr<OpenGLPolygonTexture> switchedTexture;
    int32_t shownHitCount = -1;
    eng::Label* hitCountLabel = nullptr;  // not owned: a child of the picture's node
    bool clipsTextureToPieces = false;
    bool pieceTrianglesBuilt = false;
    eng::Rect textureFrame;
    bool hasTextureFrame = false;

  private:
    void buildPieceTriangles();
    void drawHitCount();
};
