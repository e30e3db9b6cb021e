#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/text/TextLayout.h"

#include <string>

namespace eng {

class Font;
class Texture;

// A text node drawn with FreeType. Its content size is the text box the layouts read: one line of
// natural size when the dimensions are (0, 0); the given width with the height growing to fit
// when they are (w, 0); the given box otherwise (text outside it is cut off, unless the overflow
// resizes the height). The anchor is the centre by default.
//
// Colour: the text colour's alpha is used; the node's opacity and colour multiply it (opacity
// cascades from parents that cascade). The shadow is a copy of the text in the shadow colour at
// an offset in points (no blur); it does not change the content size.
//
// Fonts: a TTF (or TTC/OTF) file found through the search paths, or a system font name, which
// maps to the installed CJK-capable face (see FontLibrary::systemFontPath). A font file that is
// missing or unreadable falls back to the system font, with one log line.
class Label : public Node {
  public:
    enum class Overflow { None, ResizeHeight };

    // Autoreleased. `fontSize` in points (> 0, else 12).
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(0, 0),
                                TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size(0, 0),
                                       TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);
    Label();
    ~Label() override;

    bool init() override;

    const std::string& string() const { return text_; }
    void setString(const std::string& text);

    // The font file as found, or the system font file in use.
    const std::string& fontPath() const { return fontPath_; }
    float fontSize() const { return fontSize_; }
    // True when the label draws with a system font (asked for, or fallen back to).
    bool usesSystemFont() const { return systemFont_; }
    // Line height in points (the font's own line spacing, rounded up).
    float lineHeight() const { return layout_.lineHeight; }
    size_t lineCount() const { return layout_.lineCount(); }

    const Size& dimensions() const { return dimensions_; }
    void setDimensions(float width, float height);
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    TextHAlignment horizontalAlignment() const { return hAlignment_; }
    TextVAlignment verticalAlignment() const { return vAlignment_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    void setVerticalAlignment(TextVAlignment alignment);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    Overflow overflow() const { return overflow_; }
    void setOverflow(Overflow overflow);

    const Color4B& textColor() const { return textColor_; }
    void setTextColor(const Color4B& color);
    // Offset in points, engine space (y up: (0, -2) is below the text).
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 160), const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    void disableShadow();
    bool isShadowEnabled() const { return shadow_; }
    const Color4B& shadowColor() const { return shadowColor_; }
    // The laid-out text: its glyphs placed in the box (layout checks read where the ink lies).
    const TextLayout& textLayout() const { return layout_; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

  private:
    bool setFont(const std::string& path, bool systemFont, float size);
    void relayout();

    std::string text_;
    std::string fontPath_;
    bool systemFont_ = false;
    float fontSize_ = 12.0f;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    Overflow overflow_ = Overflow::None;
    Color4B textColor_ = Color4B::WHITE;
    bool shadow_ = false;
    Size shadowOffset_;
    Color4B shadowColor_{0, 0, 0, 160};

    Font* font_ = nullptr;  // owned by FontLibrary
    TextLayout layout_;
    RefPtr<Texture> texture_;
    bool pictureDirty_ = true;
    // Where the picture sits relative to the text box (pixels): its size and the box's offset.
    int pictureWidth_ = 0, pictureHeight_ = 0, boxLeft_ = 0, boxTop_ = 0;
};

}  // namespace eng
