#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace eng {

class Label;

// A one-label widget: its content size is the label's text box, the label fills it. The font is
// a font file (".ttf", ".ttc", ".otf", found through the search paths; missing: the system font
// and one log line) or a system font name. Colour and opacity reach the label.
class TextWidget : public Widget {
  public:
    static TextWidget* create();
    static TextWidget* create(const std::string& text, const std::string& font, float fontSize);
    bool init() override;
    bool init(const std::string& text, const std::string& font, float fontSize);

    void setString(const std::string& text);
    const std::string& string() const;
    void setTextColor(const Color4B& color);
    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;
    Label* label() const { return label_; }

  private:
    void fitToLabel();
    Label* label_ = nullptr;  // a child
};

}  // namespace eng
