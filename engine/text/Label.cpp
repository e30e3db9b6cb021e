/*
 * Lays text out with a Font, composes it and its shadow into one picture, and draws that as a
 * single textured quad. Changes to text, box, alignment or overflow go through relayout(), which
 * updates the content size at once; changes to colour or shadow just mark the picture stale.
 * draw() rebuilds picture and texture when the mark is set, so several changes between two frames
 * cost one rebuild.
 */
#include "engine/text/Label.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/text/LabelImage.h"

#include <cmath>

namespace eng {

namespace {

constexpr const char* kDefaultSystemFont = "sans-serif";

// Zero, negative, infinite and NaN sizes become 12, so the size handed to setFont() is one
// FontLibrary accepts.
float usableSize(float size) {
    return std::isfinite(size) && size > 0.0f ? size : 12.0f;
}

// Unusable lengths become 0, the same value relayout() passes for a height it leaves open.
float usableLength(float value) {
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

}  // namespace

Label::Label() = default;
Label::~Label() = default;

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = createAutoreleased<Label>();
    if (!label) return nullptr;
    // An empty name skips the file lookup; setFont() refuses the empty path, which leads to the
    // system font below.
    const std::string path = fontFile.empty() ? std::string() : Files::shared().fullPathForFilename(fontFile);
    if (!label->setFont(path, false, usableSize(fontSize))) {
        log("Label: font file \"%s\" cannot be loaded; using the system font", fontFile.c_str());
        // If this fails as well, font_ stays null and relayout() gives the label an empty layout.
        label->setFont(FontLibrary::systemFontPath(kDefaultSystemFont), true, usableSize(fontSize));
    }
    // The fields are set directly, not through the setters, so the text is laid out once at the
    // end instead of after each change.
    label->dimensions_ = Size(usableLength(dimensions.width), usableLength(dimensions.height));
    label->hAlignment_ = hAlignment;
    label->vAlignment_ = vAlignment;
    label->text_ = text;
    label->relayout();
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    auto* label = createAutoreleased<Label>();
    if (!label) return nullptr;
    if (!label->setFont(FontLibrary::systemFontPath(fontName), true, usableSize(fontSize))) {
        log("Label: no system font installed for \"%s\"; the label stays empty", fontName.c_str());
    }
    label->dimensions_ = Size(usableLength(dimensions.width), usableLength(dimensions.height));
    label->hAlignment_ = hAlignment;
    label->vAlignment_ = vAlignment;
    label->text_ = text;
    label->relayout();
    return label;
}

// Does not lay out anything: callers must follow with relayout(). Size and kind are stored even
// when loading fails, whereas fontPath_ is filled only together with font_. The Font belongs to
// FontLibrary, so it is not freed here.
bool Label::setFont(const std::string& path, bool systemFont, float size) {
    fontSize_ = size;
    systemFont_ = systemFont;
    font_ = path.empty() ? nullptr : FontLibrary::shared().font(path, size);
    fontPath_ = font_ ? path : std::string();
    return font_ != nullptr;
}

void Label::relayout() {
    if (font_) {
        TextLayoutOptions options;
        options.width = dimensions_.width;
        // ResizeHeight drops the fixed height, so the content height comes from the layout;
        // dimensions_ keeps the value for a later change of overflow.
        options.height = overflow_ == Overflow::ResizeHeight ? 0.0f : dimensions_.height;
        options.horizontal = hAlignment_;
        options.vertical = vAlignment_;
        layout_ = layoutText(*font_, text_, options);
    } else {
        layout_ = TextLayout();
        // Without a font the requested box still becomes the content size, so the node keeps its
        // place among others.
        layout_.size = dimensions_;
    }
    pictureDirty_ = true;
    setContentSize(layout_.size);
}

void Label::setString(const std::string& text) {
    // Setting the same text again, as code run every frame may do, costs no layout and no new
    // texture.
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setDimensions(float width, float height) {
    // Cleaned before the comparison, so -5 on a width that is already 0 counts as no change.
    const Size size(usableLength(width), usableLength(height));
    if (size == dimensions_) return;
    dimensions_ = size;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    // Passes the other axis unchanged, so the comparison and the relayout sit in setAlignment()
    // alone.
    setAlignment(alignment, vAlignment_);
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    setAlignment(hAlignment_, alignment);
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == hAlignment_ && v == vAlignment_) return;
    hAlignment_ = h;
    vAlignment_ = v;
    relayout();
}

void Label::setOverflow(Overflow overflow) {
    if (overflow == overflow_) return;
    overflow_ = overflow;
    relayout();
}

void Label::setTextColor(const Color4B& color) {
    if (color == textColor_) return;
    textColor_ = color;
    // Colour moves no glyphs, so the layout and content size stay and just the picture is rebuilt.
    pictureDirty_ = true;
}

void Label::enableShadow(const Color4B& color, const Size& offset, int /*blurRadius: not drawn*/) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    // Values are not compared here, so each call causes a rebuild at the next draw, even with the
    // same shadow.
    pictureDirty_ = true;
}

void Label::disableShadow() {
    if (!shadow_) return;
    shadow_ = false;
    pictureDirty_ = true;
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (pictureDirty_) {
        // Cleared before the work, so a texture that could not be made is not tried again until
        // something changes.
        pictureDirty_ = false;
        LabelStyle style;
        style.textColor = textColor_;
        style.shadow = shadow_;
        style.shadowOffset = Vec2(shadowOffset_.width, shadowOffset_.height);
        style.shadowColor = shadowColor_;
        const LabelImage image = composeLabelImage(layout_, style);
        // An empty picture, as from empty text, resets the texture to null, so the previous text
        // does not stay on screen.
        texture_.reset(image.width > 0 && image.height > 0
                           ? Texture::createWithData(image.rgba.data(), image.width, image.height, true)
                           : nullptr);
        pictureWidth_ = image.width;
        pictureHeight_ = image.height;
        boxLeft_ = image.boxLeft;
        boxTop_ = image.boxTop;
    }
    if (!texture_) return;

    // Node space: the text box is (0, 0)-(w, h), y up; the picture's rows go down from its top.
    const float left = -static_cast<float>(boxLeft_);
    // The picture may reach beyond the text box, and boxLeft_ and boxTop_ say where the box starts
    // inside it. With a content height of 20, offsets 2 and 3 and a picture of 50 × 26, left is
    // -2, top 23, right 48 and bottom -3.
    const float top = contentSize_.height + static_cast<float>(boxTop_);
    const float right = left + static_cast<float>(pictureWidth_);
    const float bottom = top - static_cast<float>(pictureHeight_);
    // At opacity 128 a colour channel of 200 becomes 100, while the alpha stays 128.
    const float o = static_cast<float>(displayedOpacity_) / 255.0f;
    // Premultiplied picture: the colour is scaled by the opacity as well.
    const Color4B c(static_cast<uint8_t>(std::lround(displayedColor_.r * o)),
                    static_cast<uint8_t>(std::lround(displayedColor_.g * o)),
                    static_cast<uint8_t>(std::lround(displayedColor_.b * o)), displayedOpacity_);
    // Row 0 of the texture is the picture's top, so the top corners take v = 0 and the bottom ones
    // v = 1. The corners are transformed here, before they reach the renderer.
    const V2F_C4B_T2F quad[4] = {{transform.transformPoint({left, bottom}), c, {0, 1}},
                                 {transform.transformPoint({right, bottom}), c, {1, 1}},
                                 {transform.transformPoint({left, top}), c, {0, 0}},
                                 {transform.transformPoint({right, top}), c, {1, 0}}};
    // The blend function has to match the premultiplied picture and colour; a straight-alpha one
    // would apply the opacity twice.
    renderer->addQuads(globalZOrder_, renderer->program(ProgramCache::POSITION_TEXTURE_COLOR),
                       texture_->glName(), BlendFunc::ALPHA_PREMULTIPLIED, quad, 1);
}

}  // namespace eng
