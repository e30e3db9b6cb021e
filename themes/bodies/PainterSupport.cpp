/*
 * Two helpers serve the painters: a check made before a polygon is drawn, and a text label added
 * as a child of the drawing context.
 */
#include "themes/bodies/PainterSupport.h"

#include "core/drawing/UCGContext.h"
#include "core/shapes/VertexArray.h"
#include "engine/base/Log.h"
#include "engine/ui/TextWidget.h"

namespace PainterSupport {

bool hasOutline(const VertexArray* vertices, const char* painter) {
    // An empty outline would make a bounding rectangle of 2e6 × 2e6, and seconds of pattern tiles.
    if (vertices && !vertices->vertices.empty()) return true;
    // The flag is shared by all painters, so the log names only the first one that met the
    // problem.
    static bool logged = false;
    if (!logged) {
        logged = true;
        eng::log("%s: a polygon body came without its outline; nothing drawn", painter);
    }
    return false;
}

void addBoomLabel(Utils::UCGContext* context, float x, float y, float fontSize, float red, float green,
                  float blue) {
    eng::TextWidget* label = eng::TextWidget::create("BOOM", "fonts/hanzi2.TTF", fontSize);
    // Without a label the crate is still drawn, just without its text.
    if (!label) return;
    // Components are expected between 0 and 1. The cast drops the fraction, so 0.5 becomes 127.
    label->setColor(eng::Color3B(static_cast<uint8_t>(red * 255.0f), static_cast<uint8_t>(green * 255.0f),
                                 static_cast<uint8_t>(blue * 255.0f)));
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(x, y);
    context->addChild(label, 1);
}

}  // namespace PainterSupport
