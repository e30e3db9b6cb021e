// Pictures as the texture cache gets them: read whole from their file, and premultiplied so that
// an opaque pixel keeps its colour exactly while a translucent one is scaled by its alpha, rounded.
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(Image, PremultipliedChannelsAreScaledByAlphaAndOpaqueOnesKept) {
    struct Case {
        std::vector<uint8_t> straight, premultiplied;
    } cases[] = {
        {{255, 128, 1, 255}, {255, 128, 1, 255}},  // opaque: unchanged
        {{255, 128, 1, 0}, {0, 0, 0, 0}},
        {{255, 0, 100, 128}, {128, 0, 50, 128}},
        {{1, 2, 254, 254}, {1, 2, 253, 254}},
        {{200, 10, 90, 1}, {1, 0, 0, 1}},
    };
    eng::Image image;
    image.width = static_cast<int>(std::size(cases));
    image.height = 1;
    for (const Case& c : cases) image.pixels.insert(image.pixels.end(), c.straight.begin(), c.straight.end());
    image.premultiplyAlpha();
    ASSERT_EQ(image.pixels.size(), 4 * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::vector<uint8_t> got(image.pixels.begin() + 4 * i, image.pixels.begin() + 4 * i + 4);
        EXPECT_EQ(got, cases[i].premultiplied) << "pixel " << i;
    }
    EXPECT_TRUE(image.premultiplied);
    // Once only.
    image.premultiplyAlpha();
    EXPECT_EQ(image.pixels[8], 128);
}

TEST(Image, AFileIsReadWholeAndAnEmptyOrMissingOneIsRefused) {
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("image-test-" + std::to_string(getpid()))).string() + "/";
    std::filesystem::create_directories(folder);
    // A picture larger than any read buffer, of pixels that do not compress away.
    const int w = 300, h = 200;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    uint32_t x = 12345;
    for (uint8_t& b : rgba) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 24);
    }
    ASSERT_TRUE(eng::Image::savePng(folder + "noise.png", w, h, rgba.data()));
    eng::Image image;
    std::string error;
    ASSERT_TRUE(eng::Image::loadPng(folder + "noise.png", image, &error)) << error;
    EXPECT_EQ(image.width, w);
    EXPECT_EQ(image.height, h);
    EXPECT_EQ(image.pixels, rgba);

    std::ofstream(folder + "empty.png").flush();
    for (const char* name : {"empty.png", "missing.png"}) {
        eng::Image refused;
        EXPECT_FALSE(eng::Image::loadPng(folder + name, refused, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
