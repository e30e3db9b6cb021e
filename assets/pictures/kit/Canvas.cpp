/*
 * Carries pixels from a cairo drawing to a PNG file and reads PNG files back into the same layout.
 * Drawing lands on the canvas's surface; rgba() unpacks that into tightly packed bytes, which
 * writePng accepts only when their count fits the given size. The encoding runs in encode, where a
 * libpng error jumps back and leaves its text in a PngFailure owned by writePng. readPng uses
 * libpng's simplified API instead and shares no state with the writer.
 */
#include "kit/Canvas.h"

#include <png.h>

#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pictures {

// Sizes below 1 become 1, and the members initialise in declaration order, so the surface sees the
// clamped sizes and the context an existing surface.
Canvas::Canvas(int width, int height)
    : width_(width > 0 ? width : 1),
      height_(height > 0 ? height : 1),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

std::vector<uint8_t> Canvas::rgba() const {
    // Pending drawing must reach the image memory before it is read directly.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    // Rows may be padded, so they are stepped by the stride in bytes, not by width times four.
    const int stride = cairo_image_surface_get_stride(surface_);
    std::vector<uint8_t> out(static_cast<size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = row[x];
            // ARGB32 is a native-endian word with alpha in its top byte, so shifts work on either
            // byte order.
            const unsigned a = p >> 24;
            unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Cairo keeps premultiplied colour; PNG wants it straight.
            if (a == 0) {
                // Dividing by zero alpha is impossible, and no colour survives there to recover.
                r = g = b = 0;
            } else if (a < 255) {
                // Adding half of alpha rounds to nearest: red 64 at alpha 128 gives (16320 + 64) /
                // 128 = 128.
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
                // A channel above its alpha would exceed 255 and wrap when narrowed to a byte.
                if (r > 255) r = 255;
                if (g > 255) g = 255;
                if (b > 255) b = 255;
            }
            uint8_t* o = &out[(static_cast<size_t>(y) * width_ + x) * 4];
            o[0] = static_cast<uint8_t>(r);
            o[1] = static_cast<uint8_t>(g);
            o[2] = static_cast<uint8_t>(b);
            o[3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

namespace {

struct PngFailure {
    std::string message;
};

// libpng does not allow its error handler to return, so the text is stored first and control then
// jumps to the setjmp in encode.
void onPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    failure->message = message ? message : "libpng error";
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// The writing itself, in a function of its own so that no C++ object lives across the longjmp.
bool encode(FILE* file, int width, int height, const std::vector<uint8_t>& rgba, PngFailure& failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onPngError, onPngWarning);
    if (!png) {
        failure.message = "cannot start libpng";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp gives zero at first; an error in a later libpng call comes back here with a nonzero
    // value, and both structs are freed.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Compression is pinned here so that the bytes do not follow libpng's own defaults.
    png_set_compression_level(png, 9);
    png_set_compression_mem_level(png, 8);
    png_set_compression_strategy(png, 0);
    png_set_compression_window_bits(png, 15);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * width * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
    // Guards the row indexing in encode: a 3 by 2 picture needs exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        if (error) *error = "bad picture size";
        return false;
    }
    const std::string temporary = path + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        if (error) *error = std::string("cannot write ") + temporary + ": " + std::strerror(errno);
        return false;
    }
    PngFailure failure;
    bool ok = encode(file, width, height, rgba, failure);
    // Closing flushes buffered data, so a full disk may show only here. The file is closed after a
    // failed encode too, but the earlier message is kept.
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        failure.message = std::string("cannot finish ") + temporary;
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        failure.message = std::string("cannot rename to ") + path + ": " + std::strerror(errno);
    }
    if (!ok) {
        unlink(temporary.c_str());
        if (error) *error = failure.message;
    }
    return ok;
}

bool readPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
             std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        if (error) *error = image.message;
        png_image_free(&image);
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which computes the buffer length from the format.
    image.format = PNG_FORMAT_RGBA;
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        if (error) *error = image.message;
        png_image_free(&image);
        return false;
    }
    // The sizes are written only on success, whereas rgba may already have been resized when
    // decoding fails.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    png_image_free(&image);
    return true;
}

}  // namespace pictures
