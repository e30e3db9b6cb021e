/*
 * Converts between bytes and Base64 text in buffers from malloc that pass to the caller. Both
 * decode overloads share one loop, which gathers four 6-bit values and emits three bytes. Encoding
 * works the other way, after computing the exact output size, line feeds included.
 */
#include "core/utils/Base64.h"

#include <cstdlib>

namespace {

// A character's index is its 6-bit value; sextet is the inverse and must change together with this
// table.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of an alphabet character, or -1.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

int32_t decodeChars(const char* text, size_t length, unsigned char** output) {
    // The extra byte makes room for a tail such as "QQ=", whose three characters add nothing to
    // length / 4 yet yield one byte. It also keeps the request above zero for empty text.
    unsigned char* out = static_cast<unsigned char*>(std::malloc(length / 4 * 3 + 1));
    *output = out;
    if (!out) return 0;
    int32_t written = 0;
    int group[4];
    int filled = 0;
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c == '=') {
            // "=" as the third or fourth character keeps the bytes completed so far.
            if (filled >= 2) out[written++] = static_cast<unsigned char>((group[0] << 2) | (group[1] >> 4));
            // "QUI=" holds 16, 20 and 8 at this point: the line above gives 65 and this one 66,
            // the bytes of "AB".
            if (filled == 3)
                out[written++] = static_cast<unsigned char>(((group[1] & 0xF) << 4) | (group[2] >> 2));
            return written;
        }
        int value = sextet(c);
        if (value < 0) continue;
        group[filled++] = value;
        if (filled == 4) {
            out[written++] = static_cast<unsigned char>((group[0] << 2) | (group[1] >> 4));
            out[written++] = static_cast<unsigned char>(((group[1] & 0xF) << 4) | (group[2] >> 2));
            out[written++] = static_cast<unsigned char>(((group[2] & 0x3) << 6) | group[3]);
            filled = 0;
        }
    }
    return written;
}

}  // namespace

int32_t Base64::decode(const std::string& text, unsigned char** output) {
    return decodeChars(text.data(), text.size(), output);
}

int32_t Base64::decode(const std::vector<char>* text, unsigned char** output) {
    // Even here a one-byte buffer is allocated, so the caller frees it as usual.
    if (!text) return decodeChars("", 0, output);
    return decodeChars(text->data(), text->size(), output);
}

int32_t Base64::encode(const std::vector<unsigned char>* bytes, char** output, uint32_t lineLength) {
    if (!bytes || bytes->empty()) {
        *output = nullptr;
        return 0;
    }
    const size_t groups = (bytes->size() + 2) / 3;
    const size_t characters = groups * 4;
    // Each line holds the smallest multiple of 4 not below lineLength.
    size_t lineFeeds = 0;
    if (lineLength > 0) {
        size_t perLine = (lineLength + 3) / 4 * 4;
        // This must match the feeds written in the loop, or the buffer would be the wrong size. A
        // lineLength of 10 gives lines of 12; 57 bytes at 76 give one full line and its feed, 77
        // characters.
        lineFeeds = characters / perLine;
    }
    char* out = static_cast<char*>(std::malloc(characters + lineFeeds));
    *output = out;
    if (!out) return 0;
    size_t written = 0;
    uint32_t lineCount = 0;
    const unsigned char* in = bytes->data();
    const size_t size = bytes->size();
    for (size_t i = 0; i < size; i += 3) {
        size_t left = size - i;
        // Missing bytes count as zero bits: the single byte 65 gives 0x410000, indexes 16 and 16,
        // and so "QQ==".
        uint32_t triple = static_cast<uint32_t>(in[i]) << 16;
        if (left > 1) triple |= static_cast<uint32_t>(in[i + 1]) << 8;
        if (left > 2) triple |= in[i + 2];
        out[written++] = kAlphabet[(triple >> 18) & 0x3F];
        out[written++] = kAlphabet[(triple >> 12) & 0x3F];
        out[written++] = left > 1 ? kAlphabet[(triple >> 6) & 0x3F] : '=';
        out[written++] = left > 2 ? kAlphabet[triple & 0x3F] : '=';
        if (lineLength > 0) {
            lineCount += 4;
            if (lineCount >= lineLength) {
                out[written++] = '\n';
                lineCount = 0;
            }
        }
    }
    return static_cast<int32_t>(written);
}
