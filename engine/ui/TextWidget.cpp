/*
 * Wraps a single Label whose kind is chosen once, in init, from the look of the font name. The
 * label sits at the widget's bottom-left, and fitToLabel copies its size to the widget after each
 * text change. Colour and opacity are handed to the label explicitly.
 */
#include "engine/ui/TextWidget.h"

#include <algorithm>
#include <cctype>

#include "engine/text/Label.h"

namespace eng {

namespace {

// The extension is compared in lower case: "Title.TTF" counts as a font file, while "sans-serif"
// has no dot and is taken as a system font name.
bool isFontFile(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    // The unsigned char parameter matters because tolower is undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == "ttf" || ext == "ttc" || ext == "otf";
}

}  // namespace

TextWidget* TextWidget::create() {
    return createAutoreleased<TextWidget>();
}

TextWidget* TextWidget::create(const std::string& text, const std::string& font, float fontSize) {
    return createAutoreleased<TextWidget>(text, font, fontSize);
}

bool TextWidget::init() {
    return init("", "sans-serif", 12.0f);
}

bool TextWidget::init(const std::string& text, const std::string& font, float fontSize) {
    if (!Widget::init()) return false;
    label_ = isFontFile(font) ? Label::createWithTTF(text, font, fontSize)
                              : Label::createWithSystemFont(text, font, fontSize);
    if (!label_) return false;
    label_->setAnchorPoint({0.0f, 0.0f});
    addChild(label_);
    fitToLabel();
    return true;
}

void TextWidget::fitToLabel() {
    Widget::setContentSize(label_->contentSize());
}

void TextWidget::setString(const std::string& text) {
    label_->setString(text);
    fitToLabel();
}

const std::string& TextWidget::string() const {
    return label_->string();
}

void TextWidget::setTextColor(const Color4B& color) {
    label_->setTextColor(color);
}

void TextWidget::setColor(const Color3B& color) {
    Widget::setColor(color);
    // The check lets the colour be set before init has made the label.
    if (label_) label_->setColor(color);
}

void TextWidget::setOpacity(uint8_t opacity) {
    Widget::setOpacity(opacity);
    if (label_) label_->setOpacity(opacity);
}

}  // namespace eng
