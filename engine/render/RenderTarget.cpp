/*
 * Records a node tree's draw commands and plays them into a texture through a framebuffer of its
 * own. `begin` opens a capture on the shared renderer, visiting nodes fills it, and `end` calls
 * `runPass`, which saves the GL and renderer state, redirects drawing, replays the capture and
 * puts the state back. A pass can therefore run while another one, or the scene, is only half
 * recorded. Sizes are in points for callers and projections, but in pixels for the texture and
 * viewport.
 */
#include "engine/render/RenderTarget.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/GLState.h"
#include "engine/render/Renderer.h"

namespace eng {

RenderTarget* RenderTarget::create(int width, int height, PixelFormat format, uint32_t depthStencilFormat) {
    auto* t = new RenderTarget();
    if (!t->initWithSize(width, height, format, depthStencilFormat)) {
        // The destructor also cleans up after a partial `initWithSize`, since names that were not
        // made yet are 0.
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool RenderTarget::initWithSize(int width, int height, PixelFormat, uint32_t depthStencilFormat) {
    if (!Node::init()) return false;
    if (width <= 0 || height <= 0) {
        log("RenderTarget: bad size %dx%d", width, height);
        return false;
    }
    if (depthStencilFormat != 0 && depthStencilFormat != DEPTH24_STENCIL8) {
        log("RenderTarget: depth-stencil format 0x%x not supported; using 0x88F0", depthStencilFormat);
        depthStencilFormat = DEPTH24_STENCIL8;
    }
    const float scale = Director::instance()->contentScaleFactor();
    // Rounded to the nearest pixel: 101 points at a scale of 1.5 are 151.5, which becomes 152
    // pixels.
    const int pw = static_cast<int>(std::lround(width * scale));
    const int ph = static_cast<int>(std::lround(height * scale));
    texture_ = Texture::createEmpty(pw, ph);
    if (!texture_) return false;
    widthPoints_ = static_cast<float>(width);
    heightPoints_ = static_cast<float>(height);

    GLint previous = 0;
    // A target may be made while another framebuffer is in use, so the current binding is
    // remembered and restored on success and failure alike.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->glName(), 0);
    if (depthStencilFormat) {
        glGenRenderbuffers(1, &depthStencil_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, pw, ph);
        // OpenGL ES 2 has no combined depth-stencil attachment point, so the one packed buffer is
        // attached at both.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // New targets start transparent (GL leaves fresh texture memory undefined).
        glDisable(GL_SCISSOR_TEST);
        // `glClear` obeys the write masks as drawing does; a channel left masked would keep its
        // undefined contents.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glStencilMask(0xff);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | (depthStencil_ ? GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : 0));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("RenderTarget: framebuffer incomplete (0x%x)", status);
        return false;
    }

    sprite_ = Sprite::createWithTexture(texture_.get());
    sprite_->setFlippedY(true);
    addChild(sprite_);
    return true;
}

RenderTarget::~RenderTarget() {
    // The texture isn't deleted here: `texture_` only gives up its own reference, so it can
    // outlive the target, as `snapshot` needs.
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
}

void RenderTarget::begin() {
    if (inPass_) {
        log("RenderTarget: begin inside its own pass ignored");
        return;
    }
    inPass_ = true;
    clearColor_ = clearDepthStencil_ = false;
    Renderer* renderer = Director::instance()->renderer();
    // The capture must be open before the visible rectangle is set, because each capture depth has
    // its own stack of rectangles. The other order would overwrite the outer recording's culling
    // area.
    renderer->beginCapture();
    // The pass draws in the target's space from its bottom-left corner.
    renderer->setVisibleRect(Rect(0, 0, widthPoints_, heightPoints_));
}

void RenderTarget::beginWithClear(float r, float g, float b, float a) {
    // `begin` resets the clear flags, so they can only be set after it. The clear itself waits
    // until `runPass`.
    begin();
    clearColor_ = true;
    clear_[0] = r;
    clear_[1] = g;
    clear_[2] = b;
    clear_[3] = a;
}

void RenderTarget::beginWithClear(float r, float g, float b, float a, float depth, int stencil) {
    beginWithClear(r, g, b, a);
    clearDepthStencil_ = true;
    clearDepth_ = depth;
    clearStencil_ = stencil;
}

void RenderTarget::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTarget::end() {
    if (!inPass_) {
        log("RenderTarget: end without begin ignored");
        return;
    }
    inPass_ = false;
    runPass();
}

void RenderTarget::runPass() {
    Renderer* renderer = Director::instance()->renderer();
    // Closing the capture first takes its queue off the recording stack, so commands recorded
    // while the pass runs don't land in the queue being played.
    const int capture = renderer->endCapture();

    GLint previousFramebuffer = 0;
    GLint previousViewport[4] = {0, 0, 0, 0};
    GLfloat previousClear[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetIntegerv(GL_VIEWPORT, previousViewport);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previousClear);
    const Mat4 previousProjection = renderer->projection();
    std::vector<Renderer::StencilState> previousStencil;
    // Clips open in the outer scene refer to its stencil buffer, not this target's. The pass
    // starts with an empty stack and the outer one is swapped back afterwards.
    previousStencil.swap(renderer->stencilStack());

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, texture_->pixelsWide(), texture_->pixelsHigh());
    GLState::setDefaults();
    GLbitfield mask = 0;
    if (clearColor_) {
        glClearColor(clear_[0], clear_[1], clear_[2], clear_[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depthStencil_) {
        // The stencil always starts clear: clipping inside the pass builds on zero bits.
        glStencilMask(0xff);
        glClearStencil(clearDepthStencil_ ? clearStencil_ : 0);
        mask |= GL_STENCIL_BUFFER_BIT;
        if (clearDepthStencil_) {
            // The defaults just set switch depth writes off, and a depth clear does nothing under
            // a closed mask. It's opened for the clear and closed again below.
            glDepthMask(GL_TRUE);
            glClearDepthf(clearDepth_);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
    }
    if (mask) glClear(mask);
    glDepthMask(GL_FALSE);
    // The projection spans points while the viewport spans pixels, which does the scaling: in a
    // target 100 points wide at scale 1.5, x = 50 lands on pixel 75 of 150.
    renderer->setProjection(Mat4::ortho(0, widthPoints_, 0, heightPoints_, -1024, 1024));
    renderer->renderCapture(capture);

    renderer->stencilStack().swap(previousStencil);
    // The old projection can return now because `renderCapture` leaves no batch waiting that still
    // needs the target's.
    renderer->setProjection(previousProjection);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
    glClearColor(previousClear[0], previousClear[1], previousClear[2], previousClear[3]);
    GLState::setDefaults();
    GLState::invalidate();
}

Sprite* RenderTarget::snapshot(Node* root, const Size& size) {
    if (!root) return nullptr;
    // Sizes are rounded up so that a fraction of a point isn't cut off: 100.2 becomes 101. An
    // empty size makes `create` fail, and the snapshot is null.
    RenderTarget* target =
        create(static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height)),
               PixelFormat::RGBA8888, DEPTH24_STENCIL8);
    if (!target) return nullptr;
    target->beginWithClear(0, 0, 0, 0);
    // Visiting only records; the drawing happens in `end`, so the texture has its contents only
    // after that call.
    root->visit();
    target->end();
    Sprite* sprite = Sprite::createWithTexture(target->texture());
    sprite->setFlippedY(true);
    sprite->setAnchorPoint({0, 0});
    // What blending left in the target is premultiplied: shown so, it looks like the screen did.
    sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    return sprite;
}

Sprite* RenderTarget::snapshot(Node* root) {
    return snapshot(root, Director::instance()->visibleSize());
}

}  // namespace eng
