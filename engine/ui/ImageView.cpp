/*
 * Shows a picture through one child sprite and keeps both sizes in step: loading copies the
 * sprite's size to the widget, while resizing the widget stretches the sprite.
 */
#include "engine/ui/ImageView.h"

#include "engine/core/Director.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/TextureCache.h"

namespace eng {

ImageView* ImageView::create() {
    return createAutoreleased<ImageView>();
}

ImageView* ImageView::create(const std::string& file) {
    return createAutoreleased<ImageView>(file);
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    sprite_ = Sprite::create();
    sprite_->setAnchorPoint({0.0f, 0.0f});
    // The negative order places the picture behind children added at 0 or above.
    addChild(sprite_, -1);
    return true;
}

bool ImageView::init(const std::string& file) {
    if (!init()) return false;
    loadTexture(file);
    return true;
}

void ImageView::loadTexture(const std::string& file) {
    // The cache logs a missing or broken file; the view then shows nothing.
    if (Director::instance()->textureCache()->addImage(file)) {
        sprite_->setTexture(file);
    } else {
        sprite_->setTexture(static_cast<Texture*>(nullptr));
        sprite_->setTextureRect(Rect());
    }
    // Calls the base directly, since the override would push the size back onto the sprite it came
    // from.
    Widget::setContentSize(sprite_->contentSize());
}

void ImageView::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    // The sprite is null until init creates it; a size set earlier reaches only the widget.
    if (sprite_) sprite_->setContentSize(size);
}

}  // namespace eng
