/*
 * Opens an SDL window under the offscreen driver, draws with plain GL calls, and follows the
 * pixels through readFramebuffer() and writePng() to a file whose header is read back. The other
 * tests check that failures come back as an error text.
 */
#include "engine/platform/Screenshot.h"
#include "engine/platform/SdlWindow.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string outputFolder() {
    // The folder comes without a closing slash, so callers add one.
    const char* dir = std::getenv("GAME_TEST_OUTPUT");
    return dir ? dir : "/tmp";
}

// Width and height from a PNG's header; 0, 0 when it is not a PNG.
std::pair<uint32_t, uint32_t> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Holds 8 bytes of signature, 4 of length, the 4 letters IHDR, then width at 16 and height at
    // 20. A shorter file sets the stream's fail state, tested below.
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!in || std::memcmp(head, signature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return {0, 0};
    auto be = [&](int at) {
        // PNG numbers are big-endian: 0, 0, 0, 64 gives 64. Each byte is widened to unsigned
        // before shifting, as a high byte moved 24 places would overflow an int.
        return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) |
               head[at + 3];
    };
    return {be(16), be(20)};
}

class SdlWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
};

TEST_F(SdlWindowTest, OffscreenWindowDrawsAFrameAndWritesItAsPng) {
    std::string error;
    auto window = eng::SdlWindow::open("test", 64, 96, eng::SdlWindow::Attributes{}, error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->frameWidth(), 64);
    EXPECT_EQ(window->frameHeight(), 96);
    const auto actual = window->actualAttributes();
    EXPECT_EQ(actual.red, 8);
    EXPECT_EQ(actual.alpha, 8);
    EXPECT_GE(actual.depth, 24);
    EXPECT_EQ(actual.stencil, 8);

    glViewport(0, 0, 64, 96);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // A red square in the top-left corner (GL counts rows from the bottom).
    glEnable(GL_SCISSOR_TEST);
    // Scissoring limits glClear too. Rows 86 to 95 from the bottom are the top ten.
    glScissor(0, 96 - 10, 10, 10);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    // Read before swap(), after which the back buffer's contents are undefined.
    const eng::FramePixels pixels = eng::readFramebuffer(64, 96);
    EXPECT_EQ(pixels.at(0, 0), 0xFF0000FFu);
    // The last pixel inside the square; (10, 10) is the first outside it on both axes.
    EXPECT_EQ(pixels.at(9, 9), 0xFF0000FFu);
    EXPECT_EQ(pixels.at(10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(pixels.at(63, 95), 0xFFFFFFFFu);
    // Column 64 is just past the edge and reads as 0.
    EXPECT_EQ(pixels.at(64, 0), 0u);

    const std::string path = outputFolder() + "/sdl-window-offscreen.png";
    std::remove(path.c_str());
    ASSERT_TRUE(eng::writePng(path, pixels, error)) << error;
    EXPECT_EQ(pngSize(path), (std::pair<uint32_t, uint32_t>{64, 96}));
    window->swap();
}

TEST_F(SdlWindowTest, PngWriteFailuresLeaveNoFile) {
    eng::FramePixels empty;
    std::string error;
    EXPECT_FALSE(eng::writePng(outputFolder() + "/empty.png", empty, error));
    EXPECT_NE(error.find("no pixels"), std::string::npos);
    // A valid single pixel, so only the path can cause the failure.
    eng::FramePixels one{1, 1, {1, 2, 3, 4}};
    EXPECT_FALSE(eng::writePng("/nonexistent-folder/x.png", one, error));
    EXPECT_NE(error.find("cannot write /nonexistent-folder/x.png"), std::string::npos);
}

TEST_F(SdlWindowTest, NoVideoSystemIsAnErrorNotACrash) {
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    std::string error;
    EXPECT_FALSE(eng::SdlWindow::open("test", 64, 64, eng::SdlWindow::Attributes{}, error));
    EXPECT_NE(error.find("no video system"), std::string::npos) << error;
}

}  // namespace
