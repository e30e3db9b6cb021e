/*
 * Shows a composed body's picture, optionally clipped to its pieces, with a hit count and impacts
 * on top of that work. The first draw that clips replaces the sprite's mesh with triangles from
 * the body's pieces, mapped through textureFrame. Copies for a cut inherit that frame, so the
 * remaining pieces keep showing the same part of the picture.
 */
#include "play/elements/TexturedCuttableComposedShape.h"

#include "core/utils/ApplicationUtils.h"
#include "engine/draw2d/PolygonSprite.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <string>
#include <utility>

TexturedCuttableComposedShape::~TexturedCuttableComposedShape() {
    if (texture) texture->stopDrawing();
}

TexturedCuttableComposedShape* TexturedCuttableComposedShape::create() {
    return eng::createAutoreleased<TexturedCuttableComposedShape>();
}

bool TexturedCuttableComposedShape::init() {
    return CuttableComposedShape::init();
}

void TexturedCuttableComposedShape::draw() {
    if (texture) {
        texture->setPosition(position, -rotation);
        texture->draw();
        if (clipsTextureToPieces && !pieceTrianglesBuilt) {
            buildPieceTriangles();
            // Set even when there was no sprite to clip, so later draws do not try again; pieces
            // changed afterwards do not reach the mesh while it stays set.
            pieceTrianglesBuilt = true;
        }
    }
    if (showsHitCount) drawHitCount();
    drawImpacts();
}

void TexturedCuttableComposedShape::buildPieceTriangles() {
    // Without an inherited frame, the box around the present pieces is taken to be what the whole
    // picture covers.
    if (!hasTextureFrame) {
        textureFrame = containingBox();
        hasTextureFrame = true;
    }
    auto* sprite = dynamic_cast<eng::PolygonSprite*>(texture->sprite.get());
    if (!sprite) return;  // a picture without a texture shows nothing to clip
    const eng::Rect& frame = textureFrame;
    // A frame without width or height maps to texture coordinate 0 instead of dividing by zero.
    const float u = frame.size.width > 0.0f ? 1.0f / frame.size.width : 0.0f;
    const float v = frame.size.height > 0.0f ? 1.0f / frame.size.height : 0.0f;
    eng::SpritePolygon polygon = sprite->polygon();
    polygon.vertices.clear();
    polygon.indices.clear();
    for (Shapes::Shape* child : children) {
        if (child->shapeType != Shapes::ShapeTypePolygon) continue;
        const auto* piece = static_cast<const Shapes::Polygon*>(child);
        // All pieces share one vertex list, so each piece's indices are offset by the vertices
        // before it.
        const size_t first = polygon.vertices.size();
        for (eng::Vec2 vertex : piece->vertices) {
            const float dx = vertex.x - frame.origin.x;
            const float dy = vertex.y - frame.origin.y;
            // Heights are turned over for the position but not for the texture: with a frame at
            // (10, 20) of 100 × 50, vertex (35, 30) goes to (25, 40) with texture point (0.25,
            // 0.2).
            polygon.vertices.push_back(
                {eng::Vec2(dx, frame.size.height - dy), eng::Color4B::WHITE, eng::Vec2(dx * u, dy * v)});
        }
        const size_t n = piece->vertices.size();
        // A fan from the first vertex, which fits because pieces are convex: five vertices give
        // (0, 1, 2), (0, 2, 3) and (0, 3, 4). Indices are 16-bit, so one body's pieces may have at
        // most 65536 vertices together.
        for (size_t i = 0; n >= 3 && i + 2 < n; ++i) {
            polygon.indices.push_back(static_cast<uint16_t>(first));
            polygon.indices.push_back(static_cast<uint16_t>(first + i + 1));
            polygon.indices.push_back(static_cast<uint16_t>(first + i + 2));
        }
    }
    sprite->setPolygon(std::move(polygon));
}

void TexturedCuttableComposedShape::drawHitCount() {
    if (!hitCountLabel) {
        // The label hangs in the picture's node; without a picture there is nothing to write on.
        if (!texture || !texture->container) return;
        const eng::Rect box = containingBox();
        // Half the shorter side, so a box of 80 × 40 gets size 20; it is not recomputed later.
        const float fontSize = 0.5f * std::min(box.size.width, box.size.height);
        hitCountLabel =
            ApplicationUtils::createLabel("?", "fonts/hanzi2.TTF", fontSize, eng::Size(0, 0),
                                          eng::TextHAlignment::Center, eng::TextVAlignment::Center);
        hitCountLabel->setTextColor(eng::Color4B(255, 255, 255, 255));
        hitCountLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        if (texture->polygon) hitCountLabel->setPosition(texture->polygon->position);
        texture->container->addChild(hitCountLabel);
    }
    // The text is rebuilt only when the count changes; until the first change the label keeps its
    // "?".
    if (remainingHits != shownHitCount) {
        shownHitCount = remainingHits;
        hitCountLabel->setString(std::to_string(shownHitCount));
    }
}

CuttableComposedShape* TexturedCuttableComposedShape::copyWithoutShapes() {
    TexturedCuttableComposedShape* copy = create();
    if (copy) copy->copyWithoutShapesFrom(this);
    return copy;
}

void TexturedCuttableComposedShape::copyWithoutShapesFrom(const TexturedCuttableComposedShape* other) {
    if (!other) return;
    CuttableComposedShape::copyWithoutShapesFrom(static_cast<const CuttableComposedShape*>(other));
    // Each body places its own picture at every draw, so a shared one would jump between the two.
    texture = other->texture ? other->texture->copy() : nullptr;
    textureFrame = other->textureFrame;
    hasTextureFrame = other->hasTextureFrame;
    clipsTextureToPieces = other->clipsTextureToPieces;
}
