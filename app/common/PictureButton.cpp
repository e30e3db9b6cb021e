/*
 * Builds a touchable image, wires its tap to a callback and hands it to the parent, which must not
 * be null.
 */
#include "app/common/PictureButton.h"

#include "engine/ui/ImageView.h"

eng::ImageView* PictureButton::add(eng::Node* parent, const std::string& file, float scale,
                                   const eng::Vec2& centre, std::function<void()> action) {
    eng::ImageView* image = eng::ImageView::create(file);
    if (!image) return nullptr;
    image->setTouchEnabled(true);
    image->setScale(scale);
    image->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    image->setPosition(centre);
    image->addClickEventListener([action = std::move(action)](eng::Ref*) {
        // An empty action is allowed; the tap then does nothing.
        if (action) action();
    });
    parent->addChild(image);
    return image;
}
