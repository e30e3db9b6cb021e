/*
 * Shows a string through one child Label and keeps the widget exactly as large as that label.
 * Changing the text updates the label in place, whereas a new font or size goes through rebuild,
 * which replaces it. Most methods use label_ without a check, so they need a successful init
 * first.
 */
#include "engine/ui/Text.h"

#include "engine/text/Label.h"

namespace eng {

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    auto* widget = new Text();
    if (!widget->init(text, fontFile, fontSize)) {
        // Deleted directly because the widget has not been handed to the autorelease pool yet.
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

bool Text::init() {
    return init("", "", 12.0f);
}

bool Text::init(const std::string& text, const std::string& fontFile, float fontSize) {
    if (!Widget::init()) return false;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    rebuild(text);
    return label_ != nullptr;
}

// The label keeps its font for life: a new font or size makes a new label with the same text.
void Text::rebuild(const std::string& text) {
    // The text colour lives in the label, so it is saved here and carried over to the replacement.
    Color4B color = Color4B::WHITE;
    if (label_) {
        color = label_->textColor();
        label_->removeFromParent();
        label_ = nullptr;
    }
    Label* label = Label::createWithTTF(text, fontFile_, fontSize_);
    // label_ stays null on failure, which makes init return false.
    if (!label) return;
    // Takes the size back from the label, so that fontSize() and the comparison in setFontSize use
    // the label's own value.
    fontSize_ = label->fontSize();
    label->setTextColor(color);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(0, 0);
    addChild(label);
    label_ = label;
    fitToLabel();
}

void Text::fitToLabel() {
    setContentSize(label_->contentSize());
}

const std::string& Text::string() const {
    return label_->string();
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    fitToLabel();
}

void Text::setFontName(const std::string& fontFile) {
    if (fontFile == fontFile_) return;
    fontFile_ = fontFile;
    rebuild(label_->string());
}

void Text::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    rebuild(label_->string());
}

void Text::setTextColor(const Color4B& color) {
    label_->setTextColor(color);
}

const Color4B& Text::textColor() const {
    return label_->textColor();
}

}  // namespace eng
