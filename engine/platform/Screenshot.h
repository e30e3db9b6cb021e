#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Pixels of a frame, RGBA, rows top-down (as a PNG stores them).
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // The pixel at (x, y), origin top-left; 0 outside.
    uint32_t at(int x, int y) const;  // 0xRRGGBBAA
};

// Reads the bound framebuffer (current GL context) of `width` × `height` pixels.
FramePixels readFramebuffer(int width, int height);

// Writes `pixels` as an 8-bit RGBA PNG; false with `error` set on failure (nothing is left at
// `path` then).
bool writePng(const std::string& path, const FramePixels& pixels, std::string& error);

}  // namespace eng
