/*
 * Converts PNG data to RGBA pixels and back with libpng's simplified API. `loadPng` reads the
 * whole file and hands the bytes to `decodePng`, which writes to `out` only after decoding has
 * succeeded, so a failure leaves the caller's picture as it was. Decoded pixels have straight
 * alpha; `premultiplyAlpha` converts them in place, and the `premultiplied` flag keeps a second
 * call from darkening them again.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace eng {

bool Image::loadPng(const std::string& path, Image& out, std::string* error, int maxSide) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open";
        return false;
    }
    // Read at once into a buffer of the file's size: a picture is megabytes, not worth growing a byte
    // at a time.
    std::vector<uint8_t> data;
    in.seekg(0, std::ios::end);
    // For an empty file, or when the position can't be told (-1), `data` stays empty and
    // `decodePng` reports the failure.
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        data.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size));
        data.resize(static_cast<size_t>(in.gcount()));
    }
    return decodePng(data.data(), data.size(), out, error, maxSide);
}

bool Image::decodePng(const uint8_t* data, size_t size, Image& out, std::string* error, int maxSide) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // A short or null buffer never reaches libpng, so `message` is still empty and the fallback
    // text is used.
    if (!data || size < 8 || !png_image_begin_read_from_memory(&image, data, size)) {
        if (error) *error = image.message[0] ? image.message : "not a PNG picture";
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // Only the header has been read: the declared size decides before the pixels are allocated.
    const uint64_t decoded = uint64_t{image.width} * image.height * 4;
    const bool tooWide = maxSide > 0 && (image.width > static_cast<png_uint_32>(maxSide) ||
                                         image.height > static_cast<png_uint_32>(maxSide));
    // The product is 64-bit so that large sides can't wrap round. 4096 x 4096 gives 67108864
    // bytes, exactly the limit, and passes; one more column is refused.
    if (tooWide || decoded > kMaxDecodedBytes) {
        if (error) {
            *error = std::to_string(image.width) + " x " + std::to_string(image.height) + " is refused: " +
                     (tooWide ? "a side is over the renderer's limit of " + std::to_string(maxSide)
                              : "over " + std::to_string(kMaxDecodedBytes >> 20) + " MB decoded");
        }
        png_image_free(&image);
        return false;
    }
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, top row first.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        if (error) *error = image.message;
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels = std::move(pixels);
    out.premultiplied = false;
    png_image_free(&image);
    return true;
}

bool Image::savePng(const std::string& path, int width, int height, const uint8_t* rgbaTopDown) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgbaTopDown, 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

void Image::premultiplyAlpha() {
    if (premultiplied) return;
    uint8_t* p = pixels.data();
    for (const uint8_t* end = p + pixels.size() / 4 * 4; p != end; p += 4) {
        const unsigned a = p[3];
        // (c * 255 + 127) / 255 is c, and (c * 0 + 127) / 255 is 0: most pixels of a picture are
        // either.
        if (a == 255) continue;
        if (a == 0) {
            p[0] = p[1] = p[2] = 0;
            continue;
        }
        // Adding 127 rounds to the nearest value: 201 at alpha 128 gives 25855 / 255 = 101, where
        // plain division would give 100.
        for (size_t c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((p[c] * a + 127) / 255);
    }
    premultiplied = true;
}

}  // namespace eng
