#include "core/graphics/OpenGL2TextureImage.h"

#include <new>

#include "engine/base/Log.h"

OpenGL2TextureImage* OpenGL2TextureImage::create() {
    auto* image = new (std::nothrow) OpenGL2TextureImage();
    if (!image) return nullptr;
    if (!image->init()) {
        delete image;
        return nullptr;
    }
    image->autorelease();
    return image;
}

OpenGL2TextureImage::~OpenGL2TextureImage() {
    // The context first: the target still holds it as a child.
    context.reset();
    renderTarget.reset();
}

bool OpenGL2TextureImage::init() {
    return true;
}

ForwardRefPtr<Utils::UCGContext> OpenGL2TextureImage::getContextToDrawTexture() {
    if (context) return context;
    if (width <= 0 || height <= 0) {
        eng::log("OpenGL2TextureImage: refused texture of %d x %d", width, height);
        return {};
    }
    eng::RenderTarget* target = eng::RenderTarget::create(
        width, height, eng::RenderTarget::PixelFormat::RGBA8888, eng::RenderTarget::DEPTH24_STENCIL8);
    if (!target) return {};
    renderTarget = target;
    Utils::UCGContext* created = Utils::UCGContext::createWithParent(target);
    if (!created) {
        eng::log("OpenGL2TextureImage: no drawing context");
        return {};
    }
    // The pass itself runs in createTexture(): drawing into the context only stores geometry in
    // its nodes, and an engine pass left open would capture everything drawn after it, including
    // other images' passes and the screen.
    drawing = true;
    context = created;
    context->setSize({static_cast<float>(width), static_cast<float>(height)});
    return context;
}

void OpenGL2TextureImage::createTexture() {
    if (!drawing) return;
    drawing = false;
    if (!renderTarget) return;
    // No clear: a new target starts transparent.
    renderTarget->begin();
    if (context) context->visit();
    renderTarget->end();
}

void OpenGL2TextureImage::createRepeatingTexture() {
    createTexture();
}

void OpenGL2TextureImage::getBitmapFromRenderTexture() {
    createTexture();
}

void OpenGL2TextureImage::clearContext() {
    context.reset();
}

void OpenGL2TextureImage::flipContextVertically() {}
