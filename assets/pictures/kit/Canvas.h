#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

// One picture being drawn: a transparent cairo image surface with its context (y down from the
// top-left corner, one unit a pixel). Owns both and frees them with itself.
class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The pixels as straight-alpha RGBA bytes, rows top down.
    std::vector<uint8_t> rgba() const;

  private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Writes straight-alpha RGBA rows (top down) as an 8-bit RGBA PNG with fixed settings (no time,
// text or gamma chunks, one compression level and filter choice), so the same pixels always give
// the same bytes. Writes beside the target and renames, so a failure leaves no half-written file.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error);

// Reads an 8-bit RGBA (or any libpng-readable) PNG into straight-alpha RGBA rows; false on failure.
bool readPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
             std::string* error);

}  // namespace pictures
