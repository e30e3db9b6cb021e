#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Decoded picture: RGBA, 8 bits a channel, rows top-down (row 0 is the top of the picture).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    bool premultiplied = false;

    bool empty() const { return width <= 0 || height <= 0; }

    // Decoded pictures larger than this are refused.
    static constexpr size_t kMaxDecodedBytes = size_t(64) << 20;

    // Reads a PNG file (any colour type, expanded to RGBA). On failure answers false and
    // `error` says why (no log line here: callers log once in their own words). The size the
    // header declares is checked before any pixel is allocated: a picture wider or higher than
    // `maxSide` (0: no such bound) or over `kMaxDecodedBytes` decoded is refused.
    static bool loadPng(const std::string& path, Image& out, std::string* error = nullptr, int maxSide = 0);
    static bool decodePng(const uint8_t* data, size_t size, Image& out, std::string* error = nullptr,
                          int maxSide = 0);
    // Writes RGBA rows top-down as a PNG file.
    static bool savePng(const std::string& path, int width, int height, const uint8_t* rgbaTopDown);

    // Multiplies colour by alpha in place.
    void premultiplyAlpha();
};

}  // namespace eng
