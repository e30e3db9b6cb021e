/*
 * Draws one filled shape sized to the node's bounds. Placing the view ends in a redraw, while a
 * direct write to a field shows only after the next `update`, which rebuilds the shape from the
 * fields.
 */
#include "ui/views/BackgroundColorView.h"

#include "ui/views/MaskedView.h"

#include <vector>

BackgroundColorView* BackgroundColorView::create() {
    auto* view = new BackgroundColorView();
    if (view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool BackgroundColorView::init() {
    if (!eng::VectorNode::init()) return false;
    setLineWidth(2.0f);
    fillColor = eng::Color4F(0, 0, 0, 0);
    return true;
}

void BackgroundColorView::setFrame(const eng::Rect& frame) {
    FrameCompatible::setFrame(frame);
    setPosition(frame.origin);
    setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    setContentSize(frame.size);
    // Comes after the content size is set, since the redraw reads the bounds.
    update();
}

void BackgroundColorView::update() {
    clear();
    const eng::Rect b = getBounds();
    // `round` wins over `cornerRadius`: bounds 40 wide and 60 high give a circle of radius 20
    // centred at (20, 30) from their origin.
    if (round) {
        const eng::Vec2 centre(b.origin.x + b.size.width * 0.5f, b.origin.y + b.size.height * 0.5f);
        drawSolidCircle(centre, b.size.width * 0.5f, 0.0f, 32, 1.0f, 1.0f, fillColor);
    } else if (cornerRadius > 0.1f) {
        const std::vector<eng::Vec2> outline =
            MaskedView::roundedPath(b, cornerRadius, MaskedView::AllCorners);
        drawSolidPoly(outline.data(), outline.size(), fillColor);
    } else {
        drawSolidRect(b.origin, eng::Vec2(b.origin.x + b.size.width, b.origin.y + b.size.height), fillColor);
    }
}
