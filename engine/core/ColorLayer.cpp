/*
 * Draws a layer as a single solid-coloured quad: the create() functions build and autorelease it,
 * initWithColor() splits the colour into tint and opacity, and draw() submits the quad to the
 * renderer.
 */
#include "engine/core/ColorLayer.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace eng {

ColorLayer* ColorLayer::create(const Color4B& color) {
    Size s = Director::instance()->visibleSize();
    return create(color, s.width, s.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    auto* layer = new ColorLayer();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Without a colour the layer starts fully transparent at the director's visible size.
bool ColorLayer::init() {
    Size s = Director::instance()->visibleSize();
    return initWithColor(Color4B(0, 0, 0, 0), s.width, s.height);
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setContentSize({width, height});
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void ColorLayer::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    // An empty or negative size submits nothing.
    if (contentSize_.width <= 0 || contentSize_.height <= 0) return;
    // Uses the displayed colour and opacity rather than the values given to initWithColor().
    const Color4B c(displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_);
    const float w = contentSize_.width, h = contentSize_.height;
    // Corners run bottom-left, bottom-right, top-left, top-right, each moved by `transform` before
    // submission.
    V2F_C4B_T2F v[4] = {{transform.transformPoint({0, 0}), c, {0, 0}},
                        {transform.transformPoint({w, 0}), c, {1, 0}},
                        {transform.transformPoint({0, h}), c, {0, 1}},
                        {transform.transformPoint({w, h}), c, {1, 1}}};
    renderer->addQuads(globalZOrder_, renderer->program(ProgramCache::POSITION_COLOR), 0, blend_, v, 1);
}

}  // namespace eng
