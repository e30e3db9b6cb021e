/*
 * Builds a text label from the font source that the name fits: a font file if the engine finds one
 * under that name, and otherwise a system font of that name.
 */
#include "core/utils/ApplicationUtils.h"

#include "engine/platform/Files.h"
#include "engine/text/Label.h"

eng::Label* ApplicationUtils::createLabel(const std::string& text, const std::string& fontName,
                                          float fontSize, const eng::Size& dimensions,
                                          eng::TextHAlignment hAlignment, eng::TextVAlignment vAlignment) {
    if (eng::Files::shared().fileExists(fontName)) {
        return eng::Label::createWithTTF(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
    }
    return eng::Label::createWithSystemFont(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
}
