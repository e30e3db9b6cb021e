#include "ui/views/MaskedView.h"

#include "engine/draw2d/PolygonSprite.h"
#include "engine/draw2d/Sprite.h"
#include "engine/draw2d/VectorNode.h"
#include "engine/render/RenderTarget.h"

#include <cmath>
#include <utility>

namespace {

const eng::Color4F kStencilColour(1.0f, 0.0f, 1.0f, 1.0f);
constexpr float kPi = 3.14159265358979323846f;

eng::Vec2 rotateAbout(const eng::Vec2& p, const eng::Vec2& centre, float angle) {
    const float dx = p.x - centre.x;
    const float dy = p.y - centre.y;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return eng::Vec2(centre.x + dx * c - dy * s, centre.y + dx * s + dy * c);
}

// The point `distance` from `from` towards `to` (the corner itself when the edge has no length).
eng::Vec2 towards(const eng::Vec2& from, const eng::Vec2& to, float distance) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0.0f) return from;
    return eng::Vec2(from.x + dx * distance / length, from.y + dy * distance / length);
}

// Turns the rectangle `polygon` (its four corners: bottom-left, bottom-right, top-left, top-right)
// into the frame between its outline and the rectangle `inset` inside it, the texture coordinates
// carried along; false, the rectangle left whole, when the inner rectangle would be empty.
bool frameAround(eng::SpritePolygon& polygon, float inset) {
    if (polygon.vertices.size() != 4) return false;
    const eng::V2F_C4B_T2F bl = polygon.vertices[0], br = polygon.vertices[1], tl = polygon.vertices[2];
    const float w = br.position.x - bl.position.x, h = tl.position.y - bl.position.y;
    if (w <= 2.0f * inset || h <= 2.0f * inset) return false;
    auto at = [&](float x, float y) {
        const float fx = x / w, fy = y / h;
        const eng::Vec2 uv(
            bl.texCoord.x + (br.texCoord.x - bl.texCoord.x) * fx + (tl.texCoord.x - bl.texCoord.x) * fy,
            bl.texCoord.y + (br.texCoord.y - bl.texCoord.y) * fx + (tl.texCoord.y - bl.texCoord.y) * fy);
        return eng::V2F_C4B_T2F{eng::Vec2(bl.position.x + x, bl.position.y + y), bl.color, uv};
    };
    // Outer corners 0–3 and inner ones 4–7, each counter-clockwise from the bottom-left.
    polygon.vertices = {at(0, 0),
                        at(w, 0),
                        at(w, h),
                        at(0, h),
                        at(inset, inset),
                        at(w - inset, inset),
                        at(w - inset, h - inset),
                        at(inset, h - inset)};
    polygon.indices.clear();
    for (uint16_t side = 0; side < 4; ++side) {
        const uint16_t o0 = side, o1 = (side + 1) % 4, i0 = 4 + side, i1 = 4 + (side + 1) % 4;
        polygon.indices.insert(polygon.indices.end(), {o0, o1, i1, o0, i1, i0});
    }
    return true;
}

}  // namespace

MaskedView* MaskedView::create() {
    return eng::createAutoreleased<MaskedView>();
}

bool MaskedView::init() {
    if (!eng::ClipNode::init()) return false;
    stencil = eng::VectorNode::create(2.0f);
    if (!stencil) return false;
    setStencil(stencil);
    maskedNode = eng::Node::create();
    if (!maskedNode) return false;
    addChild(maskedNode);
    return true;
}

void MaskedView::setFrame(const eng::Rect& frame) {
    FrameCompatible::setFrame(frame);
    setPosition(frame.origin);
    setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    setContentSize(frame.size);
    const eng::Vec2 centre(frame.size.width * 0.5f, frame.size.height * 0.5f);
    for (eng::Node* part : {static_cast<eng::Node*>(stencil), maskedNode}) {
        part->setContentSize(frame.size);
        part->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        part->setPosition(centre);
    }
}

void MaskedView::rect(const eng::Rect& frame) {
    setFrame(frame);
    stencil->clear();
    const eng::Rect b = getBounds();
    stencil->drawSolidRect(b.origin, eng::Vec2(b.origin.x + b.size.width, b.origin.y + b.size.height),
                           kStencilColour);
}

void MaskedView::round(const eng::Rect& frame, float radius, unsigned cornerMask) {
    setFrame(frame);
    cornerRadius = radius;
    stencil->clear();
    const eng::Rect b = getBounds();
    if (radius >= 0.499f * b.size.height) {
        const eng::Vec2 centre(b.origin.x + b.size.width * 0.5f, b.origin.y + b.size.height * 0.5f);
        stencil->drawSolidCircle(centre, b.size.width * 0.5f, 0.0f, 64, 1.0f, 1.0f, kStencilColour);
    } else {
        const std::vector<eng::Vec2> outline = roundedPath(b, radius, cornerMask);
        stencil->drawSolidPoly(outline.data(), outline.size(), kStencilColour);
    }
}

std::vector<eng::Vec2> MaskedView::roundedPath(const eng::Rect& rect, float radius, unsigned cornerMask) {
    const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    const eng::Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    // The mask bit of each corner, in the order above: bottom-left, bottom-right, top-right, top-left.
    const unsigned bits[4] = {BottomLeft, BottomRight, TopRight, TopLeft};
    const bool all = (cornerMask & AllCorners) != 0;

    std::vector<eng::Vec2> out;
    out.reserve(36);
    for (int i = 0; i < 4; ++i) {
        const eng::Vec2& corner = corners[i];
        if (!all && !(cornerMask & bits[i])) {
            out.push_back(corner);
            continue;
        }
        const eng::Vec2& prev = corners[(i + 3) % 4];
        const eng::Vec2& next = corners[(i + 1) % 4];
        const eng::Vec2 a = towards(corner, prev, radius);
        const eng::Vec2 b = towards(corner, next, radius);
        const eng::Vec2 mid((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
        const eng::Vec2 centre(2.0f * mid.x - corner.x, 2.0f * mid.y - corner.y);
        eng::Vec2 q = a;
        for (int step = 0; step < 8; ++step) {
            out.push_back(q);
            q = rotateAbout(q, centre, kPi / 16.0f);
        }
        out.push_back(b);
    }
    return out;
}

void MaskedView::addBorder(float width, const eng::Color4F& colour) {
    clearBorder();
    const eng::Rect b = getBounds();
    const eng::Size size(std::trunc(b.size.width), std::trunc(b.size.height));
    if (size.width < 1.0f || size.height < 1.0f) return;

    // The segments are centred on the outline; the view's own stencil cuts away their outer half.
    auto* drawing = eng::VectorNode::create(2.0f);
    if (!drawing) return;
    const std::vector<eng::Vec2> outline = roundedPath(b, cornerRadius, AllCorners);
    for (size_t i = 0; i < outline.size(); ++i)
        drawing->drawSegment(outline[i], outline[(i + 1) % outline.size()], width, colour);
    eng::Sprite* snapshot = eng::RenderTarget::snapshot(drawing, size);
    if (!snapshot) return;
    // The band leaves the picture's middle empty: drawn as a frame of triangles around it, the
    // border fills only the pixels it can colour.
    eng::PolygonSprite* sprite = eng::PolygonSprite::createWithTexture(snapshot->texture());
    sprite->setFlippedY(true);
    sprite->setAnchorPoint({0, 0});
    sprite->setBlendFunc(snapshot->blendFunc());
    // Past the band's half-width `width` on either side of the rounded outline, the segments' soft
    // edge and the texture's filtering.
    const float inset = cornerRadius + 2.0f * width + 4.0f;
    eng::SpritePolygon frame = sprite->polygon();
    if (frameAround(frame, inset)) sprite->setPolygon(std::move(frame));
    borderSprite = sprite;
    addChild(borderSprite, 100);
    borderSprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    borderSprite->setPosition(eng::Vec2(b.size.width * 0.5f, b.size.height * 0.5f));
}

void MaskedView::clearBorder() {
    if (!borderSprite) return;
    borderSprite->removeFromParent();
    borderSprite = nullptr;
}
