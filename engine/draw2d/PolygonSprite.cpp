/*
 * Draws a textured triangle list in place of the sprite's rectangle. The index list is checked
 * once, when a polygon is set, so drawing can pass it on without testing it again. Each draw
 * rebuilds tinted, transformed copies of the vertices in a reused buffer and submits them with the
 * stored indices. Without a polygon, drawing and the polygon query both fall back to the base
 * sprite's quad.
 */
#include "engine/draw2d/PolygonSprite.h"

#include <utility>

#include "engine/base/Log.h"

namespace eng {

PolygonSprite* PolygonSprite::create() {
    return createAutoreleased<PolygonSprite>();
}

PolygonSprite* PolygonSprite::createWithTexture(Texture* texture) {
    auto* sprite = new PolygonSprite();
    sprite->initWithTexture(texture);
    sprite->autorelease();
    return sprite;
}

SpritePolygon PolygonSprite::polygon() const {
    if (hasPolygon_) return polygon_;
    SpritePolygon rectangle;
    rectangle.vertices.resize(4);
    quadVertices(Mat4::identity(), rectangle.vertices.data());
    // quadVertices has already put the displayed colour and opacity in; white removes them, since
    // draw would otherwise apply them a second time to a polygon built from this one.
    for (V2F_C4B_T2F& v : rectangle.vertices) v.color = Color4B::WHITE;
    rectangle.indices = {0, 1, 2, 3, 2, 1};
    return rectangle;
}

bool PolygonSprite::setPolygon(SpritePolygon polygon) {
    if (polygon.indices.size() % 3 != 0) {
        log("PolygonSprite: %zu indices are not whole triangles; polygon not set", polygon.indices.size());
        return false;
    }
    for (uint16_t index : polygon.indices) {
        if (index >= polygon.vertices.size()) {
            log("PolygonSprite: index %u names none of the %zu vertices; polygon not set",
                static_cast<unsigned>(index), polygon.vertices.size());
            return false;
        }
    }
    polygon_ = std::move(polygon);
    // Set for an empty polygon too: it passes both checks, and draw then shows nothing instead of
    // returning to the rectangle.
    hasPolygon_ = true;
    return true;
}

void PolygonSprite::clearPolygon() {
    polygon_ = SpritePolygon();
    hasPolygon_ = false;
}

void PolygonSprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!hasPolygon_) {
        Sprite::draw(renderer, transform, flags);
        return;
    }
    if (!texture() || polygon_.indices.empty()) return;
    const uint8_t o = displayedOpacity_;
    const bool premultiplied = blendFunc().src == BlendFunc::ALPHA_PREMULTIPLIED.src;
    world_.resize(polygon_.vertices.size());
    for (size_t i = 0; i < polygon_.vertices.size(); ++i) {
        const V2F_C4B_T2F& v = polygon_.vertices[i];
        Color4B c(static_cast<uint8_t>(v.color.r * displayedColor_.r / 255),
                  static_cast<uint8_t>(v.color.g * displayedColor_.g / 255),
                  static_cast<uint8_t>(v.color.b * displayedColor_.b / 255),
                  static_cast<uint8_t>(v.color.a * o / 255));
        if (premultiplied) {
            // Uses the alpha already scaled by opacity, so this must follow the tint step: red 200
            // with alpha 255 at opacity 128 gives alpha 128, then red 200 * 128 / 255 = 100.
            c.r = static_cast<uint8_t>(c.r * c.a / 255);
            c.g = static_cast<uint8_t>(c.g * c.a / 255);
            c.b = static_cast<uint8_t>(c.b * c.a / 255);
        }
        world_[i] = {transform.transformPoint(v.position), c, v.texCoord};
    }
    renderer->addTriangles(globalZOrder_, renderer->program(ProgramCache::POSITION_TEXTURE_COLOR),
                           texture()->glName(), blendFunc(), world_.data(), world_.size(),
                           polygon_.indices.data(), polygon_.indices.size());
}

}  // namespace eng
