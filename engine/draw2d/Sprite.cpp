/*
 * Builds and draws a textured quad. Creation ends in the two-argument initWithTexture, which picks
 * the blend from the texture's alpha flag and sizes the node from the texture rectangle. Setters
 * only store state; each draw derives the four corners afresh from the rectangle, content size,
 * flips and displayed colour, so a change shows at the next draw.
 */
#include "engine/draw2d/Sprite.h"

#include <utility>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace eng {

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    auto* s = new Sprite();
    s->initWithFile(file);
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    auto* s = new Sprite();
    s->initWithTexture(Director::instance()->textureCache()->addImage(file), rect);
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* s = new Sprite();
    s->initWithTexture(texture);
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    auto* s = new Sprite();
    s->initWithTexture(texture, rect);
    s->autorelease();
    return s;
}

bool Sprite::init() {
    return initWithTexture(nullptr, Rect());
}

bool Sprite::initWithTexture(Texture* texture) {
    return initWithTexture(texture, texture ? Rect(Vec2(), texture->contentSize()) : Rect());
}

bool Sprite::initWithFile(const std::string& file) {
    return initWithTexture(Director::instance()->textureCache()->addImage(file));
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    texture_ = texture;
    blend_ = texture && !texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_NON_PREMULTIPLIED
                                                          : BlendFunc::ALPHA_PREMULTIPLIED;
    // Comes last because setTextureRect is virtual: an override already finds the new texture and
    // blend in place.
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    // A rectangle counts as present if either side is above zero. It then survives the change of
    // texture, and quadVertices measures it against the new picture's size.
    const bool hadRect = rect_.size.width > 0 || rect_.size.height > 0;
    texture_ = texture;
    blend_ = texture && !texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_NON_PREMULTIPLIED
                                                          : BlendFunc::ALPHA_PREMULTIPLIED;
    if (texture && !hadRect) setTextureRect(Rect(Vec2(), texture->contentSize()));
}

void Sprite::setTexture(const std::string& file) {
    Texture* t = Director::instance()->textureCache()->addImage(file);
    // A failed load leaves the current picture, rectangle and blend as they were.
    if (!t) return;
    texture_ = nullptr;
    // Emptying the rectangle makes the overload below take the new picture's whole size, where
    // passing a Texture directly would keep the old rectangle. Assigned directly, so the content
    // size is not set to zero on the way.
    rect_ = Rect();
    setTexture(t);
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::quadVertices(const Mat4& transform, V2F_C4B_T2F out[4]) const {
    // Positions come from the content size and texture coordinates from rect_; keeping the two
    // apart is what lets a later content size stretch the picture.
    const float w = contentSize_.width, h = contentSize_.height;
    float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
    if (texture_) {
        const Size ts = texture_->contentSize();
        // Guards the divisions; a texture without a size keeps the full 0 to 1 range.
        if (ts.width > 0 && ts.height > 0) {
            // For a rectangle 64 points wide starting at x = 64 in a picture 256 wide, u runs from
            // 0.25 to 0.5.
            u0 = rect_.minX() / ts.width;
            u1 = rect_.maxX() / ts.width;
            vTop = rect_.minY() / ts.height;  // picture rows are uploaded top row first
            vBottom = rect_.maxY() / ts.height;
        }
    }
    if (flippedX_) std::swap(u0, u1);
    if (flippedY_) std::swap(vTop, vBottom);
    const uint8_t o = displayedOpacity_;
    Color4B c(displayedColor_.r, displayedColor_.g, displayedColor_.b, o);
    // A premultiplied blend (source factor ONE) needs the colour premultiplied as well, so that
    // opacity fades colour and alpha together.
    if (blend_.src == BlendFunc::ALPHA_PREMULTIPLIED.src) {
        c.r = static_cast<uint8_t>(c.r * o / 255);
        c.g = static_cast<uint8_t>(c.g * o / 255);
        c.b = static_cast<uint8_t>(c.b * o / 255);
    }
    // Node space has y upwards while v grows down the picture, so the corners at y = 0 take
    // vBottom. Callers rely on this corner order, as PolygonSprite does for its indices.
    out[0] = {transform.transformPoint({0, 0}), c, {u0, vBottom}};
    out[1] = {transform.transformPoint({w, 0}), c, {u1, vBottom}};
    out[2] = {transform.transformPoint({0, h}), c, {u0, vTop}};
    out[3] = {transform.transformPoint({w, h}), c, {u1, vTop}};
}

namespace {
bool gOpaqueWithoutBlending = true;
}  // namespace

void Sprite::setOpaqueWithoutBlending(bool on) {
    gOpaqueWithoutBlending = on;
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!texture_ || contentSize_.width == 0 || contentSize_.height == 0) return;
    // Tested before any vertex is built, so a sprite outside costs no corner transforms.
    if (renderer->isOutside(transform, Rect(0, 0, contentSize_.width, contentSize_.height))) return;
    V2F_C4B_T2F v[4];
    quadVertices(transform, v);
    // Alpha 255 everywhere: either default blend gives back the source exactly.
    const bool replaces = gOpaqueWithoutBlending && texture_->isOpaque() && displayedOpacity_ == 255 &&
                          (blend_ == BlendFunc::ALPHA_PREMULTIPLIED || blend_ == BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // Blending is dropped only for the two default blends: another blend, such as an additive one,
    // still mixes in the destination at alpha 255 and must be passed through.
    renderer->addQuads(globalZOrder_, renderer->program(ProgramCache::POSITION_TEXTURE_COLOR),
                       texture_->glName(), replaces ? BlendFunc::DISABLE : blend_, v, 1);
}

}  // namespace eng
