// A picture's declared size is checked before its pixels are allocated: a few hundred bytes of
// PNG must not make the game reserve gigabytes.
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/testkit/EngineFixture.h"

namespace {

using eng::Image;
using eng::testkit::EngineFixture;

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0xffffffffu) {
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc;
}

void putBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putBigEndian(out, crc32(typed.data(), typed.size()) ^ 0xffffffffu);
}

// A well-formed PNG whose header declares width × height (8-bit RGBA), followed by the start of a
// compressed stream that holds far fewer pixels than it declares.
std::vector<uint8_t> craftedPng(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    putBigEndian(header, width);
    putBigEndian(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", {0x78, 0x9c, 0x63, 0x00, 0x00});
    putChunk(png, "IEND", {});
    return png;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class PictureSize : public EngineFixture {};

// Refused from the header alone, with the reason; the renderer's limit and the decoded bytes are
// each enough on their own.
TEST_F(PictureSize, ADeclaredSizeOverALimitIsRefusedFromTheHeader) {
    const int maxSide = eng::Texture::maxSize();
    struct Case {
        const char* label;
        uint32_t width, height;
        int maxSide;
        const char* says;
    } cases[] = {
        {"16000 square, 1 GB decoded", 16000, 16000, 16384, "over 64 MB decoded"},
        {"30000 square, over the side limit", 30000, 30000, 16384, "over the renderer's limit of 16384"},
        {"one pixel higher than the side limit", 1, static_cast<uint32_t>(maxSide) + 1, maxSide,
         "over the renderer's limit"},
        {"4096 x 4097, one row over 64 MB", 4096, 4097, 0, "over 64 MB decoded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<uint8_t> png = craftedPng(c.width, c.height);
        Image image;
        std::string error;
        EXPECT_FALSE(Image::decodePng(png.data(), png.size(), image, &error, c.maxSide));
        EXPECT_NE(error.find(std::to_string(c.width) + " x " + std::to_string(c.height) + " is refused"),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_TRUE(image.empty());
        EXPECT_TRUE(image.pixels.empty());
    }
}

// Through the cache, as the game loads a picture from the resource folder or a download: one
// line naming the file, and no texture.
TEST_F(PictureSize, TheCacheRefusesACraftedPictureWithOneLineNamingIt) {
    for (uint32_t side : {16000u, 30000u}) {
        SCOPED_TRACE(side);
        const std::string name = "crafted-" + std::to_string(side) + ".png";
        writeFile(tempPath(name), craftedPng(side, side));
        logs().clear();
        EXPECT_EQ(director()->textureCache()->addImage(name), nullptr);
        EXPECT_EQ(logs().count(name), 1u);
        EXPECT_EQ(logs().count("is refused"), 1u);
    }
}

// Real pictures right at the limits still load: a side as long as the renderer takes, and a
// square of exactly 64 MB decoded.
TEST_F(PictureSize, PicturesAtTheLimitsStillLoad) {
    const int maxSide = eng::Texture::maxSize();
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("long.png"), maxSide, 1, {0, 128, 255, 255}));
    eng::Texture* texture = director()->textureCache()->addImage("long.png");
    ASSERT_NE(texture, nullptr) << (logs().lines().empty() ? "" : logs().lines().front());
    EXPECT_EQ(texture->pixelsWide(), maxSide);

    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("square.png"), 4096, 4096, {255, 0, 0, 255}));
    Image image;
    std::string error;
    ASSERT_TRUE(Image::loadPng(tempPath("square.png"), image, &error, maxSide)) << error;
    EXPECT_EQ(image.pixels.size(), Image::kMaxDecodedBytes);
    EXPECT_EQ(image.pixels[4 * (4096 * 4096 - 1)], 255);
}

}  // namespace
