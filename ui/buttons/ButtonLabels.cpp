/*
 * Stateless helpers for the buttons: one builds text labels, the others turn float colours into
 * the byte colours that labels and sprites take.
 */
#include "ui/buttons/ButtonLabels.h"

#include "core/utils/ApplicationUtils.h"
#include "engine/text/Label.h"

namespace {

uint8_t toByte(float component) {
    // The negated test also sends NaN to 0, since casting NaN to an integer is undefined.
    // Out-of-range input is clamped: -0.2 gives 0 and 1.7 gives 255.
    if (!(component > 0.0f)) return 0;
    if (component >= 1.0f) return 255;
    return static_cast<uint8_t>(component * 255.0f);
}

}  // namespace

eng::Label* ButtonLabels::create(const std::string& text, const std::string& font, float fontSize,
                                 float maxWidth) {
    eng::Label* label = nullptr;
    if (maxWidth > 0.0f) {
        label = ApplicationUtils::createLabel(text, font, fontSize, eng::Size(maxWidth, 0.0f),
                                              eng::TextHAlignment::Center, eng::TextVAlignment::Top);
    } else {
        label = ApplicationUtils::createLabel(text, font, fontSize, eng::Size(0.0f, 0.0f),
                                              eng::TextHAlignment::Left, eng::TextVAlignment::Top);
    }
    // Lets the label fade with its parent; without it a dimmed button would keep fully opaque
    // text.
    if (label) label->setCascadeOpacityEnabled(true);
    return label;
}

eng::Color4B ButtonLabels::bytes(const eng::Color4F& colour) {
    return eng::Color4B(toByte(colour.r), toByte(colour.g), toByte(colour.b), toByte(colour.a));
}

eng::Color3B ButtonLabels::rgbBytes(const eng::Color4F& colour) {
    return eng::Color3B(toByte(colour.r), toByte(colour.g), toByte(colour.b));
}
