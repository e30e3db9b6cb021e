#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace eng {

class Label;

// A widget that shows a text in a TTF font (a font file that cannot be loaded falls back to the
// system font with one log line). Its content size is the text's one-line size; the anchor is the
// centre. Its colour and opacity reach the text (cascading is on), so `setColor` tints the text.
class Text : public Widget {
  public:
    // Autoreleased. `fontFile` is looked up through the search paths; `fontSize` in points.
    static Text* create(const std::string& text, const std::string& fontFile, float fontSize);
    bool init() override;
    bool init(const std::string& text, const std::string& fontFile, float fontSize);

    const std::string& string() const;
    void setString(const std::string& text);
    const std::string& fontName() const { return fontFile_; }
    void setFontName(const std::string& fontFile);
    float fontSize() const { return fontSize_; }
    void setFontSize(float size);
    // Colour of the glyphs with alpha (white by default); multiplied by the node colour.
    void setTextColor(const Color4B& color);
    const Color4B& textColor() const;

    // The label inside (a child at the widget's bottom-left).
    Label* label() const { return label_; }

  private:
    void rebuild(const std::string& text);
    void fitToLabel();

    std::string fontFile_;
    float fontSize_ = 12.0f;
    Label* label_ = nullptr;  // a child
};

}  // namespace eng
