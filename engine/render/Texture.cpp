/*
 * Turns RGBA pixels into a GL texture and keeps its size, alpha flags and sampling parameters
 * beside the GL name. The create functions end in `createWithData`, where `init` checks the size,
 * makes the name, uploads and sets the default parameters. Uploading or changing parameters leaves
 * this texture bound.
 */
#include "engine/render/Texture.h"

#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/GLState.h"
#include "engine/render/Image.h"

namespace eng {

const Texture::Params Texture::CLAMP_LINEAR{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
// Core OpenGL ES 2.0 samples a repeating texture only when both sides are powers of two, such as
// 256x64.
const Texture::Params Texture::REPEAT_LINEAR{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT};

Texture* Texture::createWithData(const uint8_t* rgba, int w, int h, bool premultiplied) {
    auto* t = new Texture();
    if (!t->init(rgba, w, h, premultiplied)) {
        // When the size check failed, `name_` is still 0, so the destructor makes no GL calls.
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

Texture* Texture::createWithImage(const Image& image) {
    if (image.empty()) return nullptr;
    return createWithData(image.pixels.data(), image.width, image.height, image.premultiplied);
}

int Texture::maxSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size > 0 ? static_cast<int>(size) : 4096;
}

Texture* Texture::createEmpty(int w, int h) {
    return createWithData(nullptr, w, h, false);
}

bool Texture::init(const uint8_t* rgba, int w, int h, bool premultiplied) {
    if (w <= 0 || h <= 0) {
        log("Texture: bad size %dx%d", w, h);
        return false;
    }
    const int limit = maxSize();
    if (w > limit || h > limit) {
        log("Texture: %dx%d is larger than the GL limit %d", w, h, limit);
        return false;
    }
    glGenTextures(1, &name_);
    context_ = GLState::contextGeneration();
    if (!name_) {
        log("Texture: no GL texture name (no context?)");
        return false;
    }
    width_ = w;
    height_ = h;
    premultiplied_ = premultiplied;
    opaque_ = false;
    if (rgba) {
        const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
        // The scan stops at the first alpha below 255. In a 2x2 picture the alphas are bytes 3, 7,
        // 11 and 15; if byte 7 is 254, `i` stops at 1, not 4, and the texture is not opaque.
        size_t i = 0;
        while (i < count && rgba[i * 4 + 3] == 255) ++i;
        opaque_ = i == count;
    }
    GLState::bindTexture2D(name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With null `rgba` GL only reserves the storage, and its contents are undefined until
    // something is drawn there.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // GL's default minifying filter expects mipmaps, and only level 0 exists here, so without this
    // the texture would be incomplete.
    setTexParameters(CLAMP_LINEAR);
    return true;
}

Texture::~Texture() {
    // After a context change the same number may name a different texture, so a name from an older
    // generation is not deleted.
    if (name_ && context_ == GLState::contextGeneration()) {
        GLState::deleteTexture(name_);
        glDeleteTextures(1, &name_);
    }
}

Size Texture::contentSize() const {
    float f = Director::instance()->contentScaleFactor();
    return {width_ / f, height_ / f};
}

void Texture::setTexParameters(const Params& p) {
    params_ = p;
    GLState::bindTexture2D(name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(p.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(p.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(p.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(p.wrapT));
}

}  // namespace eng
