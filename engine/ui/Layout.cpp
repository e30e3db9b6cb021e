/*
 * Draws a widget's background as one quad and clips its subtree with the GL scissor. For clipping,
 * visit queues a command before and another after the subtree, inside one render group; when the
 * renderer runs them, they push and pop a rectangle on a shared stack. The top of the stack is the
 * scissor in force, so a nested layout can only narrow the area. Pushes and pops must stay paired
 * and in drawing order.
 */
#include "engine/ui/Layout.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/WindowBox.h"

namespace eng {

namespace {

// Scissor rectangles of the clipping layouts being drawn, innermost last (pixels).
std::vector<std::array<int, 4>>& scissorStack() {
    // Allocated once and never freed, so the reference stays valid even while static objects are
    // destroyed at exit.
    static auto* stack = new std::vector<std::array<int, 4>>();
    return *stack;
}

void applyTopScissor() {
    auto& stack = scissorStack();
    if (stack.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const auto& r = stack.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(r[0], r[1], r[2], r[3]);
}

// The pixel rectangle covering the node-space rectangle (0, 0, w, h) through `modelView`, the
// renderer's projection and the current viewport.
std::array<int, 4> pixelRect(const Renderer* renderer, const Mat4& modelView, float w, float h) {
    const WindowBox b = windowBox(renderer->projection() * modelView, 0.0f, 0.0f, w, h);
    // The edges are rounded rather than the size, so rectangles sharing an edge meet on the same
    // pixel. From 10.4 to 20.6 gives x = 10 and width 11.
    const int x0 = static_cast<int>(std::lround(b.minX)), y0 = static_cast<int>(std::lround(b.minY));
    const int x1 = static_cast<int>(std::lround(b.maxX)), y1 = static_cast<int>(std::lround(b.maxY));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Entries are x, y, width, height: {0, 0, 100, 100} and {80, 50, 40, 80} give {80, 50, 20, 50}.
// Disjoint rectangles give a zero size, which clips everything; a negative one would make
// glScissor fail and leave the old scissor in place.
std::array<int, 4> intersect(const std::array<int, 4>& a, const std::array<int, 4>& b) {
    const int x0 = std::max(a[0], b[0]), y0 = std::max(a[1], b[1]);
    const int x1 = std::min(a[0] + a[2], b[0] + b[2]), y1 = std::min(a[1] + a[3], b[1] + b[3]);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

Layout* Layout::create() {
    return createAutoreleased<Layout>();
}

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint({0.0f, 0.0f});
    return true;
}

void Layout::setBackGroundColor(const Color3B& color) {
    backgroundColor_ = color;
    backgroundType_ = BackGroundColorType::SOLID;
}

void Layout::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (backgroundType_ != BackGroundColorType::SOLID) return;
    const float w = contentSize().width, h = contentSize().height;
    if (w <= 0 || h <= 0) return;
    // Multiplied before dividing, so the fraction is not lost early: 128 and 128 give 16384 / 255
    // = 64.
    const auto alpha = static_cast<uint8_t>(backgroundOpacity_ * displayedOpacity() / 255);
    const Color4B c(backgroundColor_.r, backgroundColor_.g, backgroundColor_.b, alpha);
    V2F_C4B_T2F v[4] = {{transform.transformPoint({0, 0}), c, {0, 0}},
                        {transform.transformPoint({w, 0}), c, {1, 0}},
                        {transform.transformPoint({0, h}), c, {0, 1}},
                        {transform.transformPoint({w, h}), c, {1, 1}}};
    // The vertex colour is not multiplied by its alpha, so it needs the non-premultiplied blend.
    renderer->addQuads(globalZOrder(), renderer->program(ProgramCache::POSITION_COLOR), 0,
                       BlendFunc::ALPHA_NON_PREMULTIPLIED, v, 1);
}

void Layout::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!clipping_ || !isVisible()) {
        Widget::visit(renderer, parentTransform, parentFlags);
        return;
    }
    const Mat4 modelView = parentTransform * nodeToParentTransform();
    const float w = contentSize().width, h = contentSize().height;
    // Kept together so the scissor wraps exactly the children's drawing.
    renderer->pushGroup(globalZOrder());
    // The size is captured by value, as the command runs later than this visit. The intersection
    // waits until then too, because the enclosing layout's rectangle is on the stack only while
    // its group is being drawn.
    renderer->addCustom(globalZOrder(), modelView, [w, h](Renderer* r, const Mat4& mv) {
        auto rect = pixelRect(r, mv, w, h);
        auto& stack = scissorStack();
        if (!stack.empty()) rect = intersect(rect, stack.back());
        stack.push_back(rect);
        applyTopScissor();
    });
    // Takes the parent's transform, not modelView, which already includes this node's own. The
    // layout's background is drawn in here as well and so is clipped with the children.
    Widget::visit(renderer, parentTransform, parentFlags);
    renderer->addCustom(globalZOrder(), modelView, [](Renderer*, const Mat4&) {
        auto& stack = scissorStack();
        if (!stack.empty()) stack.pop_back();
        // Brings back the enclosing layout's rectangle, or turns the scissor test off after the
        // outermost one.
        applyTopScissor();
    });
    renderer->popGroup();
}

}  // namespace eng
