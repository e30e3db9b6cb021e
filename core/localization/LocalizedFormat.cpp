/*
 * Puts one value into a localised text by scanning its characters. The public methods choose the
 * conversion letter and turn the value into text; `fill` then does the replacement, or gives back
 * the original text when the conversions do not fit.
 */
#include "core/localization/LocalizedFormat.h"

#include "engine/base/Log.h"

std::string LocalizedFormat::withText(const std::string& format, const std::string& value) {
    return fill(format, 's', value);
}

std::string LocalizedFormat::withNumber(const std::string& format, char conversion, int value) {
    if (conversion != 'i' && conversion != 'd') {
        eng::log("LocalizedFormat: %%%c is not a number conversion; \"%s\" is shown as it stands", conversion,
                 format.c_str());
        return format;
    }
    return fill(format, conversion, std::to_string(value));
}

std::string LocalizedFormat::withInteger(const std::string& format, int value) {
    // The first conversion that is not "%%" names the one the text uses.
    char conversion = 'i';
    for (size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%') continue;
        // Steps over both characters of "%%", so "100%% of %d" is recognised by its 'd' and not by
        // the escaped percent sign.
        if (format[i + 1] == '%') {
            ++i;
            continue;
        }
        // Anything but 'd' leaves 'i' in place, so a text with "%s" reaches `fill` with a letter
        // that does not match and is refused there.
        if (format[i + 1] == 'd') conversion = 'd';
        break;
    }
    return fill(format, conversion, std::to_string(value));
}

std::string LocalizedFormat::fill(const std::string& format, char conversion, const std::string& value) {
    if (format.find('%') == std::string::npos) return format;

    std::string filled;
    filled.reserve(format.size() + value.size());
    int conversions = 0;
    bool accepted = true;
    for (size_t i = 0; i < format.size() && accepted; ++i) {
        if (format[i] != '%') {
            filled += format[i];
            continue;
        }
        // A '%' at the very end yields '\0', which matches no conversion, so the text is refused
        // without reading past its end.
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        if (next == '%') {
            filled += '%';
        } else if (next == conversion && conversions == 0) {
            filled += value;
            ++conversions;
        } else {
            accepted = false;
        }
        ++i;
    }
    // Only a wrong conversion refuses the text. "100%%" is accepted without using the value and
    // shows "100%".
    if (!accepted) {
        eng::log("LocalizedFormat: \"%s\" is not a text with one %%%c; shown as it stands", format.c_str(),
                 conversion);
        return format;
    }
    return filled;
}
