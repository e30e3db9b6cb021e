/*
 * Decodes UTF-8 in one pass: the lead byte sets the sequence length, its payload bits and the
 * smallest value that length may encode, then the continuation bytes are checked and shifted in.
 */
#include "engine/text/Utf8.h"

namespace eng {

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char lead = s[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
            minimum = 0x10000;
        } else {
            ++i;  // continuation byte or invalid lead
            continue;
        }
        // Tested before the loop so that it never reads past the end of the text.
        bool ok = i + static_cast<size_t>(extra) < n;  // the whole sequence is there
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char c = s[i + k];
            if ((c & 0xC0) != 0x80) {
                ok = false;
            } else {
                // For E2 82 AC, cp goes from 0x2 to 0x82 to 0x20AC.
                cp = (cp << 6) | (c & 0x3F);
            }
        }
        // C0 80 yields 0, below the minimum of 0x80, so it is rejected as overlong.
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // Skipping just the lead keeps a valid character behind it: E2 41 still yields "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace eng
