/*
 * Collects drawing in a context node and later renders it into an off-screen target in one pass.
 * createContext() makes the target, keeps the clear colour and marks a pass as pending; finalise()
 * runs that pass, and the getters hand out the target's texture. The texture has its picture only
 * after finalise().
 */
#include "core/graphics/ComposedTexture.h"

#include <new>

#include "engine/base/Log.h"

ComposedTexture* ComposedTexture::create() {
    auto* composed = new (std::nothrow) ComposedTexture();
    if (!composed) return nullptr;
    if (!composed->init()) {
        delete composed;
        return nullptr;
    }
    composed->autorelease();
    return composed;
}

ComposedTexture::~ComposedTexture() {
    context = nullptr;
    if (renderTarget) renderTarget->release();
}

bool ComposedTexture::init() {
    return true;
}

Utils::UCGContext* ComposedTexture::createContext(float width, float height, const eng::Color4F& colour) {
    // Truncation comes before the check: 64.7 becomes 64, while 0.9 becomes 0 and is refused.
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    if (w <= 0 || h <= 0) {
        eng::log("ComposedTexture: refused texture of %d x %d", w, h);
        return nullptr;
    }
    eng::RenderTarget* target = eng::RenderTarget::create(w, h);
    if (!target) return nullptr;
    target->retain();
    // The old target is let go only once a new one is held, so a failed creation leaves the
    // previous texture in place.
    if (renderTarget) renderTarget->release();
    renderTarget = target;
    // The pass runs in finalise(), cleared then: an engine pass left open would capture every
    // later drawing.
    clearColour_ = colour;
    pending_ = true;
    context = Utils::UCGContext::createWithParent(target);
    // Engine targets keep no content size of their own: the context covers the target.
    if (context) context->setSize({static_cast<float>(w), static_cast<float>(h)});
    return context;
}

void ComposedTexture::finalise() {
    if (!renderTarget || !pending_) return;
    // A second call does nothing until createContext() sets the flag again.
    pending_ = false;
    renderTarget->beginWithClear(clearColour_.r, clearColour_.g, clearColour_.b, clearColour_.a);
    if (context) context->visit();
    renderTarget->end();
}

eng::Texture* ComposedTexture::getTexture2D() {
    if (!renderTarget) return nullptr;
    eng::Texture* texture = renderTarget->texture();
    texture->setTexParameters(eng::Texture::CLAMP_LINEAR);
    return texture;
}

eng::Texture* ComposedTexture::getRepeatingTexture2D() {
    if (!renderTarget) return nullptr;
    eng::Texture* texture = renderTarget->texture();
    // Both getters change the same texture object, so the latest call decides the wrapping for
    // everything that shows it.
    texture->setTexParameters(eng::Texture::REPEAT_LINEAR);
    return texture;
}
